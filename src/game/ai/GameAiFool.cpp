#include "game/ai/GameAiFool.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/RaceAiLayers.h"
#include "game/core/MSG.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kJumpLockSeconds = 1.2f;
constexpr float kKnockDownSeconds = 2.0f;
constexpr float kKnockDownGroundSeconds = 3.0f;
// A jump asked for just after the floor ended still goes off: the volumes and probes that ask for it see
// the runner a frame late, and a frame is twice as long at 30 frames per second as at 60.
constexpr float kCoyoteSeconds = 0.15f;
// A jump asked for in the air (an exit-jump volume crossed during a random jump) is kept until the runner
// lands, for this long: landing at the lip, it jumps at once instead of walking over the edge.
constexpr float kJumpBufferSeconds = 0.35f;

}  // namespace

void GameAiFool::Awake() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &GameAiFool::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &GameAiFool::OnGameWin);
  RegisterMsg(MSG::OnSomeBodyWin, &GameAiFool::OnSomeBodyWin);
  RegisterMsg(MSG::OnRolePosReset, &GameAiFool::OnRolePosReset);
  RegisterMsg(MSG::OnClearMap, &GameAiFool::OnClearMap);
  RegisterMsg(MSG::OnGameReadyReplay, &GameAiFool::OnGameReadyReplay);
  _originPos = GetTransform().Position();
  Brain.DrawTimes();
  _roleAnimation = GetNode()->GetComponentInChildren<GameRoleAnimation>(true);
  _rigidbody = GetNode()->GetComponent<engine::RigidBody>();
  Brain.CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Default);
  _winObj = GetScene().FindNode("win");
  // Our runners stand with their origin at the feet; the probes are measured from the body's middle.
  if (auto* capsule = GetNode()->GetComponent<engine::CapsuleCollider>()) bodyCentre_ = capsule->center.y;
}

Vec3 GameAiFool::Centre() const { return GetTransform().Position() + Vec3(0, bodyCentre_, 0); }

RaceAiView GameAiFool::View() const {
  // A running jump: up at 1.5 x Jump / mass and back down, at the run speed (drag shortens it a little).
  const engine::RigidBody* body = _rigidbody.Get();
  const float mass = body && body->mass > 0 ? body->mass : 1.0f;
  const float reach = 0.9f * Speed * 2.0f * (1.5f * Jump / mass) / 9.81f;
  return RaceAiView{GetNode(), Centre(), Speed, _addSpeed, _sinceGrounded <= kCoyoteSeconds, reach};
}

bool GameAiFool::IsGrounded() const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene());
  if (!world) return false;
  engine::RaycastHit hit;
  return RaceAiLayers::Cast(*world, GetNode(), Centre(), Vec3(0, -1, 0), 1.0f, RaceAiLayers::Get().floor, hit,
                            engine::QueryTriggerInteraction::Ignore);
}

void GameAiFool::SetKinematic(bool kinematic) {
  if (auto* body = _rigidbody.Get()) body->SetKinematic(kinematic);
}

GameAiFool* GameAiFool::FromCollider(engine::Collider& collider) {
  engine::RigidBody* body = collider.AttachedRigidBody();
  engine::Node* runner = body ? body->GetNode() : collider.GetNode();
  if (!runner || !runner->CompareTag("Ai")) return nullptr;
  return runner->GetComponent<GameAiFool>();
}

// ---- round messages ----

void GameAiFool::OnRoleCanBehaviour(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = true;
  CanControl = true;
  SetKinematic(false);
  _winObj = GetScene().FindNode("win");
}

void GameAiFool::OnGameWin(const MsgArgs& args) {
  GameModel::Ins().AiRoleControl = false;
  if (auto* anim = _roleAnimation.Get()) {
    if (!args.empty() && args[0].AsInt() == Id)
      anim->Win();
    else
      anim->Fail();
  }
  SetKinematic(true);
}

void GameAiFool::OnSomeBodyWin(const MsgArgs& args) {
  if (args.empty() || args[0].AsInt() != Id) return;
  RunnerSceneQuery::PlayAudio("Win");
  CanControl = false;
  if (auto* anim = _roleAnimation.Get()) anim->Win();
  SetKinematic(true);
  GetNode()->SetActive(false);
}

void GameAiFool::OnRolePosReset(const MsgArgs& args) {
  // The first-run tutorial start carries an argument: its computer runners keep their places.
  if (args.empty()) ResetRoleData();
}

void GameAiFool::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  GameModel::Ins().AiRoleControl = false;
  StopAllSequences();
  engine::Node::Destroy(GetNode());
}

void GameAiFool::OnGameReadyReplay(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = false;
  SetKinematic(true);
}

// ---- reset ----

void GameAiFool::ResetRoleData() {
  GetTransform().SetPosition(_originPos);
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetSpeed(0);
    anim->PlayStart();
    anim->SetControlTime(0);
  }
  _addSpeed = Vec2(0.0f);
  _jumping = _wantJump = false;
  _h = _v = 0;
  _controlTime = _controlGroundTime = 0;
  _sinceGrounded = kNeverGrounded;  // looked at again in its first running frame
  _jumpBuffer = 0;

  const GameModel& model = GameModel::Ins();
  const GameMineModel& mine = GameMineModel::Ins();
  const int i = Id % 2000;
  if (i >= model.MaxAiLoadCount - 1) {
    GetNode()->SetActive(false);
    return;
  }
  // The human runner takes slot i = RolePosIndex; that computer runner moves to the last slot.
  const int s = i == mine.RolePosIndex ? model.MaxAiLoadCount - 1 : i;
  const std::string row = std::to_string(s / 6);
  engine::Node* rows = GetScene().FindNode("cAndR");
  engine::Node* parent = rows ? rows->Find(row) : nullptr;
  if (parent) {
    GetNode()->SetParent(parent, true);
    GetTransform().SetLocalPosition(Vec3(static_cast<float>(s % 6) * 5.0f - 12.0f, -278.47f, 0.0f));
  } else {
    engine::Log::Error("level {} has no start row cAndR/{}: computer runner {} stays where it is",
                       model.LevelCurrent, row, Id);
  }
  GetNode()->SetActive(true);

  if (auto it = model.AiRandomSkin.find(Id); it != model.AiRandomSkin.end()) {
    if (auto* look = GetNode()->GetComponentInChildren<GameRoleShowCamera>(true))
      look->SetId(it->second.RoleId, it->second.SkinId, it->second.ColorId);
    RoleId_ = it->second.RoleId;
  }
  if (auto it = mine.JsonConfigs.find(model.LevelCurrent); it != mine.JsonConfigs.end()) {
    PersonInfo_ = it->second;
    // The level entry's one Speed value raises both the run speed and the jump.
    Speed = mine.AiRole(RoleId_, static_cast<int>(RolePropEnum::Speed)) +
            PersonInfo_.Speed * mine.GetUpScale(static_cast<int>(RolePropEnum::Speed));
    // Easy levels give their rivals a negative level value: it slows their run, but never weakens their
    // jump below the role's own, or they could not clear the gaps every player clears.
    Jump = mine.AiRole(RoleId_, static_cast<int>(RolePropEnum::Jump)) +
           std::max(PersonInfo_.Speed, 0.0f) * mine.GetUpScale(static_cast<int>(RolePropEnum::Jump));
  }
}

// ---- per frame ----

void GameAiFool::Update() {
  if (!GameModel::Ins().AiRoleControl || !CanControl) return;
  const float dt = engine::Time::DeltaTime();
  if (!_control) {
    KnockDownStep(dt);
    _wantJump = false;
    _jumpBuffer = 0;
    return;
  }
  if (_sinceGrounded >= kNeverGrounded) _sinceGrounded = IsGrounded() ? 0.0f : kNeverGrounded;  // first look
  const RaceAiBrain::Steer s = Brain.Tick(RunnerSceneQuery::Physics(GetScene()), View(), _winObj.Get(), dt,
                                          RaceAiBrain::Steer{_h, _v, false});
  _h = s.h;
  _v = s.v;
  _wantJump = s.wantJump;
  Move(dt);
  GetTransform().Translate(Vec3(_addSpeed.x * dt, 0, -_addSpeed.y * dt), engine::Space::World);
  if (auto* anim = _roleAnimation.Get()) anim->SetSpeed(std::abs(_h) + std::abs(_v));
  if (IsGrounded())
    _sinceGrounded = 0;
  else
    _sinceGrounded += dt;
  if (_wantJump)
    _jumpBuffer = kJumpBufferSeconds;
  else
    _jumpBuffer = std::max(0.0f, _jumpBuffer - dt);
  if (!_jumping && _jumpBuffer > 0 && _sinceGrounded <= kCoyoteSeconds) BeginJump();
  _wantJump = false;
}

void GameAiFool::Move(float dt) {
  if (_h == 0 && _v == 0) return;
  engine::Transform& t = GetTransform();
  const Vec3 pos = t.Position();
  t.SetRotation(engine::LookRotation(Vec3(-_h, 0, -_v), Vec3(0, 1, 0)));
  if (!_jumping) {
    if (engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene())) {
      const RaceAiLayers& L = RaceAiLayers::Get();
      const Vec3 p = Centre();
      const Vec3 head = p + Vec3(0, 1, 0);
      engine::RaycastHit hit;
      auto blocked = [&](const Vec3& towards) {
        const Vec3 d = p + towards - head;
        return RaceAiLayers::Cast(*world, GetNode(), head, d, glm::length(d), L.blocking, hit,
                                  engine::QueryTriggerInteraction::Ignore);
      };
      if (blocked(_h > 0 ? Vec3(-1, 0, 0) : Vec3(1, 0, 0))) _h = 0;
      if (blocked(_v > 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1))) _v = 0;
    }
  }
  t.SetPosition(pos + Vec3(-_h * dt * Speed, 0, -_v * dt * Speed));
}

void GameAiFool::BeginJump() {
  _jumping = true;
  _jumpBuffer = 0;
  if (auto* body = _rigidbody.Get()) body->AddForce(Vec3(0, Jump * 1.5f, 0), engine::ForceMode::Impulse);
  StartSequence(JumpingOver());
  if (auto* anim = _roleAnimation.Get()) anim->Jump();
}

engine::Sequence GameAiFool::JumpingOver() {
  co_await engine::WaitSeconds(kJumpLockSeconds);
  _jumping = false;
}

// ---- knock-down and door memory ----

void GameAiFool::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.node;
  if (!other) return;
  const int layer = other->Layer();
  const RaceAiLayers& L = RaceAiLayers::Get();
  const uint32_t bit = 1u << layer;
  if (bit & (L.gear | L.ballGear)) {
    // A runner already down keeps what is left of its knock-down time.
    if (_control) _controlTime = kKnockDownSeconds;
    _control = false;
    const float force = glm::length(collision.impulse) / engine::Time::FixedDeltaTime();
    if (force == 0 && _controlTime >= kKnockDownSeconds) {
      _control = true;
      _controlTime = 0;
    }
    if (auto* anim = _roleAnimation.Get()) anim->SetControlTime(_controlTime);
  }
  if ((bit & L.ignore2) == 0 && RaceAiBrain::IsDoorPiece(*other)) {
    // Shared by every runner: once one has bumped into a door, all treat it as solid.
    if (const engine::Node* group = RaceAiBrain::DoorGroup(*other)) {
      auto& doors = GameAiModel::Ins().Doors;
      if (std::find(doors.begin(), doors.end(), group->InstanceId()) == doors.end())
        doors.push_back(group->InstanceId());
    }
  }
}

void GameAiFool::KnockDownStep(float dt) {
  _controlTime -= dt;
  if (IsGrounded()) {
    _controlGroundTime += dt;
    _sinceGrounded = 0;
  } else {
    _sinceGrounded += dt;
  }
  engine::RigidBody* body = _rigidbody.Get();
  const Vec3 velocity = body ? body->Velocity() : Vec3(0);
  const float speed = glm::length(velocity);
  if (velocity == Vec3(0) || (_controlTime <= 0 && speed < 1) || _controlGroundTime >= kKnockDownGroundSeconds) {
    _control = true;
    if (body) body->FreezeRotation(true);
    _controlTime = -1;
    _controlGroundTime = 0;
    if (auto* anim = _roleAnimation.Get()) {
      anim->SetControlTime(-1);
      anim->StopCollided();
    }
  }
}

void GameAiFool::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("Jump", Jump);
  v.Visit("Id", Id);
  v.Visit("CanControl", CanControl);
  v.Visit("ChangeTime", Brain.ChangeTime);
  v.Visit("JumpTime", Brain.JumpTime);
  v.Visit("AiThinkMin", Brain.AiThinkMin);
  v.Visit("AiThinkMax", Brain.AiThinkMax);
  v.Visit("Type", Brain.Type);
}

