// The whole game started on a save whose every key holds an extreme of its kind (or a value of the wrong
// kind): it starts, shows the profile, the level map and a whole round without an overflow (the sanitizer
// build checks), with the values read inside their ranges and the profile not reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/QuorvaleApp.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"
#include "game/profile/SaveKeyRanges.h"
#include "support/ExpectErrorLog.h"

namespace {

namespace fs = std::filesystem;
using Kind = engine::KeyValueStore::Kind;

// Every key of the table, with the members of each family that a profile of this game can hold.
void WriteEverywhere(engine::KeyValueStore& store, int extreme, bool wrongKind) {
  const auto put = [&](const std::string& key, Kind kind) {
    if ((kind == Kind::Int) != wrongKind)
      store.SetInt(key, extreme);
    else
      store.SetString(key, std::to_string(extreme));
  };
  for (const SaveKeyRanges::Range& r : SaveKeyRanges::All()) {
    if (!r.family) {
      put(std::string(r.key), r.kind);
      continue;
    }
    for (int level : {0, 1, 2, 3, 10, 20, 65, 1000, 2000, 3000})
      put(std::string(r.key) + std::to_string(level), r.kind);
  }
  for (int p = 0; p <= 4; ++p)
    for (int family = 1; family <= 8; ++family)
      put(std::string(GameLocalSave::Key::RoleProp) + "_" +
              std::string(RolePropName(static_cast<RolePropEnum>(p))) + "_" + std::to_string(family),
          Kind::Int);
}

TEST(HostileSave, TheGameStartsPlaysAndSpendsOnASaveOfExtremes) {
  struct Case {
    int extreme;
    bool wrongKind;
  };
  for (const Case c : {Case{INT_MIN, false}, Case{INT_MAX, false}, Case{-1, false}, Case{INT_MAX, true}}) {
    SCOPED_TRACE(std::to_string(c.extreme) + (c.wrongKind ? " of the wrong kind" : ""));
    const fs::path dir = fs::temp_directory_path() / ("qv-hostile-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WriteEverywhere(*engine::KeyValueStore::OpenInFolder(dir), c.extreme, c.wrongKind);

    app::AppOptions o;
    o.headless = true;
    o.dataDir = dir.string();
    o.seed = 1;
    o.clock = "2026-12-31T10:00:00Z";
    std::ostringstream out, err;
    ResetRegistry::ResetAll();
    {
      // A best-time run made of a number is no run: named in the log and ignored.
      testsupport::ExpectErrorLog ghostRun("best-time run: ", 0);
      app::QuorvaleApp game(o, out, err);
      game.Start();
      game.GetConsole().Queue(
          "profile; open GameMapUi; frames 5; use-strength; level 1; autoplay on; wait 200; profile", "test");
      for (int i = 0; i < 100000 && game.Shell().Step(); ++i) {
      }
      EXPECT_FALSE(game.GetConsole().QuitCode()) << err.str();
      const GameMineModel& m = GameMineModel::Ins();
      EXPECT_GE(m.Coin, 0);
      EXPECT_LE(m.Coin, SaveKeyRanges::CurrencyCap);
      EXPECT_GE(m.Gem, 0);
      EXPECT_GE(m.Strength, 0);
      EXPECT_GE(m.CurrentLv, 1);
      EXPECT_LE(m.CurrentLv, m.LevelMax);
      if (!c.wrongKind && c.extreme == INT_MAX) {
        EXPECT_GE(m.Coin, SaveKeyRanges::CurrencyCap - 100)
            << "a fortune out of range was reset, not clamped";
      }
      EXPECT_NE(out.str().find("Coin: "), std::string::npos) << out.str();
    }
    engine::KeyValueStore::SetDefault(nullptr);
    fs::remove_all(dir);
  }
}

}  // namespace
