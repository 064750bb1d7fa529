// A whole hive-fall round of level 2002 as the game plays it headless: 24 runners (the player on autopilot,
// 23 computer runners), three layers of crumbling tiles, the HUD, at the fixed frame time 1/60 s, seed 7,
// from "Go" until the round is decided (the player's fall or the last computer runner's), at most 600 s.
//   BM_HiveLevel2002  counters: sim_per_wall (simulated seconds per wall-clock second; aim >= 150 on one
//   core),
//                     frame_median_us and frame_p95_us (CPU time per frame), tiles (at "Go"), still_in
//                     (computer runners left at the end), sim_s (simulated seconds)
// Run: build/release/bench/bench_hive_level2002   (one round)
#include <benchmark/benchmark.h>

#include <sstream>

#include "BenchRound.h"
#include "engine/core/Scene.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/modes/BeeLevelCold.h"

namespace {

void BM_HiveLevel2002(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    // Loading screen, the 6 s drop-in of the camera and the 3 s countdown.
    auto game = benchround::StartHeadless("wait 0.2; level 2002; autoplay on; wait 12", 7,
                                          "quorvale-bench-hive", out);
    const size_t tiles = game->GetScene().Root().GetComponentsInChildren<BeeLevelCold>().size();
    state.ResumeTiming();
    const benchround::Played played = benchround::Play(
        *game, 600.0f, [] { return GameRoot::LastOutcome() == "running"; }, [] {});
    benchround::Report(state, played);
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["still_in"] = GameModel::Ins().CurrentHaveRoleCount;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HiveLevel2002)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
