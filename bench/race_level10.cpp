// A whole race of level 10 as the game plays it headless: 18 runners (the player standing at the start, 17
// computer runners), the level's obstacles and physics, the HUD, at the fixed frame time 1/60 s, seed 7,
// from "Go" until the tenth computer runner qualifies (or 420 s of round time).
//   BM_RaceLevel10         counters: sim_per_wall (simulated seconds per wall-clock second; aim >= 150 on
//                          one core), frame_median_us and frame_p95_us (CPU time per frame; aim: median
//                          under 300 us), qualified (computer runners through), sim_s (simulated seconds)
//   BM_RaceLevel10Physics  the physics world of the same level and runners stepped bare, without any
//                          game code (sim_per_wall bounds what the whole game can reach)
// Run: build/release/bench/bench_race_level10 --benchmark_min_time=1x (one race per benchmark is enough).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include "app/QuorvaleApp.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

/// The game started headless on level 10, standing at "Go" (the countdown has run).
std::unique_ptr<app::QuorvaleApp> StartAtGo(std::ostringstream& out) {
  app::AppOptions options;
  options.headless = true;
  options.fixedDt = kDt;
  options.seed = 7;
  options.dataDir = (std::filesystem::temp_directory_path() / "quorvale-bench-race").string();
  options.freshData = true;
  options.exec = {"wait 0.2; level 10; wait 6.5"};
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

void BM_RaceLevel10(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    auto game = StartAtGo(out);
    state.ResumeTiming();
    std::vector<double> frames;
    const auto start = Clock::now();
    float simulated = 0;
    while (GameRoot::LastOutcome() == "running" && simulated < 420.0f) {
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
    state.counters["qualified"] = GameModel::Ins().CurrentWinCount;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RaceLevel10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RaceLevel10Physics(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::ostringstream out;
    auto game = StartAtGo(out);
    // Let the field spread over the course for a while, then step its physics alone.
    for (int i = 0; i < 600; ++i) game->GetScene().RunFrame(kDt);
    auto* world = game->GetScene().GetSystem<engine::PhysicsWorld>();
    state.ResumeTiming();
    const float step = 0.02f;
    const int steps = 3000;
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i) world->Step(step);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["sim_per_wall"] = steps * step / wall;
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RaceLevel10Physics)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
