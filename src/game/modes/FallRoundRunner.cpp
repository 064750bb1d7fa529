/*
 * Carries a computer runner through a floor round: messages switch its control and physics, and
 * helpers move it while a subclass chooses the direction in _h and _v. Steer turns that input into
 * motion, JumpStep consumes _wantJump, and FallingWatch marks a fall that IsGrounded later ends.
 * The floor tests go through Segment with masks read in Awake, so Awake has to run first.
 * AiRoleControl in GameModel is shared by the runners, whereas CanControl, _out and _falling
 * belong to one.
 */
#include "game/modes/FallRoundRunner.h"

#include <cmath>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/RaceAiLayers.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Time after take-off during which _jumping stays set, whether or not the runner has landed.
constexpr float kJumpLockSeconds = 1.3f;
constexpr int kLastComputerSlot = 22;  // slots 0..22 are the computer runners'; 23 takes the player's index
constexpr int kPlayerSwapSlot = 23;
}  // namespace

void FallRoundRunner::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("Jump", Jump);
  v.Visit("ChangeTime", ChangeTime);
  v.Visit("CanControl", CanControl);
  v.Visit("Id", Id);
  v.Visit("Type", Type);
}

void FallRoundRunner::Awake() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &FallRoundRunner::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &FallRoundRunner::OnGameWin);
  RegisterMsg(MSG::OnSomeBodyWin, &FallRoundRunner::OnSomeBodyWin);
  RegisterMsg(MSG::OnRolePosReset, &FallRoundRunner::OnRolePosReset);
  RegisterMsg(MSG::OnClearMap, &FallRoundRunner::OnClearMap);
  RegisterMsg(MSG::OnGameReadyReplay, &FallRoundRunner::OnGameReadyReplay);
  _originPos = GetTransform().Position();
  _roleAnimation = GetNode()->GetComponentInChildren<GameRoleAnimation>(true);
  _rigidbody = GetNode()->GetComponent<engine::RigidBody>();
  if (auto* capsule = GetNode()->GetComponent<engine::CapsuleCollider>()) bodyCentre_ = capsule->Center().y;
  const RaceAiLayers& layers = RaceAiLayers::Get();
  floorMask_ = layers.floor;
  const int ai = engine::Layers::NameToLayer("Ai");
  // A missing "Ai" layer gives a negative index, which must not be used as a shift count; the mask
  // then holds the ignore2 bits alone.
  blockMask_ = layers.ignore2 | (ai >= 0 ? 1u << ai : 0u);
}

Vec3 FallRoundRunner::Centre() const {
  return GetTransform().Position() + Vec3(0, bodyCentre_, 0);
}

void FallRoundRunner::SetKinematic(bool kinematic) {
  if (auto* body = _rigidbody.Get()) body->SetKinematic(kinematic);
}

// ---- round messages ----

void FallRoundRunner::OnRoleCanBehaviour(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = true;
  // A runner that has dropped out does not get control back until ResetRoleData clears _out.
  if (!_out) CanControl = true;
  SetKinematic(false);
}

// The first argument is the winner's index. With no argument, or one that is not an integer, the
// runner plays the losing animation.
void FallRoundRunner::OnGameWin(const MsgArgs& args) {
  GameModel::Ins().AiRoleControl = false;
  if (auto* anim = _roleAnimation.Get()) {
    if (!args.empty() && args[0].IsInt() && args[0].AsInt() == Id)
      anim->Win();
    else
      anim->Fail();
  }
  SetKinematic(true);
}

// Reacts only to its own Id, then leaves the field by going inactive; ResetRoleData activates it
// again.
void FallRoundRunner::OnSomeBodyWin(const MsgArgs& args) {
  if (args.empty() || !args[0].IsInt() || args[0].AsInt() != Id) return;
  CanControl = false;
  if (auto* anim = _roleAnimation.Get()) anim->Win();
  SetKinematic(true);
  GetNode()->SetActive(false);
}

void FallRoundRunner::OnRolePosReset(const MsgArgs& args) {
  // A message that carries arguments is ignored here.
  if (args.empty()) ResetRoleData();
}

void FallRoundRunner::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  GameModel::Ins().AiRoleControl = false;
  // Stops a pending JumpOver before the node is destroyed, so it does not resume on a runner that
  // is going away.
  StopAllSequences();
  engine::Node::Destroy(GetNode());
}

void FallRoundRunner::OnGameReadyReplay(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = false;
  SetKinematic(true);
}

// The creation position is set first and serves as the fallback: it stands when the slot is out of
// range or the start row is not found. CanControl is left alone; OnRoleCanBehaviour grants it once
// _out is false.
void FallRoundRunner::ResetRoleData() {
  GetTransform().SetPosition(_originPos);
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetSpeed(0);
    anim->PlayStart();
    anim->SetControlTime(0);
  }
  _jumping = _wantJump = _falling = false;
  _h = _v = 0;
  _failTime = 0;
  _out = false;
  const GameModel& model = GameModel::Ins();
  // Id 2005 gives slot 5. If the player's RolePosIndex is also 5, this runner moves to slot 23, so
  // the two do not share a start place.
  const int i = Id % 2000;
  if (i <= kLastComputerSlot) {
    const int s = i == GameMineModel::Ins().RolePosIndex ? kPlayerSwapSlot : i;
    engine::Node* rows = GetScene().FindNode("cAndR");
    engine::Node* row = rows ? rows->Find(LevelRules::StartRow(s)) : nullptr;
    if (row) {
      GetNode()->SetParent(row, true);
      // The slot position is relative to the row, so it has to be set after the runner is parented
      // to it.
      GetTransform().SetLocalPosition(LevelRules::StartLocalPosition(s));
    } else {
      engine::Log::Error("level {} has no start row cAndR/{}: computer runner {} stays where it is",
                         model.LevelCurrent, LevelRules::StartRow(s), Id);
    }
  }
  GetNode()->SetActive(true);
  if (auto it = model.AiRandomSkin.find(Id); it != model.AiRandomSkin.end())
    if (auto* look = GetNode()->GetComponentInChildren<GameRoleShowCamera>(true))
      look->SetId(it->second.RoleId, it->second.SkinId, it->second.ColorId);
}

// ---- movement ----

bool FallRoundRunner::Segment(const Vec3& from, const Vec3& to, uint32_t mask) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene());
  if (!world) return false;
  const Vec3 d = to - from;
  const float length = glm::length(d);
  // Nothing can be cast without a direction.
  if (length <= 0.0f) return false;
  engine::RaycastHit hit;
  return RaceAiLayers::Cast(*world, GetNode(), from, d, length, mask, hit,
                            engine::QueryTriggerInteraction::Ignore);
}

// Writes point on a hit only; on false the caller's value is unchanged.
bool FallRoundRunner::Ray(const Vec3& from, const Vec3& dir, float length, uint32_t mask, Vec3& point) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene());
  if (!world) return false;
  engine::RaycastHit hit;
  if (!RaceAiLayers::Cast(*world, GetNode(), from, dir, length, mask, hit,
                          engine::QueryTriggerInteraction::Ignore))
    return false;
  point = hit.point;
  return true;
}

Vec2 FallRoundRunner::Towards(const Vec3& target) const {
  const Vec3 p = GetTransform().Position();
  Vec3 d(target.x - p.x, 0.0f, target.z - p.z);
  const float len = glm::length(d);
  // Avoids dividing by a length near zero when the runner already stands on the target.
  if (len < 1e-5f) return Vec2(0.0f);
  d /= len;
  // Negated because Steer moves by (-_h, -_v): a target 4 m away along +x gives (-1, 0), which
  // Steer turns back into motion along +x.
  return Vec2(-d.x, -d.z);
}

void FallRoundRunner::Steer(float dt, bool blockingProbes) {
  if (_h == 0 && _v == 0) return;
  engine::Transform& t = GetTransform();
  // The turn comes before the probes, so a runner blocked on one axis still faces where it wanted
  // to go while it slides along the other.
  t.SetRotation(engine::LookRotation(Vec3(-_h, 0, -_v), Vec3(0, 1, 0)));
  if (blockingProbes && !_jumping) {
    const Vec3 head = Centre() + Vec3(0, 1, 0);
    const Vec3 feet = t.Position();
    // Positive _h moves towards -x, hence the probe on that side. It slopes from 1 m above the
    // body's centre down to foot height, 3 m away. A blocked axis is cleared in _h itself, so it
    // stays 0 until the input is set again.
    if (Segment(head, feet + (_h > 0 ? Vec3(-3, 0, 0) : Vec3(3, 0, 0)), blockMask_)) _h = 0;
    if (Segment(head, feet + (_v > 0 ? Vec3(0, 0, -3) : Vec3(0, 0, 3)), blockMask_)) _v = 0;
  }
  // With _h = -1, Speed 10 and dt 0.02 the runner moves 0.2 m along +x.
  t.SetPosition(t.Position() + Vec3(-_h * dt * Speed, 0, -_v * dt * Speed));
}

// More than a query: the first floor hit after a fall clears _falling, restores the default speed
// and restarts the animation.
bool FallRoundRunner::IsGrounded() {
  const Vec3 c = Centre();
  const bool hit = Segment(c, c - Vec3(0, 1, 0), floorMask_);
  if (hit && _falling) {
    _falling = false;
    if (auto* anim = _roleAnimation.Get()) anim->PlayStart();
    Speed = _defaultSpeed;
  }
  return hit;
}

void FallRoundRunner::JumpStep() {
  // IsGrounded is tested before _wantJump, so a landing is noticed even when no jump is wanted.
  // During the jump lock it is not called at all.
  if (!_jumping && IsGrounded() && _wantJump) {
    _jumping = true;
    if (auto* body = _rigidbody.Get()) body->AddForce(Vec3(0, Jump * 1.5f, 0), engine::ForceMode::Impulse);
    if (auto* anim = _roleAnimation.Get()) anim->Jump();
    StartSequence(JumpOver());
  }
  // A wish that cannot be met now is not saved for the landing.
  _wantJump = false;
}

// Releases the lock by time alone; the next jump still needs IsGrounded.
engine::Sequence FallRoundRunner::JumpOver() {
  co_await engine::WaitSeconds(kJumpLockSeconds);
  _jumping = false;
}

void FallRoundRunner::FallingWatch(float dt, bool stopSteering) {
  const Vec3 c = Centre();
  // Starts 1 m above the centre and ends 5 m below it. A hit resets the timer but leaves _falling
  // set, as only the shorter test in IsGrounded counts as landing.
  if (Segment(c + Vec3(0, 1, 0), c - Vec3(0, 5, 0), floorMask_)) {
    _failTime = 0;
    return;
  }
  _failTime += dt;
  if (_failTime < 1.0f) return;
  _falling = true;
  _failTime = 0;
  if (auto* anim = _roleAnimation.Get()) anim->SetFailing();
  // The slowdown compounds: from 10, one second without floor gives 7 and a second one 4.9, until
  // IsGrounded restores the default.
  Speed *= 0.7f;
  if (stopSteering) CanControl = false;
}

void FallRoundRunner::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node || engine::Layers::LayerToName(node->Layer()) != "Fall") return;
  // Drops count only while the round runs, and _out keeps a second zone contact from reporting the
  // same runner twice.
  if (!GameModel::Ins().AiRoleControl || _out) return;
  _out = true;
  CanControl = false;
  GetNode()->SetActive(false);
  if (auto* anim = _roleAnimation.Get()) anim->Fail();
  SetKinematic(true);
  engine::Log::Debug("Ai {} fell out", Id);
  // Sent last, so handlers find the runner already out, inactive and kinematic.
  ExecuteMsg(MSG::OnSpecialAiRoleFail);
}
