/*
 * Drives the program one frame at a time: Step lets the console and the window decide whether a
 * frame runs, then runs the scene, presents and sleeps off the rest of the frame's time. Run
 * repeats Step until it returns false and picks the exit code. A negative quit_ means that nobody
 * has asked to quit.
 */
#include "engine/platform/AppShell.h"

#include <chrono>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

namespace {
double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

AppShell::AppShell(Scene& scene, Console& console, AppShellConfig config, std::unique_ptr<Display> display)
    : scene_(scene), console_(console), config_(config), display_(std::move(display)) {}

// A fixed frame time wins over the clock, and a headless run without one gets 1/60 s. The first
// measured frame also gets 1/60 s, as there is no earlier time to subtract.
float AppShell::NextDelta() {
  if (config_.fixedDeltaTime > 0 || config_.headless)
    return config_.fixedDeltaTime > 0 ? config_.fixedDeltaTime : 1.0f / 60.0f;
  double now = NowSeconds();
  float dt = lastSeconds_ < 0 ? 1.0f / 60.0f : static_cast<float>(now - lastSeconds_);
  lastSeconds_ = now;
  return dt;
}

bool AppShell::Step() {
  if (quit_ >= 0) return false;
  const bool runFrame = console_.BeforeFrame();
  if (console_.QuitCode()) return false;
  // BeforeFrame still returns true when the commands run out, so that a window stays open; a
  // headless run has to end here.
  if (config_.headless && console_.Exhausted()) return false;
  if (!runFrame) return false;
  if (display_) {
    if (!display_->PumpEvents()) {
      quit_ = 0;
      return false;
    }
    if (int focus = display_->TakeFocusChange(); focus != 0) {
      scene_.BroadcastApplicationFocus(focus > 0);
      scene_.BroadcastApplicationPause(focus < 0);
    }
  }
  if (beforeFrame_) beforeFrame_();
  const double frameStart = NowSeconds();
  float dt = NextDelta();
  if (frameTimeFilter_) dt = frameTimeFilter_(dt);
  scene_.RunFrame(dt);
  if (beforePresent_) beforePresent_();
  if (display_) display_->Present();
  if (afterFrame_) afterFrame_();
  if (!config_.headless) {
    int fps = Time::TargetFrameRate();
    if (fps > 0) {
      // Sleeps for what is left of the frame: at 50 fps the budget is 20 ms, so 12 ms of work
      // leaves 8 ms. Console commands and window events ran before frameStart and are not counted.
      double budget = 1.0 / fps - (NowSeconds() - frameStart);
      if (budget > 0) std::this_thread::sleep_for(std::chrono::duration<double>(budget));
    }
  }
  return quit_ < 0;
}

int AppShell::Run() {
  while (Step()) {
  }
  // The console's exit code takes precedence over one from RequestQuit or a closed window.
  if (console_.QuitCode()) return *console_.QuitCode();
  return quit_ >= 0 ? quit_ : 0;
}

}  // namespace engine
