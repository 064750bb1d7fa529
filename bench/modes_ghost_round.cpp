// A whole ghost-chase round of level 3002 as the game plays it headless: the player's runner on autopilot,
// 23 computer runners and the ghosts (one more after every third catch of each) on navigation agents over
// the arena's mesh, physics, HUD, at the fixed frame time 1/60 s, seed 1, from "Go" until the round ends
// (or 600 s of round time).
//   BM_GhostRound3002   counters: sim_per_wall (simulated seconds per wall-clock second; aim >= 150 on one
//                       core), frame_median_us and frame_p95_us (CPU time per frame), sim_s (simulated
//                       seconds), agents (navigation agents at "Go"), ghosts_max (ghosts out at once, most)
// Run: build/release/bench/bench_modes_ghost_round --benchmark_min_time=1x
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/QuorvaleApp.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "game/modes/GhostRound.h"
#include "game/modes/GhostsAi.h"
#include "game/runner/GameRoleContorll.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<app::QuorvaleApp> StartAtGo(std::ostringstream& out) {
  app::AppOptions options;
  options.headless = true;
  options.fixedDt = kDt;
  options.seed = 1;
  options.dataDir = (std::filesystem::temp_directory_path() / "quorvale-bench-ghost").string();
  options.freshData = true;
  // The opening camera move and the countdown take 13 s; "Go" comes before 14.
  options.exec = {std::getenv("QV_BENCH_IDLE") ? "level 3002; wait 14" : "level 3002; autoplay on; wait 14"};
  auto game = std::make_unique<app::QuorvaleApp>(options, out, out);
  game->Start();
  engine::Log::SetLevel(engine::LogLevel::Warn);
  while (game->Shell().Step()) {
  }
  return game;
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void BM_GhostRound3002(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    auto game = StartAtGo(out);
    const auto* mesh = game->GetScene().GetSystem<engine::NavMesh>();
    state.counters["agents"] = mesh ? static_cast<double>(mesh->Agents().size()) : 0.0;
    state.ResumeTiming();
    std::vector<double> frames;
    size_t ghostsMax = 0;
    const auto start = Clock::now();
    float simulated = 0;
    while (GhostRound::Outcome() == "running" && simulated < 600.0f) {
      const auto t0 = Clock::now();
      game->GetScene().RunFrame(kDt);
      frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      simulated += kDt;
      size_t out_ = 0;
      for (GhostsAi* g : GhostsAi::All()) out_ += g->Enabled() && g->GetNode()->ActiveInHierarchy();
      ghostsMax = std::max(ghostsMax, out_);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["sim_s"] = simulated;
    state.counters["sim_per_wall"] = simulated / wall;
    state.counters["frame_median_us"] = Percentile(frames, 0.5);
    state.counters["frame_p95_us"] = Percentile(frames, 0.95);
    state.counters["ghosts_max"] = static_cast<double>(ghostsMax);
    state.PauseTiming();
    game.reset();
    GameRoleContorll::SetAutoplay(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GhostRound3002)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
