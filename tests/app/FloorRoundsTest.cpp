// Whole memory and hive-fall rounds in the real game, headless: each ends by its own rule within ten minutes
// of game time, idle and on autopilot; on the easy memory round the autopilot is the last runner standing in
// at least four of five seeds, and the hive's wins the easy hive as often; the computer runners still in only
// ever fall, across the memory sub-rounds and over the hive's time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/QuorvaleApp.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/profile/GameMineModel.h"

namespace {

// One game per seed, as `quorvale --headless --seed N` would run it.
class Game {
 public:
  explicit Game(uint64_t seed) {
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-floor-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    app::AppOptions options;
    options.headless = true;
    options.freshData = true;
    options.dataDir = dir_.string();
    options.seed = seed;
    options.clock = "2026-12-31T10:00:00Z";
    ResetRegistry::ResetAll();
    game_ = std::make_unique<app::QuorvaleApp>(options, out_, err_);
    game_->Start();
    Run("help", 10);
  }
  ~Game() {
    game_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  void Run(const std::string& script, int frames) {
    game_->GetConsole().Queue(script + "; frames " + std::to_string(frames), "test");
    for (int i = 0; i < 1000000 && game_->Shell().Step(); ++i) {
    }
  }
  /// Plays `level` until its end (at most ten minutes), sampling the computer runners still in every
  /// `sampleSeconds`. Returns the player's placing (0: failed).
  int Play(int level, bool autopilot, float sampleSeconds, std::vector<int>* stillIn) {
    Run("level " + std::to_string(level) + "; autoplay " + (autopilot ? "on" : "off"), 60);
    const int frames = static_cast<int>(sampleSeconds * 60);
    // The outcome of an earlier round in this process stands until the new round has loaded.
    for (int t = 0; t < 600 && GameRoot::LastOutcome() != "running"; ++t) Run("help", 1);
    for (int t = 0; t * frames < 600 * 60; ++t) {
      if (Decided()) break;
      Run("help", frames);
      if (stillIn && !Decided()) stillIn->push_back(GameModel::Ins().CurrentHaveRoleCount);
    }
    EXPECT_TRUE(Decided()) << "level " << level << " did not end within ten minutes";
    return GameModel::Ins().CurrentSelfWinNum;
  }

 private:
  static bool Decided() { return GameRoot::LastOutcome() == "win" || GameRoot::LastOutcome() == "fail"; }
  std::filesystem::path dir_;
  std::ostringstream out_, err_;
  std::unique_ptr<app::QuorvaleApp> game_;
};

TEST(FloorRounds, MemoryRunnersFallAcrossTheSubRoundsAndHiveRunnersOverTime) {
  {
    Game game(1);
    std::vector<int> memory;
    game.Play(1001, true, 20.0f, &memory);  // about one sample per sub-round
    ASSERT_GE(memory.size(), 3u);
    for (size_t i = 1; i < memory.size(); ++i) EXPECT_LE(memory[i], memory[i - 1]) << "sample " << i;
    EXPECT_LT(memory.back(), memory.front());
  }
  {
    Game game(1);
    std::vector<int> hive;
    game.Play(2001, false, 1.0f, &hive);
    ASSERT_GE(hive.size(), 3u);
    for (size_t i = 1; i < hive.size(); ++i) EXPECT_LE(hive[i], hive[i - 1]) << "sample " << i;
  }
}

TEST(FloorRounds, EveryRoundEndsByItsOwnRuleIdleAndOnAutopilot) {
  for (int level : {1000, 1001, 1002, 2000, 2001, 2002})
    for (bool autopilot : {false, true}) {
      SCOPED_TRACE(testing::Message() << level << (autopilot ? " autopilot" : " idle"));
      Game game(7);
      game.Play(level, autopilot, 1.0f, nullptr);  // fails the test when the round does not end
    }
}

TEST(FloorRounds, OnTheEasyMemoryRoundTheAutopilotIsLastStandingInFourOfFiveSeeds) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    Game game(seed);
    wins += game.Play(1000, true, 1.0f, nullptr) == 1;
  }
  EXPECT_GE(wins, 4);
}

// The hive's autopilot reads the tiles ahead and below, jumps short holes and drops on purpose: on the easy
// hive it outlasts enough of the 23 computer runners to win its round (last standing, or it falls with nine
// or fewer still in) in at least four of five seeds.
TEST(FloorRounds, OnTheEasyHiveRoundTheAutopilotWinsItsRoundInFourOfFiveSeeds) {
  int wins = 0;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    Game game(seed);
    wins += game.Play(2000, true, 1.0f, nullptr) >= 1;  // 0: it fell with more than nine still in
  }
  EXPECT_GE(wins, 4);
}

}  // namespace
