/*
 * Keeps the scene's clock in one process-wide state that the static functions share. BeginFrame
 * moves it on once per frame and the getters report what it left there. The fixed-step flag
 * changes what DeltaTime returns and nothing else, so the same update code can run in a frame or
 * in a physics step.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  float scale = 1.0f;
  float fixedStep = 0.02f;
  double scaledTime = 0.0;
  double realtime = 0.0;
  int64_t frame = 0;
  bool inFixed = false;
  int targetFps = -1;
};
TimeState g_time;
}  // namespace

float Time::DeltaTime() {
  return g_time.inFixed ? g_time.fixedStep : g_time.delta;
}
float Time::UnscaledDeltaTime() {
  return g_time.unscaledDelta;
}
float Time::TimeScale() {
  return g_time.scale;
}
void Time::SetTimeScale(float scale) {
  g_time.scale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() {
  return g_time.fixedStep;
}
void Time::SetFixedDeltaTime(float step) {
  g_time.fixedStep = std::max(0.0001f, step);
}
double Time::TimeSinceStart() {
  return g_time.scaledTime;
}
double Time::RealtimeSinceStartup() {
  return g_time.realtime;
}
int64_t Time::FrameCount() {
  return g_time.frame;
}
void Time::SetTimesSinceStart(double scaled, double real) {
  g_time.scaledTime = scaled;
  g_time.realtime = real;
}
bool Time::InFixedStep() {
  return g_time.inFixed;
}
int Time::TargetFrameRate() {
  return g_time.targetFps;
}
void Time::SetTargetFrameRate(int fps) {
  g_time.targetFps = fps;
}

void Time::Reset() {
  // Time scale, fixed step and target frame rate return to their defaults too, not just the
  // running times.
  g_time = TimeState{};
}

void Time::BeginFrame(float unscaledDelta) {
  float raw = std::max(0.0f, unscaledDelta);
  g_time.unscaledDelta = raw;
  // The cut comes before the scale: a 0.5 s frame at scale 0.5 gives 0.333 * 0.5 = 0.167 s, while
  // real time still gains 0.5 s.
  g_time.delta = std::min(raw, kMaximumDeltaTime) * g_time.scale;
  g_time.scaledTime += g_time.delta;
  g_time.realtime += raw;
  ++g_time.frame;
}

void Time::SetInFixedStep(bool inStep) {
  g_time.inFixed = inStep;
}

}  // namespace engine
