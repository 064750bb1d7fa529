#include "game/runner/RunnerMotor.h"

#include <algorithm>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LevelRules.h"
#include "game/core/MonoBase.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Vec2;
using engine::Vec3;

namespace {

/// The layers a runner's body reads the course by, as masks, from the project's layer table on first use
/// (the app loads the table at start-up, before any runner exists). A missing name throws, naming it.
struct MotorLayers {
  uint32_t floor = 0;
  uint32_t gears = 0;  // "Gear" and "BallGear"
  uint32_t ignore2 = 0;
  uint32_t fall = 0;
  uint32_t blocking = 0;  // what stops a runner's way: all but "Ignore2", "Wood", "Ladder" and layer 2

  static const MotorLayers& Get() {
    static const MotorLayers layers = [] {
      auto bit = [](const char* name) { return 1u << engine::Layers::Require(name); };
      MotorLayers l;
      l.floor = bit("Floor");
      l.gears = bit("Gear") | bit("BallGear");
      l.ignore2 = bit("Ignore2");
      l.fall = bit("Fall");
      l.blocking = ~(l.ignore2 | bit("Wood") | bit("Ladder") | (1u << engine::Layers::kIgnoreRaycast));
      return l;
    }();
    return layers;
  }
};

uint32_t Bit(const engine::Node& n) {
  return 1u << n.Layer();
}

}  // namespace

RunnerMotor::RunnerMotor(const RunnerMotorSettings& settings)
    : ControlTime(settings.controlTime), ControlGroundTime(settings.controlGroundTime), settings_(settings) {
  sinceGround_ = settings_.groundEveryFrame ? kNeverGrounded : 0.0f;
}

void RunnerMotor::Bind(MonoBase& owner) {
  owner_ = &owner;
  engine::Node* node = owner.GetNode();
  node_ = node;
  _originPos = node->GetTransform().Position();
  _rigidbody = node->GetComponent<engine::RigidBody>();
  _roleAnimation = node->GetComponentInChildren<GameRoleAnimation>(true);
  // The probes are measured from the body's middle: our runners stand with their origin at the feet, and a
  // probe ending at the feet would scrape the floor it stands on.
  if (auto* capsule = node->GetComponent<engine::CapsuleCollider>()) bodyCentre_ = capsule->Center().y;
}

engine::Transform& RunnerMotor::T() const {
  return node_.Get()->GetTransform();
}

engine::Scene& RunnerMotor::SceneOf() const {
  return node_.Get()->GetScene();
}

Vec3 RunnerMotor::Centre() const {
  return T().Position() + Vec3(0, bodyCentre_, 0);
}

// ---- reset and start slots ----

void RunnerMotor::ResetState() {
  T().SetPosition(_originPos);
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetSpeed(0);
    anim->SetControlTime(0);
    anim->PlayStart();
  }
  _addSpeed = Vec2(0.0f);
  _jumping = _falling = _wantJump = false;
  _h = _v = 0;
  _controlTime = _controlGroundTime = 0;
  // A runner that looks every frame looks again in its first running frame.
  sinceGround_ = settings_.groundEveryFrame ? kNeverGrounded : 0.0f;
  jumpBuffer_ = 0;
}

void RunnerMotor::PlaceOnStartSlot(int slot, std::string_view who) {
  const std::string row = LevelRules::StartRow(slot);
  engine::Node* rows = SceneOf().FindNode("cAndR");
  engine::Node* parent = rows ? rows->Find(row) : nullptr;
  if (!parent) {
    engine::Log::Error("level {} has no start row cAndR/{}: {} stays where it is",
                       GameModel::Ins().LevelCurrent, row, who);
    return;
  }
  node_.Get()->SetParent(parent, true);
  T().SetLocalPosition(LevelRules::StartLocalPosition(slot));
}

// ---- floor ----

bool RunnerMotor::Grounded() const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(SceneOf());
  if (!world) return false;
  // A cast that starts inside the runner's own capsule must not count the runner itself.
  engine::RaycastHit hit;
  return world->Raycast(Centre(), Vec3(0, -1, 0), &hit, 1.0f, MotorLayers::Get().floor,
                        engine::QueryTriggerInteraction::Ignore, node_.Get()) &&
         hit.node;
}

bool RunnerMotor::LookDown() {
  const bool hit = Grounded();
  if (_falling) {
    _falling = !hit;
    if (hit) {
      if (auto* anim = _roleAnimation.Get()) anim->PlayStart();
      Speed = DefaultSpeed;
    }
  }
  return hit;
}

void RunnerMotor::LookDownIfNever() {
  if (sinceGround_ >= kNeverGrounded) sinceGround_ = LookDown() ? 0.0f : kNeverGrounded;
}

// ---- moving ----

void RunnerMotor::Drift(float dt) {
  T().Translate(Vec3(_addSpeed.x * dt, 0, -_addSpeed.y * dt), engine::Space::World);
}

bool RunnerMotor::Blocked(const Vec3& from, const Vec3& to) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(SceneOf());
  if (!world) return false;
  const uint32_t mask = MotorLayers::Get().blocking;
  const Vec3 d = to - from;
  engine::RaycastHit hit;
  if (settings_.steering == RunnerMotorSettings::Steering::Course)
    return world->Raycast(from, d, &hit, glm::length(d), mask, engine::QueryTriggerInteraction::Ignore,
                          node_.Get()) &&
           hit.node;
  float left = glm::length(d);
  if (left <= 0.0f) return false;
  const Vec3 dir = d / left;
  Vec3 origin = from;
  // A loose body that gives when pushed (a bursting door's panel, a turnstile's arm) is not a wall: the
  // runner walks into it and shoves it, as a player holding the stick against it expects. Other runners
  // still stop it. The cast goes on past such a body (a few at most lie on a metre).
  for (int passed = 0; passed < 4 && left > 0; ++passed) {
    if (!world->Raycast(origin, dir, &hit, left, mask, engine::QueryTriggerInteraction::Ignore,
                        node_.Get()) ||
        !hit.node)
      return false;
    const engine::RigidBody* other = hit.rigidBody;
    const bool loose = other && !other->IsKinematic() && !other->GetNode()->CompareTag("Ai") &&
                       !other->GetNode()->CompareTag("Main");
    if (!loose) return true;
    const float on = hit.distance + 0.01f;
    origin += dir * on;
    left -= on;
  }
  return false;
}

void RunnerMotor::ProbeWay(float& h, float& v) const {
  // From a metre above the body's middle down to a metre beside it: a wall, not the floor's edge.
  const Vec3 p = Centre();
  const Vec3 head = p + Vec3(0, 1, 0);
  if (Blocked(head, p + (h > 0 ? Vec3(-1, 0, 0) : Vec3(1, 0, 0)))) h = 0;
  if (Blocked(head, p + (v > 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1)))) v = 0;
}

Vec2 RunnerMotor::Move(Vec2 input, const engine::Quat& frame, float dt) {
  float h = input.x;
  float v = input.y;
  if (h == 0 && v == 0) return input;
  engine::Transform& t = T();
  if (settings_.steering == RunnerMotorSettings::Steering::Course) {
    const Vec3 pos = t.Position();
    t.SetRotation(engine::LookRotation(Vec3(-h, 0, -v), Vec3(0, 1, 0)));
    if (!_jumping) ProbeWay(h, v);
    t.SetPosition(pos + Vec3(-h * dt * Speed, 0, -v * dt * Speed));
    return Vec2(h, v);
  }
  ProbeWay(h, v);
  t.Translate(frame * Vec3(-h * Speed * dt, 0, -v * Speed * dt), engine::Space::World);
  if (h != 0 || v != 0) {
    const Vec3 look = frame * Vec3(0, 0, 1) * -v + frame * Vec3(1, 0, 0) * -h;
    t.SetRotation(engine::LookRotation(look, Vec3(0, 1, 0)));
  }
  return Vec2(h, v);
}

// ---- jumping ----

void RunnerMotor::JumpStep(bool wish, float dt) {
  if (settings_.groundEveryFrame || !_jumping) {
    if (LookDown())
      sinceGround_ = 0;
    else
      sinceGround_ += dt;
  }
  if (settings_.jumpBufferSeconds > 0) {
    jumpBuffer_ = wish ? settings_.jumpBufferSeconds : std::max(0.0f, jumpBuffer_ - dt);
    wish = jumpBuffer_ > 0;
  }
  if (!_jumping && wish && sinceGround_ <= kCoyoteSeconds) BeginJump();
}

void RunnerMotor::BeginJump() {
  if (settings_.sounds) RunnerSceneQuery::PlayAudio("GameJump");
  _jumping = true;
  jumpBuffer_ = 0;
  // Without a look in the air, a lock that ends in the air must not find the take-off's floor still fresh.
  if (!settings_.groundEveryFrame) sinceGround_ = kNeverGrounded;
  if (auto* b = _rigidbody.Get()) b->AddForce(Vec3(0, 1.5f * Jump, 0), engine::ForceMode::Impulse);
  owner_->StartSequence(JumpLock());
  // A runner still getting up (or down) jumps without the jump animation.
  if (_controlGroundTime <= 0 && _controlTime <= 0)
    if (auto* anim = _roleAnimation.Get()) anim->Jump();
}

engine::Sequence RunnerMotor::JumpLock() {
  co_await engine::WaitSeconds(settings_.jumpLockSeconds);
  _jumping = false;
}

// ---- knock-down ----

void RunnerMotor::KnockDownStep(float dt) {
  _controlTime -= dt;
  const bool grounded = LookDown();
  if (grounded) _controlGroundTime += dt;
  if (settings_.groundEveryFrame) sinceGround_ = grounded ? 0.0f : sinceGround_ + dt;
  jumpBuffer_ = 0;
  TryRecover();
}

void RunnerMotor::TryRecover() {
  engine::RigidBody* b = _rigidbody.Get();
  const Vec3 velocity = b ? b->Velocity() : Vec3(0);
  const float speed = glm::length(velocity);
  if (!(velocity == Vec3(0) || (_controlTime <= 0 && speed < 1) || _controlGroundTime >= ControlGroundTime))
    return;
  const bool wasDown = !_control;
  _control = true;
  if (b) b->FreezeRotation(true);
  _controlTime = -1;
  _controlGroundTime = 0;
  if (wasDown)
    if (auto* anim = _roleAnimation.Get()) {
      anim->SetControlTime(-1);
      anim->StopCollided();
    }
}

void RunnerMotor::GearHit(float force) {
  GameRoleAnimation* anim = _roleAnimation.Get();
  // A touch without any push ends a knock-down that has only just begun.
  if (force == 0 && _controlTime >= ControlTime) {
    _control = true;
    _controlTime = 0;
  }
  if (force > settings_.hardHitForce) {
    // A runner already down keeps what is left of its knock-down time.
    if (_control) _controlTime = ControlTime;
    _control = false;
    if (anim) anim->SetControlTime(_controlTime);
    if (settings_.sounds) RunnerSceneQuery::PlayAudio("GameCollide");
    return;
  }
  if (settings_.tumbles) {
    if (!_control) return;
    _controlTime = 0;
    if (anim) anim->SetTumble();
    if (settings_.sounds) RunnerSceneQuery::PlayAudio("GameTumble");
    return;
  }
  if (_control) _controlTime = 0;
  if (anim) anim->SetControlTime(_controlTime);
}

void RunnerMotor::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Node* other = collision.node;
  if (!other) return;
  const MotorLayers& L = MotorLayers::Get();
  const uint32_t bit = Bit(*other);
  if (bit & L.gears) {
    GearHit(glm::length(collision.impulse) / engine::Time::FixedDeltaTime());
    return;
  }
  // Remembering the doors lets the computer runners tell tried doors from untried ones.
  if ((bit & L.ignore2) == 0 && IsDoorPiece(*other)) RememberDoor(*other);
}

bool RunnerMotor::IsDoorPiece(const engine::Node& node) {
  const std::string& name = node.Name();
  return name == "对象001" || name == "对象003";
}

const engine::Node* RunnerMotor::DoorOf(const engine::Node& piece) {
  return piece.Parent() ? piece.Parent()->Parent() : nullptr;
}

void RunnerMotor::RememberDoor(const engine::Node& piece) {
  const engine::Node* door = DoorOf(piece);
  if (!door) return;
  // Shared by every runner: once one has bumped into a door, all treat it as solid.
  auto& doors = GameAiModel::Ins().Doors;
  if (std::find(doors.begin(), doors.end(), door->InstanceId()) == doors.end())
    doors.push_back(door->InstanceId());
}

bool RunnerMotor::IsFallZone(const engine::Node& node) {
  return (Bit(node) & MotorLayers::Get().fall) != 0;
}
