// One process per data folder: the lock refuses a second holder with the folder and the holder named, is
// given up with its object and by a dying process, and emptying keeps the lock file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/DataFolderLock.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Every test gets its own temporary folder, so a lock left by one test can't affect the next.
class LockFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // The data folder is a child that doesn't exist yet, so Acquire has to cope with a missing
    // folder. TearDown removes the parent, which takes the temporary folder with it.
    dir_ = fs::path(pattern) / "data";
  }
  void TearDown() override { fs::remove_all(dir_.parent_path()); }
  fs::path dir_;
};

TEST_F(LockFolder, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  auto first = DataFolderLock::Acquire(dir_);
  try {
    DataFolderLock::Acquire(dir_);
    FAIL() << "a second lock on one folder was granted";
  } catch (const StorageError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(dir_.string()), std::string::npos) << what;
    EXPECT_NE(what.find("in use by another quorvale process (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << what;
    EXPECT_NE(what.find("--data-dir"), std::string::npos) << what;
  }
  // The first lock has to stay alive until here, since destroying its object is what frees the
  // folder.
  first.reset();
  EXPECT_NO_THROW(DataFolderLock::Acquire(dir_));
}

TEST_F(LockFolder, AKilledHolderLeavesNoStaleLock) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto lock = DataFolderLock::Acquire(dir_);
    // SIGKILL can't be caught, so no destructor runs and the child never returns into the test
    // runner.
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The file outlives its holder, so its mere presence must not count as a held lock.
  EXPECT_TRUE(fs::exists(dir_ / DataFolderLock::LockFileName));
  EXPECT_NO_THROW(DataFolderLock::Acquire(dir_));
}

TEST_F(LockFolder, EmptyingTheFolderKeepsOnlyTheLock) {
  auto lock = DataFolderLock::Acquire(dir_);
  fs::create_directories(dir_ / "sub" / "deeper");
  std::ofstream(dir_ / "profile.sqlite3") << "x";
  std::ofstream(dir_ / "sub" / "deeper" / "f") << "y";
  lock->EmptyFolder();
  // The count matters because the loop body would also pass on a folder with nothing left in it.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    ++entries;
    EXPECT_EQ(e.path().filename(), DataFolderLock::LockFileName);
  }
  EXPECT_EQ(entries, 1);
  EXPECT_THROW(DataFolderLock::Acquire(dir_), StorageError) << "emptying gave the lock up";
}

}  // namespace
