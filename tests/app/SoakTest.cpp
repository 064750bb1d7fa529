// Fifty rounds raced to the end in one process: the memory the process holds and the processor time a round
// costs stay flat once the first rounds have filled the caches. A leak of a few kilobytes a round, or work
// that grows with the rounds played (listeners, tweens, nodes that are never freed), shows here.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double CpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Soak : public GameSession {
 protected:
  Soak() : GameSession("soak", 7) {}
};

TEST_F(Soak, FiftyRoundsKeepMemoryAndRoundCostFlat) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own bookkeeping grows with every allocation; the optimised build measures";
#endif
  constexpr int kRounds = 50, kWarmUp = 5;
  Console("profile; level 1; autoplay on; wait 200", 2);
  ASSERT_EQ(GameRoot::LastOutcome(), "win");
  std::vector<long> memory;
  std::vector<double> cost;
  for (int round = 0; round < kRounds; ++round) {
    const double start = CpuSeconds();
    // As a player: decline the doubled reward, "Play again", race; the clock brings the strength back.
    // A won round first offers the doubled reward (declined with the back action), then a level gained
    // shows its window (closed the same way); a lost round offers neither.
    std::string again = "click GameResultWindow/back/fail/right/line/again";
    if (GameRoot::LastOutcome() == "win") {
      Console("back", 10);
      if (game->UiRoot() && game->UiRoot()->Find("LevelUPwindow")) Console("back", 10);
      again = "click GameResultWindow/back/win/1/right/line/again";
    }
    const int64_t previousStart = GameModel::Ins().EveryGameStartTime.unixMillis;
    Console("clock advance 600; " + again + "; frames 5", 2);
    // A round start may offer a look to try first: declined, the round starts in the player's own look.
    if (game->UiRoot() && game->UiRoot()->Find("TryUseWindow"))
      Console("click TryUseWindow/mask/PopUp/close; frames 5", 2);
    Console("autoplay on; wait 200", 2);
    ASSERT_FALSE(game->GetConsole().QuitCode()) << "round " << round << ":\n" << err.str();
    ASSERT_NE(GameModel::Ins().EveryGameStartTime.unixMillis, previousStart)
        << "round " << round << " never started after \"" << again << "\"; the outcome is "
        << GameRoot::LastOutcome();
    cost.push_back(CpuSeconds() - start);
    memory.push_back(ResidentKiB());
    // Outrun now and then by the computer runners: a lost round is a finished round too.
    ASSERT_TRUE(GameRoot::LastOutcome() == "win" || GameRoot::LastOutcome() == "fail")
        << "round " << round << ": " << GameRoot::LastOutcome();
  }
  const long settled = memory[kWarmUp - 1];
  const long peakAfter = *std::max_element(memory.begin() + kWarmUp, memory.end());
  std::printf("soak: resident %ld KiB after round %d, %ld KiB at most after it, %ld KiB after round %d\n",
              settled, kWarmUp, peakAfter, memory.back(), kRounds);
  EXPECT_LE(peakAfter, settled + settled / 25)
      << "memory grew by more than 4 % over " << kRounds - kWarmUp << " rounds";

  // Medians of ten rounds: one round slowed by a busy machine does not move them.
  const auto median = [&](int from, int to) {
    std::vector<double> v(cost.begin() + from, cost.begin() + to);
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  const double early = median(kWarmUp, kWarmUp + 10), late = median(kRounds - 10, kRounds);
  std::printf("soak: %.1f ms of processor time a round (median) in rounds %d-%d, %.1f ms in rounds %d-%d\n",
              early * 1e3, kWarmUp + 1, kWarmUp + 10, late * 1e3, kRounds - 9, kRounds);
  EXPECT_LE(late, early * 1.5) << "a round costs more the more rounds were played";
}

}  // namespace
