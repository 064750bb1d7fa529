// A whole ghost-chase round of level 3002 as the game plays it headless: the player's runner on autopilot,
// 23 computer runners and the ghosts (one more after every third catch of each) on navigation agents over
// the arena's mesh, physics, HUD, at the fixed frame time 1/60 s, seed 1, from "Go" until the round ends
// (or 600 s of round time).
//   BM_GhostRound3002   counters: sim_per_wall (simulated seconds per wall-clock second; aim >= 150 on one
//                       core), frame_median_us and frame_p95_us (CPU time per frame), sim_s (simulated
//                       seconds), agents (navigation agents at "Go"), ghosts_max (ghosts out at once, most)
// Run: build/release/bench/bench_modes_ghost_round   (one round; QV_BENCH_IDLE=1: the player stands)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "BenchRound.h"
#include "engine/navigation/NavMesh.h"
#include "game/modes/GhostRound.h"
#include "game/modes/GhostsAi.h"
#include "game/runner/GameRoleContorll.h"

namespace {

void BM_GhostRound3002(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    // The opening camera move and the countdown take 13 s; "Go" comes before 14.
    auto game = benchround::StartHeadless(
        std::getenv("QV_BENCH_IDLE") ? "level 3002; wait 14" : "level 3002; autoplay on; wait 14", 1,
        "quorvale-bench-ghost", out);
    const auto* mesh = game->GetScene().GetSystem<engine::NavMesh>();
    state.counters["agents"] = mesh ? static_cast<double>(mesh->Agents().size()) : 0.0;
    state.ResumeTiming();
    size_t ghostsMax = 0;
    const benchround::Played played = benchround::Play(
        *game, 600.0f, [] { return GhostRound::Outcome() == "running"; },
        [&] {
          size_t hunting = 0;
          for (GhostsAi* g : GhostsAi::All()) hunting += g->Enabled() && g->GetNode()->ActiveInHierarchy();
          ghostsMax = std::max(ghostsMax, hunting);
        });
    benchround::Report(state, played);
    state.counters["ghosts_max"] = static_cast<double>(ghostsMax);
    state.PauseTiming();
    game.reset();
    GameRoleContorll::SetAutoplay(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GhostRound3002)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
