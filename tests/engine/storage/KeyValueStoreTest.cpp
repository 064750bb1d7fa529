// The save store: typed values and defaults, durability across reopening and across a killed process,
// refusal of files that are not a store, the default data folder and the process-wide store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "support/ExpectErrorLog.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class StoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/qv-storage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The same file name that OpenInFolder uses, so a test can reach the file by either route.
  fs::path File() const { return dir_ / KeyValueStore::FileName; }

  // Reads in binary mode so that a comparison before and after covers the exact bytes. A file that
  // can't be opened yields an empty string.
  static std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  // Makes a raw SQLite database with the given statements, outside the store's control.
  static void MakeDatabase(const fs::path& p, const char* sql) {
    // Works on SQLite directly, so it can produce states the store would not write itself. An
    // ASSERT that fails here leaves only this helper, and the calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  fs::path dir_;
};

TEST(KeyValueStoreTest, ValuesReadBackOnlyAsTheKindTheyWereWrittenAs) {
  auto store = KeyValueStore::OpenMemory();
  store->SetInt("i", -42);
  store->SetInt("max", INT_MAX);
  store->SetInt("min", INT_MIN);
  store->SetInt("zero", 0);
  store->SetFloat("f", 0.1f);
  store->SetString("s", "金币 coins");
  store->SetString("empty", "");

  // Each default differs from the stored value, so a getter that wrongly fell back would show:
  // "zero" must give 0 and not 7.
  EXPECT_EQ(store->GetInt("i", 7), -42);
  EXPECT_EQ(store->GetInt("max", 7), INT_MAX);
  EXPECT_EQ(store->GetInt("min", 7), INT_MIN);
  EXPECT_EQ(store->GetInt("zero", 7), 0);
  EXPECT_EQ(store->GetFloat("f", 9.0f), 0.1f);  // a float survives bit for bit
  EXPECT_EQ(store->GetString("s", "d"), "金币 coins");
  EXPECT_EQ(store->GetString("empty", "d"), "");  // present and empty is not absent

  // Another kind, or no key at all: the caller's default.
  for (const char* key : {"f", "s", "empty", "absent"}) EXPECT_EQ(store->GetInt(key, 7), 7) << key;
  for (const char* key : {"i", "s", "absent"}) EXPECT_EQ(store->GetFloat(key, 9.5f), 9.5f) << key;
  for (const char* key : {"i", "f", "absent"}) EXPECT_EQ(store->GetString(key, "d"), "d") << key;

  // Rewriting a key with another kind replaces it.
  store->SetString("i", "now text");
  // The integer -42 is gone once the key holds text, so GetInt falls back to 7 instead of finding
  // an older entry of its own kind.
  EXPECT_EQ(store->GetInt("i", 7), 7);
  EXPECT_EQ(store->GetString("i"), "now text");
}

TEST(KeyValueStoreTest, PresenceIsIndependentOfTheValue) {
  auto store = KeyValueStore::OpenMemory();
  EXPECT_FALSE(store->HasKey("Event_Share P"));
  // Zero is stored on purpose: presence must come from the entry and not from a value that looks
  // unset.
  store->SetInt("Event_Share P", 0);
  EXPECT_TRUE(store->HasKey("Event_Share P"));
  store->SetString("", "empty key is a key too");
  EXPECT_TRUE(store->HasKey(""));
  EXPECT_EQ(store->GetString(""), "empty key is a key too");

  EXPECT_TRUE(store->DeleteKey("Event_Share P"));
  EXPECT_FALSE(store->HasKey("Event_Share P"));
  // Deleting an absent key still returns true, so the result can't be used to learn whether the
  // key existed.
  EXPECT_TRUE(store->DeleteKey("never there"));
  // The two deletions touched only their own keys. The empty key in particular does not act as a
  // wildcard or get swept up with them.
  EXPECT_TRUE(store->HasKey(""));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey(""));
}

TEST_F(StoreFolder, ValuesAndDeletionsPersistAcrossReopening) {
  {
    // Neither "nested" nor "folder" exists yet, so opening has to create the whole path. The inner
    // scope closes this store before the second one opens the same file.
    auto store = KeyValueStore::OpenInFolder(dir_ / "nested" / "folder");
    store->SetInt("CoinKey", 250);
    store->SetFloat("Volume", 0.75f);
    store->SetString("CurrentRoleIdKey", "2000");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = KeyValueStore::OpenInFolder(dir_ / "nested" / "folder");
  EXPECT_EQ(store->File(), dir_ / "nested" / "folder" / KeyValueStore::FileName);
  EXPECT_EQ(store->GetInt("CoinKey"), 250);
  EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
  EXPECT_EQ(store->GetString("CurrentRoleIdKey"), "2000");
  EXPECT_FALSE(store->HasKey("gone"));
  store->DeleteAll();
  store.reset();
  EXPECT_FALSE(KeyValueStore::OpenFile(File())->HasKey("CoinKey"));
}

// The child writes and dies at once, without closing the store or running any destructor.
TEST_F(StoreFolder, AWriteSurvivesTheProcessBeingKilledRightAfterTheCall) {
  // Exit ends the process through _exit, and Kill through a signal it can't handle. Neither gives
  // the store a chance to flush or close, so a write must be durable by the time SetInt returns.
  enum class Death { Exit, Kill };
  for (const Death death : {Death::Exit, Death::Kill}) {
    const std::string key = death == Death::Exit ? "exit" : "kill";
    {
      auto store = KeyValueStore::OpenFile(File());
      store->SetInt(key, 1);  // an older value the child must overwrite
    }
    // The parent's store was closed by the scope above, because an open SQLite connection must not
    // be carried across a fork. Parent and child each open their own.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = KeyValueStore::OpenFile(File());
      // Fifty separate writes, with suffixes 0 to 49, come before the important one. The parent
      // later checks the last of them, such as "exit49" holding 49.
      for (int i = 0; i < 50; ++i) store->SetInt(key + std::to_string(i), i);
      const bool ok = store->SetInt(key, 777);
      // A refused write must not pass as a crash test. Status 3 fails the exit check in one case
      // and the signal check in the other.
      if (!ok) _exit(3);
      if (death == Death::Kill) kill(getpid(), SIGKILL);
      // _exit skips static destructors and exit handlers, and keeps the child from running on into
      // the rest of the test.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (death == Death::Kill) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    // The file is opened again after the death, so the values must come from disk and not from any
    // memory of the earlier store.
    auto store = KeyValueStore::OpenFile(File());
    EXPECT_EQ(store->GetInt(key), 777) << key;
    EXPECT_EQ(store->GetInt(key + "49"), 49) << key;
  }
}

TEST(KeyValueStoreTest, ATransactionCommitsOnceWhenItsOutermostScopeEndsAndNestedScopesJoinIt) {
  auto store = KeyValueStore::OpenMemory();
  std::vector<int64_t> hooks;
  // The hook records its argument at each commit, so the length of the list shows how many commits
  // took place.
  store->SetCommitHook([&](int64_t n) { hooks.push_back(n); });
  store->SetInt("alone", 1);
  // A write outside any transaction commits by itself, so the hook has already run once.
  EXPECT_EQ(hooks, (std::vector<int64_t>{1}));
  {
    KeyValueStore::Transaction outer(*store);
    store->SetInt("a", 1);
    {
      KeyValueStore::Transaction inner(*store);
      store->SetInt("b", 2);
      store->DeleteKey("alone");
    }
    EXPECT_EQ(hooks.size(), 1u) << "the inner scope committed on its own";
    EXPECT_EQ(store->GetInt("b"), 2) << "the scope reads its own writes";
    EXPECT_TRUE(store->InTransaction());
  }
  EXPECT_FALSE(store->InTransaction());
  // Two sets and one deletion went in as a single commit. The hook got 2, following the 1 from the
  // lone write, so its argument is not the number of changes.
  EXPECT_EQ(hooks, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(store->GetInt("a") + store->GetInt("b"), 3);
  EXPECT_FALSE(store->HasKey("alone"));

  // An exception through the outermost scope takes all of its writes back, the inner scope's too.
  try {
    KeyValueStore::Transaction outer(*store);
    store->SetInt("a", 10);
    // Unwinding destroys the inner scope before the outer one. The inner scope's end must not
    // commit "c" on the way out.
    KeyValueStore::Transaction inner(*store);
    store->SetString("c", "x");
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  // The value is the 1 committed earlier, not the 10 written before the throw.
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_FALSE(store->HasKey("c"));
  // A rollback doesn't call the commit hook, so the list still has the two entries from before.
  EXPECT_EQ(hooks.size(), 2u);
  // Only "a" and "b" remain: "alone" was deleted in the committed transaction, and "c" was taken
  // back.
  EXPECT_EQ(store->Snapshot().size(), 2u);
}

TEST_F(StoreFolder, AProcessKilledInsideATransactionLeavesNoneOfItsWrites) {
  {
    auto store = KeyValueStore::OpenFile(File());
    store->SetInt("coin", 5);
  }
  // The order matters because both rounds use one file. The first round must leave coin at 5 with
  // no level, which is the state the second starts from. Run the other way round, the file would
  // already hold 50 and the level.
  for (const bool killBeforeCommit : {true, false}) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = KeyValueStore::OpenFile(File());
      // The hook runs at the end of the outermost scope but before the commit takes effect, so
      // dying here is the last moment at which the writes must still vanish.
      store->SetCommitHook([&](int64_t) {
        if (killBeforeCommit) kill(getpid(), SIGKILL);
      });
      {
        KeyValueStore::Transaction t(*store);
        store->SetInt("coin", 50);
        store->SetInt("level", 2);
      }
      // Reached only when the hook let the commit through. The transaction's scope has ended, so
      // both writes must survive this kill.
      kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = KeyValueStore::OpenFile(File());
    // Both keys are checked because they must move together: 5 without a level, or 50 with one,
    // but no mixture.
    EXPECT_EQ(store->GetInt("coin"), killBeforeCommit ? 5 : 50);
    EXPECT_EQ(store->HasKey("level"), !killBeforeCommit);
  }
}

TEST_F(StoreFolder, AWriteThatFailsInsideATransactionTakesTheWholeTransactionBack) {
  testsupport::ExpectErrorLog refused("failed: constraint failed");
  testsupport::ExpectErrorLog rolledBack("the whole transaction is rolled back");
  // This temporary store creates the kv table and closes at the end of the statement, so the
  // trigger below has a table to attach to.
  KeyValueStore::OpenFile(File())->SetInt("coin", 5);
  // A trigger refuses one key, as a full disk or a damaged page would refuse a write half-way.
  MakeDatabase(File(),
               "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'level' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  auto store = KeyValueStore::OpenFile(File());
  {
    KeyValueStore::Transaction t(*store);
    EXPECT_TRUE(store->SetInt("coin", 50));
    // The trigger aborts this insert, which condemns the whole transaction and not just this key.
    EXPECT_FALSE(store->SetInt("level", 2));
    // A later write in the same scope still returns true although it won't be kept. Inside a
    // transaction, true means that the write was accepted, not that it is durable.
    EXPECT_TRUE(store->SetInt("gem", 6));
  }
  // The value 50 was accepted before the failure and is taken back with the rest, leaving the 5
  // from the first store.
  EXPECT_EQ(store->GetInt("coin"), 5);
  EXPECT_FALSE(store->HasKey("gem"));
  EXPECT_TRUE(store->SetInt("gem", 7)) << "the store takes writes again after the rollback";
  // A second connection reads the value while the first is still open, which shows that it was
  // committed to the file.
  EXPECT_EQ(KeyValueStore::OpenFile(File())->GetInt("gem"), 7);
}

TEST_F(StoreFolder, AFileThatIsNotAStoreIsRefusedAndLeftUntouched) {
  // One way of spoiling the file, with the text that the refusal must contain. The builders are
  // plain function pointers, so their lambdas can't capture and get the path as an argument.
  struct Case {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;  // part of the message
  };
  const Case cases[] = {
      {"text file",
       [](const fs::path& p) { WriteBytes(p, std::string("coins=100\n", 10) + std::string(5000, 'x')); },
       "not a database"},
      {"damaged header",
       [](const fs::path& p) {
         { KeyValueStore::OpenFile(p)->SetInt("CoinKey", 5); }
         std::string bytes = ReadBytes(p);
         // An SQLite file begins with the text "SQLite format 3". The replacement is also six
         // bytes long, so the file keeps its length and only the signature is wrong.
         bytes.replace(0, 6, "QUORVA");
         WriteBytes(p, bytes);
       },
       "not a database"},
      {"damaged page",
       [](const fs::path& p) {
         {
           auto s = KeyValueStore::OpenFile(p);
           // 300 values of 100 bytes come to at least 30000 bytes, which forces the table over
           // several pages and passes the size check below.
           for (int i = 0; i < 300; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
         }
         std::string bytes = ReadBytes(p);
         // Guards the offsets used next: with 4096-byte pages, the second page starts at byte
         // 4096. The first page stays intact, so the file still looks like a database.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // The b-tree page header of the table's root page: an invalid page kind.
         for (size_t i = 0; i < 8; ++i) bytes[4096 + i] = '\x7f';
         WriteBytes(p, bytes);
       },
       "damaged"},
      {"another program's database",
       [](const fs::path& p) {
         // A healthy database, but without the application id, so it must be refused for belonging
         // elsewhere and not for damage.
         MakeDatabase(p, "CREATE TABLE scores (name TEXT, score INT); INSERT INTO scores VALUES ('a', 1);");
       },
       "another program"},
      {"our id, newer schema",
       [](const fs::path& p) {
         // The id matches and a kv table exists, so the version number is what must cause the
         // refusal. The message has to report the 9.
         MakeDatabase(
             p,
             "CREATE TABLE kv (key TEXT PRIMARY KEY, kind INT, value); PRAGMA application_id = 1366707030; "
             "PRAGMA user_version = 9;");
       },
       "schema version is 9"},
      {"our id, table missing",
       [](const fs::path& p) {
         // Id and version both pass here, which leaves the missing table as the reason.
         MakeDatabase(p,
                      "CREATE TABLE other (x); PRAGMA application_id = 1366707030; PRAGMA user_version = 1;");
       },
       "table \"kv\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder keeps the file and any side files of the previous case out of
    // this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(File());
    const std::string before = ReadBytes(File());
    // An empty file would be accepted and turned into a new store, so a builder that wrote nothing
    // must stop the test here.
    ASSERT_FALSE(before.empty());
    try {
      KeyValueStore::OpenFile(File());
      ADD_FAILURE() << "opened";
    } catch (const StorageError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(File().string()), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
      EXPECT_NE(what.find("move it aside"), std::string::npos) << what;
      EXPECT_EQ(e.File(), File());
    }
    // A refused file may belong to someone else or still be recoverable, so opening must not
    // change a single byte.
    EXPECT_EQ(ReadBytes(File()), before);
    // A leftover write-ahead log would also count as touching the folder, even with the main file
    // unchanged.
    EXPECT_FALSE(fs::exists(File().string() + "-wal"));
  }
}

// Another connection holding the write lock: a write waits for it up to the busy timeout, then fails
// loudly (naming the file and the key) without throwing, and the store stays usable.
TEST_F(StoreFolder, AWriteWaitsForALockedFileAndFailsLoudlyAfterTheTimeout) {
  testsupport::ExpectErrorLog locked("failed: database is locked");
  auto store = KeyValueStore::OpenFile(File());
  store->SetInt("CoinKey", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);

  // The lock has to be released from another thread, because the main one is blocked inside
  // SetInt. The 200 ms delay must stay well below the busy timeout for that write to succeed.
  std::thread release([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
  });
  EXPECT_TRUE(store->SetInt("CoinKey", 2));  // waited for the commit
  // Joining first ensures that the helper thread has finished with the other connection before
  // this thread uses it again.
  release.join();
  EXPECT_EQ(store->GetInt("CoinKey"), 2);

  std::string error;
  // Keeps the latest error line so that its contents can be checked. The listener refers to a
  // local string, so it has to be removed before the test ends.
  const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) error = line;
  });
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store->SetInt("CoinKey", 3));
  // The 100 ms allowance absorbs timer inaccuracy. A write that gave up at once would still fall
  // far short of the limit.
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(KeyValueStore::BusyTimeoutMs - 100));
  EXPECT_NE(error.find("\"CoinKey\""), std::string::npos) << error;
  EXPECT_NE(error.find(File().string()), std::string::npos) << error;
  // The foreign lock has to go before the checks below, or the final write would time out as well.
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Log::RemoveListener(listener);
  // The refused 3 left no trace, so the last successful value still stands.
  EXPECT_EQ(store->GetInt("CoinKey"), 2);
  EXPECT_TRUE(store->SetInt("CoinKey", 4));
}

TEST_F(StoreFolder, AnEmptyFileBecomesAFreshStore) {
  // SQLite treats a file of zero bytes as a new database, so unlike the refused files above this
  // one may be taken over.
  WriteBytes(File(), "");
  auto store = KeyValueStore::OpenFile(File());
  EXPECT_TRUE(store->SetInt("CoinKey", 3));
  EXPECT_EQ(store->GetInt("CoinKey"), 3);
}

TEST_F(StoreFolder, AStoreThatCannotBeCreatedIsReportedWithItsFolder) {
  // A regular file stands where a parent folder is needed, so creating the path fails whatever
  // permissions the test runs with.
  WriteBytes(dir_ / "plainfile", "x");
  try {
    KeyValueStore::OpenInFolder(dir_ / "plainfile" / "sub");
    ADD_FAILURE() << "opened";
  } catch (const StorageError& e) {
    EXPECT_NE(std::string(e.what()).find((dir_ / "plainfile" / "sub").string()), std::string::npos)
        << e.what();
  }
}

TEST(KeyValueStoreTest, TheProcessWideStoreIsInMemoryUntilTheAppInstallsOne) {
  // The default store is shared by the whole process, so the test first drops whatever an earlier
  // one may have installed.
  KeyValueStore::SetDefault(nullptr);
  KeyValueStore::Default().SetInt("k", 1);
  // A store in memory has no file behind it and reports an empty path.
  EXPECT_TRUE(KeyValueStore::Default().File().empty());
  EXPECT_EQ(KeyValueStore::Default().GetInt("k"), 1);

  auto installed = KeyValueStore::OpenMemory();
  installed->SetInt("k", 2);
  // Ownership moves to the process-wide slot, so the local pointer must not be used afterwards.
  // The value 2 then replaces the 1 seen before, because this is a different store.
  KeyValueStore::SetDefault(std::move(installed));
  EXPECT_EQ(KeyValueStore::Default().GetInt("k"), 2);

  KeyValueStore::SetDefault(nullptr);  // back to a fresh store in memory
  EXPECT_FALSE(KeyValueStore::Default().HasKey("k"));
}

TEST(DataFolderTest, FollowsXdgThenHomeAndTheOverrideWins) {
  // A null pointer stands for a variable that is not set, which lets the rules be tested without
  // changing the real environment.
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/quorvale"},
      {nullptr, "/home/p", "/home/p/.local/share/quorvale"},
      {"", "/home/p", "/home/p/.local/share/quorvale"},
      {"relative/data", "/home/p", "/home/p/.local/share/quorvale"},  // invalid by the XDG rules
  };
  for (const Case& c : cases) EXPECT_EQ(DataFolder::Default(c.xdg, c.home), fs::path(c.expected));
  // With no usable variable there is no sensible folder, so the call throws instead of inventing
  // one.
  EXPECT_THROW(DataFolder::Default(nullptr, nullptr), std::runtime_error);
  // The relative XDG path is ignored and an empty home counts as missing, so this ends like the
  // case with neither set.
  EXPECT_THROW(DataFolder::Default("rel", ""), std::runtime_error);
  // An explicit folder is returned as given, without the application's name appended.
  EXPECT_EQ(DataFolder::Resolve("/given/dir"), fs::path("/given/dir"));
}

}  // namespace
