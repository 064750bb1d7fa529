#pragma once
// BeeAi: a computer runner of the hive-fall rounds. Every ChangeTime (0.1-0.5 s) it probes for floor 4 m
// (then 8 m, wanting a jump) along a random axis and sign and heads for the first tile found; with none
// near it jumps on the spot when there is floor somewhere below, else heads for the hive's fallback point.
// While it falls it keeps its heading.
#include "engine/core/Math.h"
#include "game/modes/FallRoundRunner.h"

class BeeAi : public FallRoundRunner {
 public:
  /// Where a runner with no floor anywhere below heads (world; over the hive).
  static constexpr float FallbackX = -28.382f, FallbackZ = 72.044f;

  engine::Vec3 TargetPos{0.0f};

  /// The floor probe at distance `d`: four rays straight down (length 3, "Floor") from 0.5 above the
  /// runner's middle, offset along first axis x (-s, +s) then second axis x (-s, +s) times d. The first hit
  /// gives `point`.
  bool ProbeFloor(const engine::Vec3& firstAxis, const engine::Vec3& secondAxis, float s, float d,
                  engine::Vec3& point) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Think();
};
