// Whole ghost-chase rounds as the game plays them headless: on the easy arena the autopilot survives to
// the end in at least four of five seeds, and on every arena the runners still in only ever fall, a catch
// at a time, until the mode's own rule ends the round inside ten minutes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/QuorvaleApp.h"
#include "engine/core/Log.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostRound.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleContorll.h"

namespace {

// Holds one game from start to teardown, so each round gets its own process-wide state and data
// folder. The name passed in must differ between sessions, since the process id is the same for
// all of them here.
class GhostSession {
 public:
  GhostSession(uint64_t seed, const std::string& name) {
    dataDir_ =
        std::filesystem::temp_directory_path() / ("qv-ghost-" + name + "-" + std::to_string(::getpid()));
    app::AppOptions options;
    options.headless = true;
    options.freshData = true;
    options.dataDir = dataDir_.string();
    options.seed = seed;
    options.fixedDt = 1.0f / 60.0f;
    options.clock = "2026-12-31T10:00:00Z";
    ResetRegistry::ResetAll();
    game_ = std::make_unique<app::QuorvaleApp>(options, out_, err_);
    game_->Start();
    engine::Log::SetLevel(engine::LogLevel::Warn);
  }
  ~GhostSession() {
    game_.reset();
    // Autoplay is a static switch that outlives the game object, so it is turned off here or the
    // next session would inherit it.
    GameRoleContorll::SetAutoplay(false);
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
  void Run(const std::string& script) {
    game_->GetConsole().Queue(script, "test");
    // Step returns false once the queued script has no work left, so Run returns with its waits
    // already played out.
    while (game_->Shell().Step()) {
    }
  }

 private:
  std::filesystem::path dataDir_;
  std::ostringstream out_, err_;
  std::unique_ptr<app::QuorvaleApp> game_;
};

TEST(GhostRounds, OnTheEasyArenaTheAutopilotSurvivesInAtLeastFourOfFiveSeeds) {
  int survived = 0;
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    GhostSession round(seed, "easy" + std::to_string(seed));
    round.Run("level 3000; wait 14; autoplay on");
    // t follows game time, starting from the 14 seconds already waited. A round that never ends
    // gets 118 waits, the last one starting at 599 and ending at 604, and is then reported as
    // still running.
    for (float t = 14; GhostRound::Outcome() == "running" && t < 600; t += 5) round.Run("wait 5");
    const std::string outcome = GhostRound::Outcome();
    EXPECT_NE(outcome, "running") << "seed " << seed;
    survived += outcome == "won";
  }
  EXPECT_GE(survived, 4);
}

TEST(GhostRounds, RunnersStillInOnlyFallUntilTheModesRuleEndsTheRound) {
  for (int level : {3000, 3001, 3002}) {
    for (bool autopilot : {false, true}) {
      SCOPED_TRACE(level);
      SCOPED_TRACE(autopilot);
      GhostSession round(3, std::to_string(level) + (autopilot ? "a" : "i"));
      round.Run("level " + std::to_string(level) + "; wait 14; autoplay " + (autopilot ? "on" : "off"));
      // The first sample is also the baseline: all 24 must still be in after the 14 second wait,
      // or the later drops would be counted from a partial field.
      int last = GameModel::Ins().NowPeople;
      EXPECT_EQ(last, 24);
      int drops = 0;
      float seconds = 14;
      while (GhostRound::Outcome() == "running" && seconds < 600) {
        round.Run("wait 2");
        seconds += 2;
        const int now = GameModel::Ins().NowPeople;
        EXPECT_LE(now, last) << "at " << seconds << " s";
        // Counts samples in which the number fell, not runners: going from 24 to 21 within one 2
        // second wait adds 1. At least three drops therefore means the catches were spread over
        // the round.
        drops += now < last;
        last = now;
      }
      EXPECT_NE(GhostRound::Outcome(), "running") << "still running after " << seconds << " s";
      EXPECT_GE(drops, 3);
      EXPECT_LT(last, 24);
      if (GhostRound::Outcome() == "won") {
        // A won round on 3000 stops with ten still in, so 14 of the 24 are out; the other two
        // arenas go down to a single runner. The final count is pinned for wins only.
        EXPECT_EQ(last, level == 3000 ? 10 : 1);
      }
    }
  }
}

}  // namespace
