// A whole hive-fall round of level 2002 as the game plays it headless: 24 runners (the player on autopilot,
// 23 computer runners), three layers of crumbling tiles, the HUD, at the fixed frame time 1/60 s, seed 7,
// from "Go" until the round is decided (the player's fall or the last computer runner's), at most 600 s.
//   BM_HiveLevel2002  counters: sim_per_wall (simulated seconds per wall-clock second; aim >= 150 on one core),
//                     frame_median_us and frame_p95_us (CPU time per frame), tiles (at "Go"), still_in (computer
//                     runners left at the end), sim_s (simulated seconds)
// Run: build/release/bench/bench_hive_level2002 --benchmark_min_time=1x
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/QuorvaleApp.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/modes/BeeLevelCold.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<app::QuorvaleApp> StartAtGo(std::ostringstream& out) {
  app::AppOptions options;
  options.headless = true;
  options.fixedDt = kDt;
  options.seed = 7;
  options.dataDir = (std::filesystem::temp_directory_path() / "quorvale-bench-hive").string();
  options.freshData = true;
  // Loading screen, the 6 s drop-in of the camera and the 3 s countdown.
  options.exec = {"wait 0.2; level 2002; autoplay on; wait 12"};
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

void BM_HiveLevel2002(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    auto game = StartAtGo(out);
    const size_t tiles = game->GetScene().Root().GetComponentsInChildren<BeeLevelCold>().size();
    state.ResumeTiming();
    std::vector<double> frames;
    const auto start = Clock::now();
    float simulated = 0;
    while (GameRoot::LastOutcome() == "running" && simulated < 600.0f) {
      const auto t0 = Clock::now();
      game->GetScene().RunFrame(kDt);
      frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      simulated += kDt;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["sim_s"] = simulated;
    state.counters["sim_per_wall"] = simulated / wall;
    state.counters["frame_median_us"] = Percentile(frames, 0.5);
    state.counters["frame_p95_us"] = Percentile(frames, 0.95);
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["still_in"] = GameModel::Ins().CurrentHaveRoleCount;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HiveLevel2002)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
