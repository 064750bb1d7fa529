#pragma once
// KeyValueStore: the persistent key-value store all saved player state lives in, on SQLite 3.
//
// Values are 32-bit signed integers, 32-bit floats or UTF-8 texts under text keys. Each key holds one value
// of one kind; writing a key with another kind replaces it. Reading a key that is absent, or that holds a
// value of another kind, returns the caller's default.
//
// Durability: outside a Transaction every Set/Delete is its own transaction and is committed when the call
// returns. Inside one, the writes of the whole scope are committed together when its outermost Transaction
// ends, so a change of several keys is on disk all or not at all. The file is in WAL journal mode with
// synchronous=FULL, so a committed write survives a crash of the process and also a power loss (one sync of
// the log per commit, about a millisecond on an SSD).
//
// Failures: opening a file that is not a readable store (not a database, corrupt, another program's
// schema) throws StorageError naming the file and how to recover; the file is never emptied or rewritten.
// A write or read that fails later (disk full, file damaged while running) is logged as an error naming
// the file and the key; reads then return the default and writes return false, so the game keeps running.
//
// Threading: one store is used from the main thread only. Ownership: the store owns its SQLite connection.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A store that cannot be opened. what() names the file, the reason and how to recover.
class StorageError : public std::runtime_error {
 public:
  StorageError(std::string message, std::filesystem::path file)
      : std::runtime_error(std::move(message)), file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

class KeyValueStore {
 public:
  /// File name of the store inside the data folder.
  static constexpr const char* FileName = "profile.sqlite3";
  /// Milliseconds a write waits for another connection holding the file before it fails.
  static constexpr int BusyTimeoutMs = 2000;

  /// Opens (creating when absent) the store at `file`. Throws StorageError when the file exists but is not
  /// a readable store, or cannot be opened at all.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);
  /// Opens `folder`/FileName, creating the folder when absent. Throws StorageError as OpenFile.
  static std::unique_ptr<KeyValueStore> OpenInFolder(const std::filesystem::path& folder);
  /// A store that lives in memory only (tests, and the default before the app installs its own).
  static std::unique_ptr<KeyValueStore> OpenMemory();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Each write is committed on return; false (and an error in the log) when it could not be.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  enum class Kind { Int = 0, Float = 1, Text = 2 };
  /// One stored value as it is in the file, whatever its kind (validation and tools).
  struct Stored {
    Kind kind = Kind::Int;
    int64_t integer = 0;  // Kind::Int: the full stored integer, which a damaged file may hold past 32 bits
    double real = 0;      // Kind::Float
    std::string text;     // Kind::Text
    bool operator==(const Stored&) const = default;
  };
  /// The stored value under `key`, or nullopt when it is absent (or cannot be read, logged).
  std::optional<Stored> Read(std::string_view key) const;
  /// Every key and its value (tests and tools; the store holds a few hundred keys at most).
  std::map<std::string, Stored> Snapshot() const;

  /// A scope whose writes commit together when the outermost open scope on the same store ends. A scope
  /// opened inside another joins it. When the outermost scope ends by an exception, its writes are rolled
  /// back, and so are they when one of them failed; a commit that fails is logged and rolled back, so the
  /// file holds either all or none of them.
  class Transaction {
   public:
    explicit Transaction(KeyValueStore& store);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

   private:
    KeyValueStore& store_;
    int uncaught_;
  };
  /// Whether a Transaction is open on this store.
  bool InTransaction() const { return depth_ > 0; }

  /// Called just before every commit reaches the file (each write outside a Transaction, each outermost
  /// Transaction's end), with the count of commits so far including this one. Tests use it to stop the
  /// process at a chosen commit point; nullptr removes it.
  using CommitHook = std::function<void(int64_t commitNumber)>;
  void SetCommitHook(CommitHook hook) { commitHook_ = std::move(hook); }
  /// Commits that reached (or were about to reach) the file since the store was opened.
  int64_t CommitCount() const { return commits_; }
  /// Presence of the key, whatever the kind of its value.
  bool HasKey(std::string_view key) const;
  /// The kind of value stored under the key, or nullopt when it is absent (tools and the console).
  std::optional<Kind> KindOf(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// The file of the store; empty for a store in memory.
  const std::filesystem::path& File() const { return file_; }

  /// The process-wide store that game code reads and writes. Until the app installs one it is a store in
  /// memory. The reference is valid until the next SetDefault.
  static KeyValueStore& Default();
  /// Installs the process-wide store (nullptr: a fresh store in memory). The previous one is closed.
  static void SetDefault(std::unique_ptr<KeyValueStore> store);

 private:
  struct Statements;

  KeyValueStore(sqlite3* db, std::filesystem::path file);
  void Prepare();
  // Runs the get statement; true when the key exists with `kind`. Leaves the row for the caller to read.
  bool FindValue(std::string_view key, Kind kind) const;
  bool Write(std::string_view key, Kind kind, sqlite3_stmt* bound, const char* what);
  void ReportFailure(const char* action, std::string_view key, int rc) const;
  std::string Where() const;
  void NoteCommit();
  bool Exec(const char* sql, const char* what);
  void Begin();
  void End(bool rollback);

  sqlite3* db_;
  int depth_ = 0;
  bool open_ = false;         // the SQL transaction of the outermost scope is open
  bool writeFailed_ = false;  // a write inside it failed: it ends in a rollback
  int64_t commits_ = 0;
  CommitHook commitHook_;
  std::filesystem::path file_;
  std::unique_ptr<Statements> stmts_;
};

}  // namespace engine
