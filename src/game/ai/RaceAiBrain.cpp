#include "game/ai/RaceAiBrain.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/RaceAiLayers.h"
#include "game/match/GameAiModel.h"
#include "game/runner/RaceCoursePath.h"

using engine::Node;
using engine::RaycastHit;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr Vec3 kAhead(0, 0, -1);
constexpr Vec3 kDown(0, -1, 0);
constexpr Vec3 kTowardsMinusX(-1, 0, 0);
constexpr Vec3 kTowardsPlusX(1, 0, 0);
// The probes start half a metre above the body's middle.
constexpr Vec3 kProbeLift(0, 0.5f, 0);
constexpr float kIntoFace = 0.1f;
// How far ahead a runner looks for a moving obstacle to jump: a running jump clears a bar of 1.6 m when it
// starts between about 3.4 and 8.8 m before its middle.
constexpr float kGearJumpLook = 4.0f;
// Nearer than this (to the obstacle's face) the jump would come down on it: step back for a moment first.
constexpr float kGearTooClose = 2.7f;
constexpr float kGearBackOffSeconds = 0.35f;
// On a course path: a runner on the move that has not got a metre away from one spot for this long is
// pinned (against the post between two doors, in a crowd at a turnstile): it steps aside and back.
constexpr float kPinnedSeconds = 2.0f;
constexpr float kPinnedRadius = 1.0f;
constexpr float kSidestepSeconds = 0.6f;

bool Known(const Node* group) {
  if (!group) return false;
  const auto& doors = GameAiModel::Ins().Doors;
  return std::find(doors.begin(), doors.end(), group->InstanceId()) != doors.end();
}

/// Plank tilt: the node's local z rotation in degrees, 0..360.
float PlankAngle(const Node& n) {
  return n.GetTransform().LocalEulerAngles().z;
}

}  // namespace

const Node* RaceAiBrain::DoorGroup(const Node& piece) {
  return piece.Parent() ? piece.Parent()->Parent() : nullptr;
}

bool RaceAiBrain::IsDoorPiece(const Node& n) {
  return n.Name() == "对象001" || n.Name() == "对象003";
}

void RaceAiBrain::DrawTimes() {
  ChangeTime = engine::Random::Range(AiThinkMin, AiThinkMax);
  _changeTime2 = ChangeTime;
  JumpTime = engine::Random::Range(1.0f, 2.0f);
}

RaceAiBrain::Steer RaceAiBrain::Tick(engine::PhysicsWorld* world, const RaceAiView& runner, const Node* goal,
                                     float dt, const Steer& previous) {
  UseCourse(runner.self ? RaceCoursePath::In(runner.self->GetScene()) : course_, runner);
  _changeTime2 -= dt;
  if (_changeTime2 <= 0) {
    if (world) Think(*world, runner);
    // The next think is due ChangeTime after this one was due, not after the frame that ran it.
    _changeTime2 = std::max(_changeTime2 + ChangeTime, 0.0f);
  }
  if (course_) Unpin(runner, dt);
  Steer s = Execute(runner, goal, dt, previous);
  // The goal heading's random jump is skipped where it would come down in a hole (a jump started a few
  // metres before a gap's edge falls short of the far side); the course's volumes ask for the jump there.
  if (randomJump_ && s.wantJump && world && runner.jumpReach > 0 && !LandsOnSomething(*world, runner, s))
    s.wantJump = false;
  const Vec2 drift = LocalDrift(runner);
  if (Assist && drift.x != 0 && CurrentBehaviour->BehaviourEnum == AiBehaviourEnum::Default) {
    // A sideways conveyor: the player's runner has no log volumes to lean for it, so it leans against the
    // drift itself (h > 0 moves towards -x, against a drift towards +x).
    if (!course_) {
      s.h = std::clamp(s.h + drift.x / std::max(runner.speed, 1e-6f), -1.0f, 1.0f);
    } else {
      const Steer local = ToLocal(s);
      s = ToWorld(std::clamp(local.h + drift.x / std::max(runner.speed, 1e-6f), -1.0f, 1.0f), local.v,
                  s.wantJump);
    }
  }
  if (Assist && world && (s.h != 0 || s.v != 0) &&
      (!FloorAhead(*world, runner) || LowObstacleAhead(*world, runner, s)))
    s.wantJump = true;
  // The autopilot jumps what it meets (above); a computer runner has to be told how.
  if (!Assist) MeetMovingObstacle(world, runner, dt, s);
  return s;
}

RaceAiBrain::Steer RaceAiBrain::Execute(const RaceAiView& runner, const Node* goal, float dt,
                                        const Steer& previous) {
  Steer s;
  randomJump_ = false;
  AiBehaviour& b = *CurrentBehaviour;
  if (b.BehaviourEnum != AiBehaviourEnum::Default) {
    if (b.BehaviourEnum == AiBehaviourEnum::Move || b.BehaviourEnum == AiBehaviourEnum::MoveAndJump) {
      const Vec2 in = b.Input();
      s = ToWorld(in.x, in.y, false);
    }
    s.wantJump = b.BehaviourEnum == AiBehaviourEnum::Jump;
    // "Jumps in each frame with probability 1/2" is a rate: one half per 1/60 s.
    if (b.BehaviourEnum == AiBehaviourEnum::MoveAndJump)
      s.wantJump = engine::Random::Range(0.0f, 1.0f) < PerSixtieth(0.5f, dt);
    if (b.DoOnce) b.BehaviourEnum = AiBehaviourEnum::Default;
    return s;
  }
  if (course_) {
    // Along the course at the runner's own distance from its centre line, as the goal heading keeps the
    // runner's lane on a straight strip.
    const Vec3 d = Guide.Target(*course_, runner.position, kLookAhead) - runner.position;
    const float across = glm::dot(d, Guide.Side());
    const float along = glm::dot(d, Guide.Forward());
    const float length = std::sqrt(across * across + along * along);
    s = ToWorld(length > 0 ? -(across / length) : 0.0f, 1.0f, false);
  } else if (!goal) {
    s.h = previous.h;
    s.v = previous.v;
    return s;
  } else {
    const Vec3 d = goal->GetTransform().Position() - runner.position;
    const float length = glm::length(d);
    s.h = length > 0 ? -(d.x / length) : 0.0f;
    s.v = d.z != 0 ? 1.0f : 0.0f;
  }
  _jumpTime -= dt;
  if (_jumpTime <= 0) {
    _jumpTime = std::max(_jumpTime + JumpTime, 0.0f);
    // The draw happens with the assist too, so that both modes consume the random stream alike.
    s.wantJump = engine::Random::Range(0, 3) == 0 && !Assist;
    randomJump_ = s.wantJump;
  }
  return s;
}

float RaceAiBrain::PerSixtieth(float chance, float dt) {
  if (dt <= 0) return 0.0f;
  return 1.0f - std::pow(1.0f - std::clamp(chance, 0.0f, 1.0f), dt * 60.0f);
}

void RaceAiBrain::Unpin(const RaceAiView& runner, float dt) {
  if (sidestep_ > 0) {
    // Held through the think steps that fall within it (each resets the kind to Default).
    sidestep_ -= dt;
    AiBehaviour& b = *CurrentBehaviour;
    if (sidestep_ <= 0) {
      // Over: heading on at once, unless a volume has handed out something else meanwhile.
      if (b.BehaviourEnum == AiBehaviourEnum::Move && b.MoveDirection == sidestepDir_)
        b.BehaviourEnum = AiBehaviourEnum::Default;
      pinAnchor_ = runner.position;
    } else if (b.BehaviourEnum == AiBehaviourEnum::Default) {
      b.BehaviourEnum = AiBehaviourEnum::Move;
      b.MoveDirection = sidestepDir_;
      b.DoOnce = false;
    }
    return;
  }
  // Standing still on purpose (waiting for a plank, jumping on the spot) is not being pinned; walking into a
  // wall that a door choice or a volume aims at is.
  const Vec3 moved = runner.position - pinAnchor_;
  const AiBehaviourEnum kind = CurrentBehaviour->BehaviourEnum;
  if (kind == AiBehaviourEnum::Idle || kind == AiBehaviourEnum::Jump ||
      glm::dot(moved, moved) > kPinnedRadius * kPinnedRadius) {
    pinAnchor_ = runner.position;
    pinned_ = 0;
    return;
  }
  pinned_ += dt;
  if (pinned_ < kPinnedSeconds) return;
  pinned_ = 0;
  sidestep_ = kSidestepSeconds;
  sidestepDir_ = Vec3(engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f, 0, -0.4f);
  AiBehaviour::Hand(CurrentBehaviour, AiBehaviourEnum::Move, sidestepDir_);
}

void RaceAiBrain::UseCourse(const RaceCoursePath* path, const RaceAiView& runner) {
  if (path != course_) Guide.Reset();
  course_ = path;
  if (!course_) return;
  Guide.RiskyChance = Assist ? 0.0f : RiskyChanceFor(runner.speed);
  if (!Guide.Follow(*course_, runner.position)) course_ = nullptr;
}

float RaceAiBrain::RiskyChanceFor(float speed) {
  // About even at the usual rival pace (10 m/s); slow rivals mostly go round, fast ones mostly dare.
  return std::clamp(0.5f + (speed - 10.0f) * 0.15f, 0.2f, 0.8f);
}

Vec3 RaceAiBrain::Ahead() const {
  return course_ ? Guide.Forward() : kAhead;
}
Vec3 RaceAiBrain::TowardsMinusX() const {
  return course_ ? -Guide.Side() : kTowardsMinusX;
}
Vec3 RaceAiBrain::TowardsPlusX() const {
  return course_ ? Guide.Side() : kTowardsPlusX;
}

RaceAiBrain::Steer RaceAiBrain::ToWorld(float h, float v, bool jump) const {
  if (!course_) return Steer{h, v, jump};
  const Vec3 move = Guide.Side() * -h + Guide.Forward() * v;
  return Steer{-move.x, -move.z, jump};
}

RaceAiBrain::Steer RaceAiBrain::ToLocal(const Steer& s) const {
  if (!course_) return s;
  const Vec3 move(-s.h, 0, -s.v);
  return Steer{-glm::dot(move, Guide.Side()), glm::dot(move, Guide.Forward()), s.wantJump};
}

float RaceAiBrain::ForwardOf(const Steer& s) const {
  return ToLocal(s).v;
}

Vec2 RaceAiBrain::LocalDrift(const RaceAiView& runner) const {
  if (!course_) return runner.addSpeed;
  const Vec3 w(runner.addSpeed.x, 0, -runner.addSpeed.y);
  return Vec2(glm::dot(w, Guide.Side()), glm::dot(w, Guide.Forward()));
}

float RaceAiBrain::Across(const Vec3& from, const Vec3& to) const {
  return course_ ? glm::dot(to - from, Guide.Side()) : to.x - from.x;
}

float RaceAiBrain::AlongCourse(const Vec3& from, const Vec3& to) const {
  return course_ ? glm::dot(to - from, Guide.Forward()) : -(to.z - from.z);
}

void RaceAiBrain::Choose(AiBehaviourEnum kind, float x, float z) {
  AiBehaviour& b = *CurrentBehaviour;
  b.BehaviourEnum = kind;
  b.MoveDirection = Vec3(x * static_cast<float>(Type), 0, z);
  b.DoOnce = false;
}

void RaceAiBrain::Think(engine::PhysicsWorld& world, const RaceAiView& runner) {
  CurrentBehaviour->BehaviourEnum = AiBehaviourEnum::Default;
  ProbeStandingOn(world, runner);
  ProbeDoor(world, runner);
  // With the assist on, a gap ahead is jumped (see Tick) rather than walked round.
  if (!ProbeFalseWall(world, runner) && !Assist && runner.grounded) ProbeGap(world, runner);
}

bool RaceAiBrain::LowObstacleAhead(engine::PhysicsWorld& world, const RaceAiView& runner,
                                   const Steer& s) const {
  // At knee height, 1.2 m along the way the runner goes (it moves by (-h, 0, -v)); other runners count too.
  const Vec3 way = glm::normalize(Vec3(-s.h, 0, -s.v));
  const RaceAiLayers& L = RaceAiLayers::Get();
  RaycastHit hit;
  if (RaceAiLayers::Cast(world, runner.self, runner.position - Vec3(0, 0.5f, 0), way, 1.2f, L.blocking, hit,
                         engine::QueryTriggerInteraction::Ignore))
    return true;
  // A moving obstacle at waist height (a rolling bar that a knee-high look passes under): it is cleared
  // only by a jump that starts a few metres out, so it is looked for further ahead.
  return RaceAiLayers::Cast(world, runner.self, runner.position, way, kGearJumpLook, L.gear | L.ballGear, hit,
                            engine::QueryTriggerInteraction::Ignore);
}

void RaceAiBrain::MeetMovingObstacle(engine::PhysicsWorld* world, const RaceAiView& runner, float dt,
                                     Steer& s) {
  // A moving obstacle at waist height straight ahead (a rolling bar): a running jump clears it only when it
  // starts a few metres out. Standing at it, a runner can only jump into it, be knocked back and walk up to
  // it again: one that finds itself too close steps back first, then takes the jump from far enough out.
  if (backOff_ > 0) {
    backOff_ -= dt;
    s = ToWorld(0, -1, false);
    return;
  }
  if (!world || !runner.grounded || ForwardOf(s) <= 0) return;
  RaycastHit hit;
  if (!RaceAiLayers::Cast(*world, runner.self, runner.position, Ahead(), kGearJumpLook,
                          RaceAiLayers::Get().gear | RaceAiLayers::Get().ballGear, hit,
                          engine::QueryTriggerInteraction::Ignore))
    return;
  if (hit.distance < kGearTooClose) {
    backOff_ = kGearBackOffSeconds;
    s = ToWorld(0, -1, false);
  } else {
    s.wantJump = true;
  }
}

bool RaceAiBrain::LandsOnSomething(engine::PhysicsWorld& world, const RaceAiView& runner,
                                   const Steer& s) const {
  if (s.h == 0 && s.v == 0) return true;
  const Vec3 way = glm::normalize(Vec3(-s.h, 0, -s.v));
  RaycastHit hit;
  return RaceAiLayers::Cast(world, runner.self, runner.position + kProbeLift + way * runner.jumpReach, kDown,
                            5, RaceAiLayers::Get().notIgnore2, hit, engine::QueryTriggerInteraction::Ignore);
}

bool RaceAiBrain::ProbeStandingOn(engine::PhysicsWorld& world, const RaceAiView& runner) {
  const RaceAiLayers& L = RaceAiLayers::Get();
  RaycastHit hit;
  if (!RaceAiLayers::Cast(world, runner.self, runner.position + kProbeLift, kDown, 10, L.wood | L.ladder, hit,
                          engine::QueryTriggerInteraction::UseGlobal))
    return false;
  const float dx = Across(hit.node->GetTransform().Position(), runner.position);
  if (hit.node->Layer() == L.woodLayer) {
    // On a carried log: lean against its drift so the runner stays on it.
    const float lean = 2.0f * std::abs(LocalDrift(runner).x) / std::max(runner.speed, 1e-6f);
    Choose(AiBehaviourEnum::MoveAndJump, dx >= 3 ? lean : -lean, 1);
    return true;
  }
  // A tilting plank: walk to its high side, jumping from the low one.
  const float theta = PlankAngle(*hit.node);
  if (dx == 0) return false;
  if (theta >= 0 && theta < 180) {
    if (dx < 0)
      Choose(AiBehaviourEnum::MoveAndJump, -1, 0.5f);
    else
      Choose(AiBehaviourEnum::Move, 0.02f, 0.5f);
  } else {
    if (dx < 0)
      Choose(AiBehaviourEnum::MoveAndJump, -0.02f, 0.5f);
    else
      Choose(AiBehaviourEnum::Move, 1, 0.5f);
  }
  return true;
}

void RaceAiBrain::ProbeDoor(engine::PhysicsWorld& world, const RaceAiView& runner) {
  RaycastHit hit;
  if (RaceAiLayers::Cast(world, runner.self, runner.position + kProbeLift, Ahead(), 6,
                         RaceAiLayers::Get().staticDoor, hit, engine::QueryTriggerInteraction::UseGlobal))
    FoolAi(world, runner, hit);
}

bool RaceAiBrain::ProbeFalseWall(engine::PhysicsWorld& world, const RaceAiView& runner) {
  RaycastHit hit;
  if (!RaceAiLayers::Cast(world, runner.self, runner.position + kProbeLift, Ahead(), 6,
                          RaceAiLayers::Get().falseWall, hit, engine::QueryTriggerInteraction::UseGlobal))
    return false;
  AiUpAndDoor(world, hit);
  return true;
}

bool RaceAiBrain::FloorAhead(engine::PhysicsWorld& world, const RaceAiView& runner) const {
  RaycastHit hit;
  return RaceAiLayers::Cast(world, runner.self, runner.position + kProbeLift + Ahead() * 1.0f, kDown, 5,
                            RaceAiLayers::Get().notIgnore2, hit, engine::QueryTriggerInteraction::Ignore);
}

void RaceAiBrain::ProbeGap(engine::PhysicsWorld& world, const RaceAiView& runner) {
  const RaceAiLayers& L = RaceAiLayers::Get();
  if (FloorAhead(world, runner)) return;
  RaycastHit far;
  if (RaceAiLayers::Cast(world, runner.self, runner.position + kProbeLift + Ahead() * 5.0f, kDown, 5,
                         L.notIgnore2, far, engine::QueryTriggerInteraction::Ignore)) {
    if (far.node->Layer() == L.woodLayer) {
      Choose(AiBehaviourEnum::MoveAndJump, 0, 1);
    } else if (far.node->Layer() == L.ladderLayer) {
      const float theta = PlankAngle(*far.node);
      if (theta > 10 && 360 - theta > 10)
        Choose(AiBehaviourEnum::Idle, 0, 0);  // wait for the plank to come level
      else
        Choose(AiBehaviourEnum::MoveAndJump, 0, 1);
    }
    return;
  }
  // Nothing to land on straight ahead: look sideways, below the course, for where it goes on.
  const Vec3 from = runner.position + Ahead() * 5.0f + Vec3(0, -2.5f, 0);
  float left = 0;
  float right = 0;
  RaycastHit side;
  if (RaceAiLayers::Cast(world, runner.self, from, TowardsMinusX(), 50, L.notDefault, side,
                         engine::QueryTriggerInteraction::Ignore)) {
    const Vec3 d = side.node->GetTransform().Position() - runner.position;
    left = glm::dot(d, d);
  }
  if (RaceAiLayers::Cast(world, runner.self, from, TowardsPlusX(), 50, L.notDefault, side,
                         engine::QueryTriggerInteraction::Ignore)) {
    const Vec3 d = side.node->GetTransform().Position() - runner.position;
    right = glm::dot(d, d);
  }
  if (left == 0 && right == 0) {
    // Nothing on either side either: there is no way round, and walking sideways would pin the runner
    // against the rail at the edge for the rest of the round. The only way on is across: run and jump.
    Choose(AiBehaviourEnum::MoveAndJump, 0, 1);
    return;
  }
  const bool towardsMinusX = left > right || (left != 0 && right != 0 && std::abs(left - right) > 2);
  Choose(AiBehaviourEnum::Move, towardsMinusX ? 1.0f : -1.0f, 0);
}

void RaceAiBrain::FoolAi(engine::PhysicsWorld& world, const RaceAiView& runner, const RaycastHit& hit) {
  const Node& n = *hit.node;
  const bool di = n.Name() == "di" || n.Name() == "di001";
  const bool known = IsDoorPiece(n) && Known(DoorGroup(n));
  if (!di && !known) return;
  // The search runs a hair behind the face that was hit: the panels of one row share that face's plane, and
  // a ray along the plane would graze them.
  Vec3 origin = hit.point + Vec3(0, 2, 0) + Ahead() * kIntoFace;
  if (di) origin += Ahead() * 5.0f;
  const RaceAiLayers& L = RaceAiLayers::Get();
  // An untried door panel on one side is the one to run at.
  auto untried = [&](const Vec3& dir) {
    for (const RaycastHit& h : world.RaycastAll(origin, dir, 100, L.staticDoor | L.ignore2))
      if (h.node && h.node->Name() == "对象001" && !Known(DoorGroup(*h.node))) return true;
    return false;
  };
  float side = 0;
  if (untried(TowardsMinusX()))
    side = 1;
  else if (untried(TowardsPlusX()))
    side = -1;
  const float near = di ? 2.0f : 5.0f;
  const float z = std::abs(AlongCourse(runner.position, hit.point)) >= near ? 0.0f : -0.5f;
  Choose(AiBehaviourEnum::MoveAndJump, side, z);
}

void RaceAiBrain::AiUpAndDoor(engine::PhysicsWorld& world, const RaycastHit& hit) {
  const Vec3 origin = hit.point + Vec3(0, 2, 0) + Ahead() * 5.0f;
  const uint32_t mask = RaceAiLayers::Get().falseWall;
  float side = 0;
  if (!world.RaycastAll(origin, TowardsMinusX(), 100, mask).empty())
    side = 1;
  else if (!world.RaycastAll(origin, TowardsPlusX(), 100, mask).empty())
    side = -1;
  Choose(AiBehaviourEnum::MoveAndJump, side, 0);
}

Vec2 RaceAiBrain::WorldToStick(float h, float v, const engine::Quat& frame) {
  const Vec3 local = glm::inverse(frame) * Vec3(-h, 0, -v);
  return Vec2(std::clamp(-local.x, -1.0f, 1.0f), std::clamp(-local.z, -1.0f, 1.0f));
}
