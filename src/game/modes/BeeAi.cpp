/*
 * Steers a computer runner by picking a new target at intervals and applying the resulting heading
 * every frame. Think turns floor probes into a target and stores the heading in _h and _v, which
 * persist until the next decision; Update then steers, animates, jumps and watches for a fall, in
 * that order.
 */
#include "game/modes/BeeAi.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/match/GameModel.h"
#include "game/runner/GameRoleAnimation.h"

using engine::Vec3;

void BeeAi::Awake() {
  FallRoundRunner::Awake();
  ChangeTime = engine::Random::Range(0.1f, 0.5f);
  _defaultSpeed = Speed;
  Type = engine::Random::Range(0, 4);
  CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::SpecialRandom);
}

// With s = -1, d = 4 and first axis (-1, 0, 0), the rays start at x -4, then x +4, then along the
// second axis at +4 and -4. Starting 0.5 above the middle, each reaches 2.5 below it.
bool BeeAi::ProbeFloor(const Vec3& firstAxis, const Vec3& secondAxis, float s, float d, Vec3& point) const {
  const Vec3 from = Centre() + Vec3(0, 0.5f, 0);
  const Vec3 offsets[4] = {firstAxis * (-s) * d, firstAxis * s * d, secondAxis * (-s) * d,
                           secondAxis * s * d};
  for (const Vec3& o : offsets)
    if (Ray(from + o, Vec3(0, -1, 0), 3.0f, floorMask_, point)) return true;
  return false;
}

void BeeAi::Think() {
  // _h and _v are left alone here, which is what keeps the heading during a fall.
  if (_falling) {
    TargetPos = Vec3(0.0f);
    return;
  }
  const bool xFirst = engine::Random::Range(0, 2) == 0;
  const Vec3 first = xFirst ? Vec3(-1, 0, 0) : Vec3(0, 0, 1);
  const Vec3 second = xFirst ? Vec3(0, 0, 1) : Vec3(-1, 0, 0);
  // Both signs and both axes get probed either way; the random picks only change which tile is
  // found first, so runners do not all favour one direction.
  const float s = engine::Random::Range(0, 10) < 5 ? -1.0f : 1.0f;
  Vec3 target(0.0f);
  bool found = ProbeFloor(first, second, s, 4.0f, target);
  if (!found) {
    // Set before the longer probe, so the jump is wanted even if that one finds nothing either.
    _wantJump = true;
    found = ProbeFloor(first, second, s, 8.0f, target);
  }
  if (!found) {
    const Vec3 c = Centre();
    // Checks from 1 above the middle to 40 below it; floor there makes the runner's own position
    // the target, so it does not leave for the fallback point.
    if (Segment(c + Vec3(0, 1, 0), c - Vec3(0, 40, 0), floorMask_))
      target = GetTransform().Position();
    else
      target = Vec3(FallbackX, 0, FallbackZ);
  }
  target.y = 0;
  TargetPos = target;
  const engine::Vec2 go = Towards(target);
  _h = go.x;
  _v = go.y;
}

void BeeAi::Update() {
  if (!GameModel::Ins().AiRoleControl || !CanControl) return;
  const float dt = engine::Time::DeltaTime();
  // The frame that thinks does not subtract dt: with ChangeTime 0.3 and frames of 0.125 s the
  // timer runs 0.3, 0.175, 0.05, -0.075, so every fourth frame decides.
  if (_changeTime2 <= 0) {
    _changeTime2 = ChangeTime;
    Think();
  } else {
    _changeTime2 -= dt;
  }
  Steer(dt, false);
  if (auto* anim = _roleAnimation.Get()) anim->SetSpeed(std::abs(_h) + std::abs(_v));
  JumpStep();
  FallingWatch(dt, false);
}
