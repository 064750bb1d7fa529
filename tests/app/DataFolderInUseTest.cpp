// A second game started on a data folder that a running game uses is refused with a message, and the
// running game's profile is left as it was, --fresh-data or not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/QuorvaleApp.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameMineModel.h"

namespace {

namespace fs = std::filesystem;

// Every start shares these options apart from the fresh flag, so a refusal can only come from the
// folder already being held.
app::AppOptions Options(const fs::path& dir, bool fresh) {
  app::AppOptions o;
  o.headless = true;
  o.dataDir = dir.string();
  o.freshData = fresh;
  o.seed = 1;
  o.clock = "2026-12-31T10:00:00Z";
  return o;
}

TEST(DataFolderInUse, ASecondStartIsRefusedAndTheRunningProfileIsKept) {
  const fs::path dir = fs::temp_directory_path() / ("qv-inuse-" + std::to_string(::getpid()));
  std::ostringstream out, err;
  ResetRegistry::ResetAll();
  // Held by pointer so the running game can be ended explicitly, after the last profile check and
  // before its folder is removed.
  auto first = std::make_unique<app::QuorvaleApp>(Options(dir, true), out, err);
  first->Start();
  // Written after the fresh start has finished, so 321 marks the running profile. Reading it back
  // after the loop shows that neither refused start replaced or cleared it.
  engine::KeyValueStore::Default().SetInt("CoinKey", 321);
  const fs::path store = dir / engine::KeyValueStore::FileName;
  ASSERT_TRUE(fs::exists(store));

  // ResetRegistry is not called between starts, because the first game is still running on that
  // process-wide state.
  for (const bool fresh : {false, true}) {
    std::ostringstream out2, err2;
    app::QuorvaleApp second(Options(dir, fresh), out2, err2);
    try {
      second.Start();
      ADD_FAILURE() << "a second start on a folder in use was let through (fresh " << fresh << ")";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find("is in use by another quorvale process"), std::string::npos)
          << e.what();
    }
    // Matters most in the fresh pass, where a start that emptied the folder before noticing it was
    // in use would delete this file.
    EXPECT_TRUE(fs::exists(store)) << "the refused start emptied the folder (fresh " << fresh << ")";
  }
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("CoinKey"), 321);
  first.reset();
  engine::KeyValueStore::SetDefault(nullptr);
  fs::remove_all(dir);
}

}  // namespace
