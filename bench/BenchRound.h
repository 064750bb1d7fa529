#pragma once
// What the benchmarks that play whole rounds headless share: the game started on a console script (fresh
// data folder, fixed frame time, fixed seed and clock), the loop that plays frames and times each one, and
// the counters every round benchmark reports.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/QuorvaleApp.h"
#include "engine/core/Log.h"

namespace benchround {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;

/// The data folders made by this process, removed when it ends.
inline struct MadeFolders {
  std::vector<std::filesystem::path> dirs;
  ~MadeFolders() {
    std::error_code ignored;
    for (const auto& d : dirs) std::filesystem::remove_all(d, ignored);
  }
} madeFolders;

/// The game started headless and run through `script` (e.g. "level 10; wait 6.5"), with warnings only in
/// the log from then on. `dataName` names its own data folder under the temporary directory, one per process
/// so that two benchmark runs side by side never meet on a folder's lock.
inline std::unique_ptr<app::QuorvaleApp> StartHeadless(const std::string& script, uint64_t seed,
                                                       const std::string& dataName, std::ostringstream& out) {
  app::AppOptions options;
  options.headless = true;
  options.fixedDt = kDt;
  options.seed = seed;
  options.clock = "2026-01-01T10:00:00+00:00";
  options.dataDir =
      (std::filesystem::temp_directory_path() / (dataName + "-" + std::to_string(::getpid()))).string();
  madeFolders.dirs.emplace_back(options.dataDir);
  options.freshData = true;
  options.exec = {script};
  auto game = std::make_unique<app::QuorvaleApp>(options, out, out);
  game->Start();
  engine::Log::SetLevel(engine::LogLevel::Warn);
  while (game->Shell().Step()) {
  }
  return game;
}

inline double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

inline double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

/// Frames played, their wall times (s) and the game time they covered.
struct Played {
  std::vector<double> frames;
  double wall = 0;
  float simulated = 0;
};

/// Plays frames of kDt while `running()` holds, at most `limit` seconds of game time; `afterFrame()` runs
/// after each frame, outside the timing.
template <class Running, class AfterFrame>
Played Play(app::QuorvaleApp& game, float limit, Running running, AfterFrame afterFrame) {
  Played p;
  while (running() && p.simulated < limit) {
    const auto t0 = Clock::now();
    game.GetScene().RunFrame(kDt);
    const double frame = Seconds(Clock::now() - t0);
    p.frames.push_back(frame);
    p.wall += frame;
    p.simulated += kDt;
    afterFrame();
  }
  return p;
}

/// sim_s, sim_per_wall, frame_median_us and frame_p95_us.
inline void Report(benchmark::State& state, const Played& p) {
  state.counters["sim_s"] = p.simulated;
  state.counters["sim_per_wall"] = p.wall > 0 ? p.simulated / p.wall : 0.0;
  state.counters["frame_median_us"] = Percentile(p.frames, 0.5) * 1e6;
  state.counters["frame_p95_us"] = Percentile(p.frames, 0.95) * 1e6;
}

}  // namespace benchround
