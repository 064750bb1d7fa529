#pragma once
// AppShell: the main loop, the same for the window and for headless runs:
//   console commands due before the frame → window events → Scene::RunFrame (the frame order, see
//   Scene.h) → screenshots → present → frame cap.
// Headless, time advances only by the fixed frame time and only while the console asks for frames, so a
// seeded script reproduces exactly; the loop ends when the console quits or runs out of commands.
#include <functional>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/platform/Console.h"
#include "engine/platform/Display.h"

namespace engine {

struct AppShellConfig {
  bool headless = true;
  /// Seconds per frame; 0 means measured real time (windowed only).
  float fixedDeltaTime = 1.0f / 60.0f;
};

class AppShell {
 public:
  AppShell(Scene& scene, Console& console, AppShellConfig config, std::unique_ptr<Display> display = nullptr);

  /// Runs frames until the console quits, the window closes or RequestQuit is called. Returns the exit code.
  int Run();
  void RequestQuit(int exitCode) { quit_ = exitCode; }
  /// Runs one frame of the loop (console, events, scene, present). False when the loop should end.
  bool Step();
  Display* GetDisplay() const { return display_.get(); }
  const AppShellConfig& Config() const { return config_; }
  /// Called after the window events, before the scene's frame (resizes).
  void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }
  /// Called after the scene's frame, before the display presents it (screenshots read the drawn frame).
  void SetBeforePresent(std::function<void()> fn) { beforePresent_ = std::move(fn); }
  /// Turns each frame's seconds into the ones the frame runs with (a replay's recorded frame times).
  void SetFrameTimeFilter(std::function<float(float)> fn) { frameTimeFilter_ = std::move(fn); }
  /// Called after every frame (wall-clock advance in headless runs).
  void SetAfterFrame(std::function<void()> fn) { afterFrame_ = std::move(fn); }

 private:
  float NextDelta();

  Scene& scene_;
  Console& console_;
  AppShellConfig config_;
  std::unique_ptr<Display> display_;
  std::function<void()> beforeFrame_;
  std::function<void()> beforePresent_;
  std::function<void()> afterFrame_;
  std::function<float(float)> frameTimeFilter_;
  int quit_ = -1;
  double lastSeconds_ = -1.0;
};

}  // namespace engine
