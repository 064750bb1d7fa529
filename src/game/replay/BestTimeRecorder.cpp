#include "game/replay/BestTimeRecorder.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void BestTimeRecorder::Watch(engine::Node* model, engine::Animator* animator) {
  model_ = model;
  animator_ = animator;
}

float BestTimeRecorder::Yaw(const engine::Quat& q) {
  const engine::Vec3 f = q * engine::Vec3(0, 0, 1);
  if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) return 0.0f;  // facing straight up or down
  return std::atan2(f.x, f.z) * engine::kRad2Deg;
}

BestTimeSample BestTimeRecorder::Now() const {
  BestTimeSample s;
  if (const engine::Node* m = model_.Get()) {
    s.position = m->GetTransform().Position();
    s.yawDegrees = Yaw(m->GetTransform().Rotation());
  }
  if (const engine::Animator* a = animator_.Get()) {
    const int i = a->Controller().FindState(a->CurrentState().name);
    s.state = i >= 0 && i < BestTimeRun::States ? i : 0;
  }
  return s;
}

void BestTimeRecorder::Begin(BestTimeRun header) {
  run_ = std::move(header);
  run_.samples.clear();
  // Two minutes' worth at once: a race frame allocates nothing for its sample.
  run_.samples.reserve(static_cast<size_t>(120 * 1000 / std::max(1, run_.intervalMs)));
  recording_ = true;
  first_ = true;
  seconds_ = 0;
}

void BestTimeRecorder::LateUpdate() {
  if (!recording_) return;
  const BestTimeSample now = Now();
  if (first_) {
    // The start signal came this frame: the pose at it is sample 0.
    first_ = false;
    run_.samples.push_back(now);
    last_ = now;
    return;
  }
  const float step = static_cast<float>(run_.intervalMs) / 1000.0f;
  const float before = seconds_;
  seconds_ += engine::Time::DeltaTime();
  const float span = seconds_ - before;
  if (span > 0) {
    // Every sample time this frame passed, between the last frame's pose and this one's.
    for (float t = static_cast<float>(run_.samples.size()) * step; t <= seconds_ + 1e-5f;
         t = static_cast<float>(run_.samples.size()) * step) {
      BestTimeSample s = BestTimeRun::Between(last_, now, std::clamp((t - before) / span, 0.0f, 1.0f));
      s.state = now.state;
      run_.samples.push_back(s);
    }
  }
  last_ = now;
  if (seconds_ > static_cast<float>(BestTimeRun::MaxSeconds)) recording_ = false;  // no race lasts this long
}

BestTimeRun BestTimeRecorder::Finish(int timeMs) {
  if (recording_ && !first_) run_.samples.push_back(Now());
  recording_ = false;
  run_.timeMs = timeMs;
  return run_;
}
