#include "game/ai/GameAiFool.h"

#include <algorithm>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LevelRules.h"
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

GameAiFool::GameAiFool() : RunnerMotorOwner(MotorSettings()) {}

RunnerMotorSettings GameAiFool::MotorSettings() {
  RunnerMotorSettings s;
  s.steering = RunnerMotorSettings::Steering::Course;
  s.jumpLockSeconds = 1.2f;
  // A jump asked for in the air (an exit-jump volume crossed during a random jump) is kept until the runner
  // lands: landing at the lip, it jumps at once instead of walking over the edge.
  s.jumpBufferSeconds = 0.35f;
  // The volumes and probes that ask for a jump see the runner a frame late: it keeps track of its floor in
  // every frame, so the grace after an edge counts from the real edge.
  s.groundEveryFrame = true;
  s.controlTime = 2.0f;
  s.controlGroundTime = 3.0f;
  s.hardHitForce = 0.0f;  // any push of a gear knocks it down
  s.tumbles = false;
  s.sounds = false;
  s.resetSpeed = kResetSpeed;
  return s;
}

void GameAiFool::Awake() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &GameAiFool::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &GameAiFool::OnGameWin);
  RegisterMsg(MSG::OnSomeBodyWin, &GameAiFool::OnSomeBodyWin);
  RegisterMsg(MSG::OnRolePosReset, &GameAiFool::OnRolePosReset);
  RegisterMsg(MSG::OnClearMap, &GameAiFool::OnClearMap);
  RegisterMsg(MSG::OnGameReadyReplay, &GameAiFool::OnGameReadyReplay);
  motor_.Bind(*this);
  Brain.DrawTimes();
  Brain.CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Default);
  _winObj = GetScene().FindNode("win");
}

Vec3 GameAiFool::Centre() const {
  return motor_.Centre();
}

RaceAiView GameAiFool::View() const {
  // A running jump: up at 1.5 x Jump / mass and back down, at the run speed (drag shortens it a little).
  const engine::RigidBody* body = motor_._rigidbody.Get();
  const float mass = body && body->Mass() > 0 ? body->Mass() : 1.0f;
  const float reach = 0.9f * Speed * 2.0f * (1.5f * Jump / mass) / 9.81f;
  return RaceAiView{
      GetNode(), Centre(), Speed, motor_._addSpeed, motor_.SinceGround() <= RunnerMotor::kCoyoteSeconds,
      reach};
}

bool GameAiFool::IsGrounded() const {
  return motor_.Grounded();
}

void GameAiFool::SetKinematic(bool kinematic) {
  if (auto* body = motor_._rigidbody.Get()) body->SetKinematic(kinematic);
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
  if (auto* anim = motor_._roleAnimation.Get()) {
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
  if (auto* anim = motor_._roleAnimation.Get()) anim->Win();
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
  motor_.ResetState();

  const GameModel& model = GameModel::Ins();
  const GameMineModel& mine = GameMineModel::Ins();
  const int i = Id % 2000;
  if (i >= model.MaxAiLoadCount - 1) {
    GetNode()->SetActive(false);
    return;
  }
  // The human runner takes slot i = RolePosIndex; that computer runner moves to the last slot.
  motor_.PlaceOnStartSlot(LevelRules::ComputerSlot(i, mine.RolePosIndex, model.MaxAiLoadCount),
                          "computer runner " + std::to_string(Id));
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
  RunnerMotor& m = motor_;
  if (!m._control) {
    m.KnockDownStep(dt);
    m._wantJump = false;
    return;
  }
  m.LookDownIfNever();
  const RaceAiBrain::Steer s = Brain.Tick(RunnerSceneQuery::Physics(GetScene()), View(), _winObj.Get(), dt,
                                          RaceAiBrain::Steer{m._h, m._v, false});
  m._wantJump = s.wantJump;
  const Vec2 run = m.Move(Vec2(s.h, s.v), engine::Quat(1, 0, 0, 0), dt);
  m._h = run.x;
  m._v = run.y;
  m.Drift(dt);
  if (auto* anim = m._roleAnimation.Get()) anim->SetSpeed(std::abs(m._h) + std::abs(m._v));
  m.JumpStep(m._wantJump, dt);
  m._wantJump = false;
}

void GameAiFool::OnCollisionEnter(const engine::Collision& collision) {
  motor_.OnCollisionEnter(collision);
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
