#pragma once
// ReplayStartHook: runs one piece of work inside the next frame's input phase, after the UI has handled
// its clicks. A round asked for by a click ("next", "again", a card) starts there, inside a frame; playback
// starts it at the same point, so every timer, sequence and frame count the start sets up lines up with
// the recording (started before the frame, a one-frame wait would end a frame early).
#include <functional>

#include "engine/core/EngineSystem.h"

class ReplayStartHook : public engine::EngineSystem {
 public:
  /// Replaces any work not yet run.
  void RunInNextInput(std::function<void()> work) { work_ = std::move(work); }
  bool Pending() const { return static_cast<bool>(work_); }
  void Cancel() { work_ = nullptr; }

  void OnInput(engine::Scene&) override;
  // After the event system (-1000) and the pad's focus navigation (-900), which deliver the clicks.
  int Order() const override { return -800; }

 private:
  std::function<void()> work_;
};
