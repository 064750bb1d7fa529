/*
 * Stores integers, floats and texts under text keys in one SQLite table. Opening a store checks or
 * creates the schema, then prepares five statements that the reads and writes reuse, each time
 * under a StatementUse that resets them. Writes commit one by one unless a Transaction is open;
 * nested scopes share a depth counter, and the outermost one commits or rolls back. Problems while
 * opening throw StorageError, later ones are logged and the caller carries on.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Marks our files in the database header ("QvKV"), so another program's database is told apart from ours.
constexpr int kApplicationId = 0x51764B56;
// Opening requires an exact match, so raising this number makes existing files be refused unless
// CheckOrCreateSchema also learns to upgrade them.
constexpr int kSchemaVersion = 1;

// The kinds 0, 1 and 2 are the values of KeyValueStore::Kind, so a new kind needs a new CHECK as
// well. The value column has no declared type, so SQLite keeps integers, reals and texts as they
// were bound instead of converting them.
constexpr const char* kCreateSchema =
    "CREATE TABLE kv ("
    "  key   TEXT PRIMARY KEY NOT NULL,"
    "  kind  INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
    "  value NOT NULL"
    ") WITHOUT ROWID;";

std::string RecoveryHint(const std::filesystem::path& file) {
  return "The file was left untouched. To start with a fresh profile, move it aside (for example rename it "
         "to " +
         file.string() + ".bad) or restore a backup of it, then start the game again.";
}

// Closes the connection and throws, so the caller must not use db again. Callers build the reason
// beforehand because SQLite's error text belongs to the connection.
[[noreturn]] void Refuse(sqlite3* db, const std::filesystem::path& file, const std::string& reason) {
  sqlite3_close_v2(db);
  throw StorageError(
      "storage: " + file.string() + " is not a readable save store: " + reason + ". " + RecoveryHint(file),
      file);
}

// Runs one statement that returns at most one integer; rc and the value come back to the caller.
int QueryInt(sqlite3* db, const char* sql, int& value) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    value = sqlite3_column_int(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    value = 0;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  const char* detail = db ? sqlite3_errmsg(db) : nullptr;
  if (detail && text != detail) text += std::string(" (") + detail + ")";
  return text;
}

// Why a file was refused, in words a player can act on, with SQLite's own text for the curious.
std::string RefusalReason(sqlite3* db, int rc) {
  // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779,
  // and 779 & 0xff is 11, which is SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
      return "it is not a database (" + ErrorText(db, rc) + ")";
    case SQLITE_CORRUPT:
      return "the database is damaged (" + ErrorText(db, rc) + ")";
    default:
      return ErrorText(db, rc);
  }
}

// Checks that `db` holds our schema, or is a new empty database (then creates the schema). Throws otherwise.
void CheckOrCreateSchema(sqlite3* db, const std::filesystem::path& file) {
  int appId = 0, tables = 0;
  // The first read of the header: a file that is not a database fails here, before anything is written.
  int rc = QueryInt(db, "PRAGMA application_id;", appId);
  if (rc == SQLITE_OK) rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema;", tables);
  if (rc != SQLITE_OK) Refuse(db, file, RefusalReason(db, rc));

  // Both must be zero for a file to count as new. A database with tables but application id 0 goes
  // on to the next test and is refused, so our table is not added to a foreign one.
  if (appId == 0 && tables == 0) {
    char* err = nullptr;
    // The log first, then the schema as one synced commit to it. The switch to the log is not synced on its
    // own: a new store has nothing to lose, and a switch lost to a power cut leaves an empty file that the
    // next start creates again.
    const std::string sql = std::string(
                                "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL; "
                                "PRAGMA synchronous = FULL; BEGIN IMMEDIATE;") +
                            kCreateSchema + "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
    // The table, application id and version are set in one transaction. If a crash could keep the
    // table but lose the id, the next start would refuse the file as another program's.
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
      std::string reason = err ? err : sqlite3_errstr(rc);
      sqlite3_free(err);
      sqlite3_close_v2(db);
      throw StorageError("storage: cannot create the save store " + file.string() + ": " + reason, file);
    }
    return;
  }
  if (appId != kApplicationId) {
    Refuse(db, file,
           "it is an SQLite database of another program (application id " + std::to_string(appId) + ")");
  }
  int version = 0;
  rc = QueryInt(db, "PRAGMA user_version;", version);
  if (rc != SQLITE_OK) Refuse(db, file, RefusalReason(db, rc));
  if (version != kSchemaVersion) {
    Refuse(db, file,
           "its schema version is " + std::to_string(version) + ", this game reads version " +
               std::to_string(kSchemaVersion));
  }
  int columns = 0;
  rc = QueryInt(db, "SELECT count(*) FROM pragma_table_info('kv') WHERE name IN ('key', 'kind', 'value');",
                columns);
  if (rc != SQLITE_OK) Refuse(db, file, RefusalReason(db, rc));
  if (columns != 3) Refuse(db, file, "its table \"kv\" is missing or has other columns");

  // Damage inside the pages shows up only when they are read; the store is small, so read them all now
  // rather than lose keys one by one later.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &check, nullptr);
  std::string problems;
  if (rc == SQLITE_OK) {
    // A sound database gives the single row "ok"; otherwise the rows describe problems, which are
    // joined into one message.
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
      const char* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      if (line && std::string_view(line) != "ok")
        problems += (problems.empty() ? "" : "; ") + std::string(line);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) Refuse(db, file, RefusalReason(db, rc));
  if (!problems.empty()) Refuse(db, file, "the database is damaged: " + problems);
}

}  // namespace

// The statements prepared once per store. Finalizing a null statement does nothing, so a Prepare
// that throws half-way still releases those already made.
struct KeyValueStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  ~Statements() {
    for (sqlite3_stmt* s : {get, set, has, del, delAll}) sqlite3_finalize(s);
  }
};

namespace {
// An empty key must bind as an empty text, not as SQL NULL (which a null data pointer would give).
void BindKey(sqlite3_stmt* s, std::string_view key) {
  // SQLITE_STATIC makes SQLite keep the caller's pointer without copying, so the key must stay
  // valid until StatementUse clears the bindings. The size is passed because a string_view need
  // not end in a zero byte.
  sqlite3_bind_text(s, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}
}  // namespace

// Resets a statement and clears its bindings when the scope ends, whatever path the caller takes.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse() {
    // A statement left on a row keeps its read transaction open, and one not reset refuses new
    // bindings. Clearing then drops the pointers bound with SQLITE_STATIC, whose memory may go
    // away once the caller returns.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

 private:
  sqlite3_stmt* s_;
};

std::unique_ptr<KeyValueStore> KeyValueStore::OpenFile(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    std::string reason = ErrorText(db, rc);
    sqlite3_close_v2(db);
    throw StorageError(
        "storage: cannot open the save store " + file.string() + ": " + reason +
            ". Check that the data folder exists and is writable, or pass another with --data-dir.",
        file);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, BusyTimeoutMs);
  CheckOrCreateSchema(db, file);

  char* err = nullptr;
  // The WAL mode is stored in the file, but synchronous belongs to the connection and has to be
  // set at every opening.
  rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string reason = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    sqlite3_close_v2(db);
    throw StorageError("storage: cannot set up the save store " + file.string() + ": " + reason, file);
  }
  // From here the store owns db, so an exception from Prepare closes it through the destructor.
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, file));
  store->Prepare();
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    throw StorageError("storage: cannot create the data folder " + folder.string() + ": " + ec.message() +
                           ". Pass a writable folder with --data-dir.",
                       folder / FileName);
  }
  return OpenFile(folder / FileName);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenMemory() {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    throw StorageError(std::string("storage: cannot open a store in memory: ") + sqlite3_errstr(rc), {});
  }
  sqlite3_extended_result_codes(db, 1);
  CheckOrCreateSchema(db, ":memory:");
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, {}));
  store->Prepare();
  return store;
}

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)), stmts_(std::make_unique<Statements>()) {}

KeyValueStore::~KeyValueStore() {
  stmts_.reset();  // statements before the connection
  sqlite3_close_v2(db_);
}

void KeyValueStore::Prepare() {
  struct Entry {
    sqlite3_stmt** slot;
    const char* sql;
  };
  // The positions matter: parameters 1, 2 and 3 are key, kind and value, and the get statement
  // returns kind in column 0 and value in column 1. ON CONFLICT lets one statement both add a key
  // and replace its kind and value together.
  const Entry entries[] = {
      {&stmts_->get, "SELECT kind, value FROM kv WHERE key = ?1;"},
      {&stmts_->set,
       "INSERT INTO kv (key, kind, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value;"},
      {&stmts_->has, "SELECT 1 FROM kv WHERE key = ?1;"},
      {&stmts_->del, "DELETE FROM kv WHERE key = ?1;"},
      {&stmts_->delAll, "DELETE FROM kv;"},
  };
  for (const Entry& e : entries) {
    const int rc = sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.slot, nullptr);
    if (rc != SQLITE_OK) {
      throw StorageError(
          "storage: cannot prepare \"" + std::string(e.sql) + "\" on " + Where() + ": " + ErrorText(db_, rc),
          file_);
    }
  }
}

std::string KeyValueStore::Where() const {
  return file_.empty() ? std::string("the store in memory") : file_.string();
}

void KeyValueStore::ReportFailure(const char* action, std::string_view key, int rc) const {
  Log::Error("storage: {} of key \"{}\" in {} failed: {}", action, key, Where(), ErrorText(db_, rc));
}

// The caller must already hold a StatementUse on the get statement, since this leaves it on the
// row with the key still bound. An absent key and another kind both give false without a log
// entry; only a failed read is reported.
bool KeyValueStore::FindValue(std::string_view key, Kind kind) const {
  sqlite3_stmt* s = stmts_->get;
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return sqlite3_column_int(s, 0) == static_cast<int>(kind);
  if (rc != SQLITE_DONE) ReportFailure("reading", key, rc);
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(stmts_->get);
  if (!FindValue(key, Kind::Int)) return defaultValue;
  // Read as 64 bits so that a value out of range is noticed: sqlite3_column_int would silently cut
  // 4294967297 down to 1.
  const sqlite3_int64 v = sqlite3_column_int64(stmts_->get, 1);
  // Only this class writes the file, always in range; a value out of range means someone edited it.
  if (v < INT_MIN || v > INT_MAX) {
    Log::Warn("storage: key \"{}\" in {} holds {} which is not a 32-bit integer; read as the default", key,
              Where(), static_cast<long long>(v));
    return defaultValue;
  }
  return static_cast<int>(v);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(stmts_->get);
  if (!FindValue(key, Kind::Float)) return defaultValue;
  return static_cast<float>(sqlite3_column_double(stmts_->get, 1));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(stmts_->get);
  if (!FindValue(key, Kind::Text)) return std::string(defaultValue);
  // The text is fetched before its size, because fetching it may convert the value and change the
  // byte count. Using the size rather than the first zero byte keeps texts with embedded zeros
  // whole.
  const unsigned char* text = sqlite3_column_text(stmts_->get, 1);
  const int size = sqlite3_column_bytes(stmts_->get, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

// Runs before the write or COMMIT is carried out, so a process stopped in the hook leaves that
// change out of the file. A write that then fails has still been counted.
void KeyValueStore::NoteCommit() {
  ++commits_;
  if (commitHook_) commitHook_(commits_);
}

bool KeyValueStore::Exec(const char* sql, const char* what) {
  char* err = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc == SQLITE_OK) return true;
  Log::Error("storage: {} in {} failed: {}", what, Where(), err ? std::string(err) : ErrorText(db_, rc));
  sqlite3_free(err);
  return false;
}

void KeyValueStore::Begin() {
  if (depth_++ > 0) return;
  // IMMEDIATE: take the write lock now, so a scope never fails half-way for another connection. When even
  // that fails, the writes of the scope commit one by one, as outside a scope: still each one whole.
  open_ = Exec("BEGIN IMMEDIATE;", "opening a transaction");
}

void KeyValueStore::End(bool rollback) {
  if (--depth_ > 0) return;
  // Both flags are cleared before any return, so nothing carries over into the next scope.
  const bool open = std::exchange(open_, false);
  const bool failed = std::exchange(writeFailed_, false);
  if (!open || sqlite3_get_autocommit(db_)) return;  // never opened, or SQLite already rolled it back
  if (failed) {
    // Half of a change is worse than none of it: a write of the scope failed (logged), so none is kept.
    Log::Error("storage: a write of a transaction in {} failed; the whole transaction is rolled back",
               Where());
    rollback = true;
  }
  if (rollback) {
    Exec("ROLLBACK;", "rolling back a transaction");
    return;
  }
  NoteCommit();
  // A COMMIT that fails, for example because the file is busy, can leave the transaction open.
  // Without the rollback the next BEGIN would fail and later writes would land in the old
  // transaction.
  if (!Exec("COMMIT;", "committing a transaction") && !sqlite3_get_autocommit(db_))
    Exec("ROLLBACK;", "rolling back a transaction that failed to commit");
}

KeyValueStore::Transaction::Transaction(KeyValueStore& store)
    : store_(store), uncaught_(std::uncaught_exceptions()) {
  store_.Begin();
}

KeyValueStore::Transaction::~Transaction() {
  // Comparing counts tells an exception leaving this scope from one already in flight: a scope
  // opened in a destructor during unwinding starts at 1, ends at 1 and commits. End ignores the
  // flag for an inner scope, so if the exception is caught before the outermost scope ends, the
  // inner writes still commit.
  store_.End(std::uncaught_exceptions() > uncaught_);
}

std::optional<KeyValueStore::Stored> KeyValueStore::Read(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get;
  StatementUse use(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) ReportFailure("reading", key, rc);
    return std::nullopt;
  }
  Stored v;
  switch (sqlite3_column_int(s, 0)) {
    case 0:
      v.kind = Kind::Int;
      v.integer = sqlite3_column_int64(s, 1);
      break;
    case 1:
      v.kind = Kind::Float;
      v.real = sqlite3_column_double(s, 1);
      break;
    default: {
      v.kind = Kind::Text;
      const unsigned char* text = sqlite3_column_text(s, 1);
      if (text)
        v.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
  }
  return v;
}

// Collects the keys first and then fetches each through Read, which decodes the value. If the
// listing fails part-way, the error is logged and the keys found so far are still returned.
std::map<std::string, KeyValueStore::Stored> KeyValueStore::Snapshot() const {
  std::map<std::string, Stored> all;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key FROM kv;", -1, &s, nullptr);
  std::vector<std::string> keys;
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(s, 0);
    keys.emplace_back(k ? reinterpret_cast<const char*>(k) : "",
                      static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) ReportFailure("listing", "*", rc);
  sqlite3_finalize(s);
  for (const std::string& k : keys)
    if (std::optional<Stored> v = Read(k)) all.emplace(k, std::move(*v));
  return all;
}

// Shared end of the three setters, which bind the value as parameter 3 and hold the StatementUse.
// Inside an open transaction true means only that the row was accepted; the outermost End decides
// whether it stays.
bool KeyValueStore::Write(std::string_view key, Kind kind, sqlite3_stmt* bound, const char* what) {
  // Tests open_, not the depth: when BEGIN failed, each write of the scope commits by itself and
  // counts as its own commit.
  if (!open_) NoteCommit();
  BindKey(bound, key);
  sqlite3_bind_int(bound, 2, static_cast<int>(kind));
  const int rc = sqlite3_step(bound);
  if (rc == SQLITE_DONE) return true;
  // Marks the scope for rollback in End. Without an open transaction there is nothing to undo, so
  // the flag stays false.
  writeFailed_ = open_;
  ReportFailure(what, key, rc);
  return false;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  StatementUse use(stmts_->set);
  sqlite3_bind_int(stmts_->set, 3, value);
  return Write(key, Kind::Int, stmts_->set, "writing");
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  StatementUse use(stmts_->set);
  // SQLite turns a NaN into NULL, which the column's NOT NULL refuses, so writing one returns
  // false and leaves the old value in place.
  sqlite3_bind_double(stmts_->set, 3, static_cast<double>(value));
  return Write(key, Kind::Float, stmts_->set, "writing");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  StatementUse use(stmts_->set);
  // A zero-length text must stay text (a null pointer would bind SQL NULL).
  sqlite3_bind_text(stmts_->set, 3, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                    SQLITE_STATIC);
  return Write(key, Kind::Text, stmts_->set, "writing");
}

bool KeyValueStore::HasKey(std::string_view key) const {
  sqlite3_stmt* s = stmts_->has;
  StatementUse use(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ReportFailure("presence test", key, rc);
  return false;
}

std::optional<KeyValueStore::Kind> KeyValueStore::KindOf(std::string_view key) const {
  sqlite3_stmt* s = stmts_->get;
  StatementUse use(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    const int kind = sqlite3_column_int(s, 0);
    // Checked before the cast, so a number outside the enum gives nullopt instead of an invalid
    // Kind.
    if (kind >= 0 && kind <= 2) return static_cast<Kind>(kind);
    return std::nullopt;
  }
  if (rc != SQLITE_DONE) ReportFailure("reading", key, rc);
  return std::nullopt;
}

// Deleting an absent key succeeds: the statement removes no row, ends with SQLITE_DONE and,
// outside a transaction, still counts as a commit.
bool KeyValueStore::DeleteKey(std::string_view key) {
  if (!open_) NoteCommit();
  sqlite3_stmt* s = stmts_->del;
  StatementUse use(s);
  BindKey(s, key);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return true;
  writeFailed_ = open_;
  ReportFailure("deleting", key, rc);
  return false;
}

bool KeyValueStore::DeleteAll() {
  if (!open_) NoteCommit();
  StatementUse use(stmts_->delAll);
  const int rc = sqlite3_step(stmts_->delAll);
  if (rc == SQLITE_DONE) return true;
  writeFailed_ = open_;
  ReportFailure("deleting all keys", "*", rc);
  return false;
}

namespace {
std::unique_ptr<KeyValueStore>& DefaultSlot() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
}  // namespace

KeyValueStore& KeyValueStore::Default() {
  std::unique_ptr<KeyValueStore>& slot = DefaultSlot();
  if (!slot) slot = OpenMemory();
  return *slot;
}

void KeyValueStore::SetDefault(std::unique_ptr<KeyValueStore> store) {
  // The new store exists before the old one is closed, so if OpenMemory throws, the old one stays
  // installed. No Transaction on the old store may still be open, because its destructor would use
  // the destroyed store.
  DefaultSlot() = store ? std::move(store) : OpenMemory();
}

}  // namespace engine
