#pragma once
// BestTimeRecorder: samples the player's runner into a BestTimeRun while a race runs. It watches the
// visible model (its feet position and heading) and the model's animator state, from Begin() (the start
// signal, sample 0) every IntervalMs of scaled time; samples fall between frames, so each is interpolated
// between the poses of the frames around it, and the run is the same at 30 and 60 frames a second. It
// reads the runner only: nothing in the race changes by being recorded.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/replay/BestTimeRun.h"

namespace engine {
class Animator;
}

class BestTimeRecorder : public engine::Behaviour {
 public:
  /// Watches `model` (the runner's visible model) posed by `animator` (may be null: state 0).
  void Watch(engine::Node* model, engine::Animator* animator);
  /// Starts the run at this frame's pose; the run's look and level are filled in by the caller.
  void Begin(BestTimeRun header);
  /// Ends the run after `timeMs` (the finish): one last sample with the pose now. Returns the run.
  BestTimeRun Finish(int timeMs);
  bool Recording() const { return recording_; }
  const BestTimeRun& Run() const { return run_; }

  /// The heading in degrees of a rotation, about +y (0 faces +z).
  static float Yaw(const engine::Quat& q);

 protected:
  void LateUpdate() override;

 private:
  BestTimeSample Now() const;

  engine::Handle<engine::Node> model_;
  engine::Handle<engine::Animator> animator_;
  BestTimeRun run_;
  bool recording_ = false;
  bool first_ = false;
  float seconds_ = 0;
  BestTimeSample last_;  // the pose of the last frame, at seconds_
};
