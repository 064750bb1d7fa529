#pragma once
// Time: the frame clock of the running scene. Scaled time stops at time scale 0 (physics, scaled waits and
// tweens on scaled time stop with it); unscaled time always runs. All values in seconds.
// Written by Scene::RunFrame only; read anywhere.
#include <cstdint>

namespace engine {

class Time {
 public:
  /// Scaled frame time; inside a physics step it is the fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  /// Negative values are treated as 0.
  static void SetTimeScale(float scale);
  /// Physics step length (0.02 s by default).
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float step);
  /// Scaled seconds since the scene started.
  static double TimeSinceStart();
  /// Unscaled seconds since the scene started (frame-based: deterministic with a fixed frame time).
  static double RealtimeSinceStartup();
  /// Puts both running times where they were (replays: waits are due at start + seconds, and a sum's
  /// rounding depends on where it starts).
  static void SetTimesSinceStart(double scaled, double real);
  static int64_t FrameCount();
  static bool InFixedStep();
  /// Requested frames per second (-1: platform default). The app shell honours it.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// The longest scaled frame time that is simulated; longer frames are cut (no spiral of death).
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Driven by the scene.
  static void Reset();
  static void BeginFrame(float unscaledDelta);
  static void SetInFixedStep(bool inStep);
};

}  // namespace engine
