/*
 * Drives the player's runner from input to movement, jumping and the end of the round. While
 * GameModel::RoleControl is set, Update() gathers the stick into _h and _v and hands over to
 * Tick(), which drifts, moves, turns, jumps, checks for a fall and then tries to recover. Speed,
 * stick and knock-down values are references into motor_, so writing them here changes the motor's
 * own state. Awake() must run before the first Tick(), because it binds the motor and builds the
 * layer masks the ray probes use. Round events arrive as messages registered there.
 */
#include "game/modes/GhostContorll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostAutopilot.h"
#include "game/modes/GhostRound.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"
#include "game/runner/GameControlUi.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// An unknown layer gives an empty mask, which also keeps a negative index out of the shift.
// ProbeStep() treats an empty mask as "no moving floors".
uint32_t LayerBit(std::string_view name) {
  const int layer = engine::Layers::NameToLayer(name);
  return layer < 0 ? 0u : 1u << layer;
}

}  // namespace

GhostContorll::GhostContorll() : RunnerMotorOwner(MotorSettings()) {
  Speed = _defaultSpeed = 15.0f;
}

// It steers and jumps by itself; its knock-downs, recovery and reset speed are the race player's.
RunnerMotorSettings GhostContorll::MotorSettings() {
  return GameRoleContorll::MotorSettings();
}

engine::Node* GhostContorll::EnsureMarker(engine::Node& runner) {
  // A marker that came with the model is returned as it is, possibly visible; Start() hides it.
  if (engine::Node* marker = runner.Find("luloutou")) return marker;
  engine::Node* marker = runner.CreateChild("luloutou");
  marker->GetTransform().SetLocalPosition(Vec3(0, 3.0f, 0));
  engine::Node* gem = marker->CreateChild("gem");
  gem->GetTransform().SetLocalPose(Vec3(0), engine::EulerToQuat(Vec3(45, 0, 45)), Vec3(0.9f));
  auto* r = gem->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::MeshBuilder::Shared("box"));
  r->GetMaterial().color = engine::Color(1.0f, 0.18f, 0.25f, 1.0f);
  r->GetMaterial().emission = 0.5f;
  r->castShadow = false;
  marker->SetActive(false);
  return marker;
}

void GhostContorll::VisitFields(engine::FieldVisitor& vis) {
  MonoBase::VisitFields(vis);
  vis.Visit("Speed", Speed);
  vis.Visit("RotateSpeed", RotateSpeed);
  vis.Visit("jumespeed", jumespeed);
  vis.Visit("ControlTime", ControlTime);
  vis.Visit("ControlGroundTime", ControlGroundTime);
}

void GhostContorll::Awake() {
  motor_.Bind(*this);
  // Kept before any steering so that OnGameReadyReplay() can turn the runner back to it.
  Rotate_ = GetTransform().EulerAngles();
  TagTrans = EnsureMarker(*GetNode());
  RegisterMsg(MSG::OnAgentUpdate, &GhostContorll::OnAgentUpdate);
  RegisterMsg(MSG::OnRoleCanBehaviour, &GhostContorll::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameReadyReplay, &GhostContorll::OnGameReadyReplay);
  RegisterMsg(MSG::OnClearMap, &GhostContorll::OnClearMap);
  RegisterMsg(MSG::OnRolePosReset, &GhostContorll::OnRolePosReset);
  GameModel::Ins().GhostContorll = this;
  probeMask_ = ~(1u << engine::Layers::kIgnoreRaycast);
  floorMask_ = LayerBit("Floor");
  moveFloorMask_ = LayerBit("MoveFloor");
}

void GhostContorll::Start() {
  // Takes over a Speed set through the visited fields since construction, which would otherwise
  // leave the default at 15.
  _defaultSpeed = Speed;
  if (engine::Node* m = TagTrans.Get()) m->SetActive(false);
  if (auto* body = rigidbody.Get()) body->SetMaxDepenetrationVelocity(10.0f);
}

void GhostContorll::WantJump() {
  // A request made without control stores false, so it also drops an earlier pending one.
  _wantJump = GameModel::Ins().RoleControl;
}

void GhostContorll::OnRolePosReset(const MsgArgs&) {
  ResetRoleData();
}

// Makes the runner ready for a round: jump available, motor state cleared, node active and on its
// start slot. The upgrade levels are applied last, and a role family without base properties
// leaves Speed and ControlTime as they were.
void GhostContorll::ResetRoleData() {
  _jumpTime = kJumpCooldown;
  isjump = true;
  motor_.ResetState();
  GetNode()->SetActive(true);

  GameMineModel& mine = GameMineModel::Ins();
  motor_.PlaceOnStartSlot(mine.RolePosIndex, "the runner");
  // Integer division drops the last three digits of the role id: 3012 belongs to family "3".
  const std::string family = std::to_string(mine.CurrentRoleId / 1000);
  if (!mine.RoleDefaultProp.contains(family)) {
    engine::Log::Error("no base properties for role family {} (profile tables not loaded?): keeping speed {}",
                       family, Speed);
    _defaultSpeed = Speed;
    return;
  }
  auto level = [&](RolePropEnum p) {
    return static_cast<float>(
        GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(p), family));
  };
  const int speed = static_cast<int>(RolePropEnum::Speed);
  const int agile = static_cast<int>(RolePropEnum::Agile);
  // Speed grows with its level: base 15, scale 0.5 and level 4 give 15 + 0.5 * 4 = 17.
  Speed = _defaultSpeed = mine.GetDefaultProp(speed) + mine.GetUpScale(speed) * level(RolePropEnum::Speed);
  // Agility works the other way and shortens the knock-down: base 2, scale 0.1 and level 3 give
  // 1.7 s.
  ControlTime = mine.GetDefaultProp(agile) - mine.GetUpScale(agile) * level(RolePropEnum::Agile);
}

// Sources are applied in turn and the later one overwrites _h and _v, so the order of these blocks
// is the order of precedence.
void GhostContorll::TakeInput() {
  // The joystick calls in every frame; it is read here rather than pushing into this controller.
  if (!stick_)
    if (engine::Node* ui = GameModel::Ins().UiRoot.Get())
      stick_ = ui->GetComponentInChildren<GameControlUi>();
  if (auto* stick = stick_.Get()) WantMove(stick->Axes().x, stick->Axes().y);
  // A held stick wins even when it is centred; the keyboard is read only without one and with both
  // axes at zero.
  if (auto held = GameRoleContorll::HeldStick()) {
    WantMove(held->x, held->y);
  } else if (_h == 0.0f && _v == 0.0f) {
    WantMove(engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical"));
  }
  if (GameRoleContorll::Autoplay()) {
    const Vec2 steer = GhostAutopilot::Steer(*this);
    WantMove(steer.x, steer.y);
  }
}

void GhostContorll::Update() {
  // Without control the whole tick is skipped, so floor drift, the jump cooldown, the fall check
  // and recovery pause as well.
  if (!GameModel::Ins().RoleControl) return;
  TakeInput();
  Tick(engine::Time::DeltaTime());
}

// Asks for all hits along the ray because the runner's own colliders, or those of its children,
// may be among them and must not count. Triggers are ignored. Callers use the result only as a yes
// or no.
engine::Node* GhostContorll::FirstHit(const Vec3& from, const Vec3& dir, float length, uint32_t mask) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(const_cast<GhostContorll*>(this)->GetScene());
  if (!world) return nullptr;
  for (const engine::RaycastHit& hit :
       world->RaycastAll(from, dir, length, mask, engine::QueryTriggerInteraction::Ignore)) {
    if (!hit.node || hit.node == GetNode() || hit.node->IsChildOf(GetNode())) continue;
    return hit.node;
  }
  return nullptr;
}

bool GhostContorll::Grounded() const {
  // Starting 0.5 m up keeps the ray's origin above a floor the feet touch or slightly sink into;
  // 1.5 m of length then reaches 1 m below the position.
  const Vec3 p = GetTransform().Position() + Vec3(0, 0.5f, 0);
  return FirstHit(p, Vec3(0, -1, 0), 1.5f, floorMask_) != nullptr;
}

// Casts down from 20 m above a point up to 1.1 m along the forward axis, shifted by the keyboard
// axis and not by _v. A zero vector tells Tick() to use its flat step.
Vec3 GhostContorll::ProbeStep() {
  v = engine::Input::GetAxisRaw("Vertical");
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene());
  if (!world || !moveFloorMask_) return Vec3(0.0f);
  const engine::Transform& t = GetTransform();
  const Vec3 from = t.Position() + Vec3(0, 20, 0) + t.Forward() * v * 1.1f;
  engine::RaycastHit hit;
  if (!world->Raycast(from, Vec3(0, -1, 0), &hit, std::numeric_limits<float>::infinity(), probeMask_,
                      engine::QueryTriggerInteraction::Ignore))
    return Vec3(0.0f);
  // Only a moving floor lower than the runner changes the step; one at the same height or higher
  // gives zero.
  if (!hit.node || !(moveFloorMask_ & (1u << hit.node->Layer())) || hit.point.y >= t.Position().y)
    return Vec3(0.0f);
  // The step has unit length, so the slope does not add speed: a floor 1.1 m lower gives about (0,
  // -0.71, 0.71).
  return glm::normalize(Vec3(0, hit.point.y - t.Position().y, 1.1f));
}

void GhostContorll::Tick(float dt) {
  engine::Transform& t = GetTransform();
  GameRoleAnimation* anim = motor_._roleAnimation.Get();

  motor_.Drift(dt);

  if (anim) anim->SetSpeed(std::abs(_v));
  // The wall probe looks the way the runner is about to move, from 2 m above its position. A hit
  // blocks the step only; turning below still works.
  const Vec3 ahead = _v > 0 ? t.Forward() : -t.Forward();
  if (!FirstHit(t.Position() + Vec3(0, 2, 0), ahead, 4.0f, probeMask_)) {
    Vec3 step = ProbeStep();
    // The flat step scales with the stick: _v = 0.5 at Speed 15 covers 7.5 m per second.
    if (step == Vec3(0.0f)) step = Vec3(0, 0, _v);
    t.Translate(step * Speed * dt, engine::Space::Self);
  }
  t.Rotate(Vec3(0, _h * RotateSpeed * dt, 0), engine::Space::Self);
  if (engine::Node* marker = TagTrans.Get()) {
    // The marker faces the direction of travel and keeps its last facing while _v is 0.
    if (_v < 0) marker->GetTransform().SetLocalRotation(engine::EulerToQuat(Vec3(0, -180, 0)));
    if (_v > 0) marker->GetTransform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }

  const bool requested = engine::Input::GetButtonDown("Jump") || _wantJump;
  // The cooldown runs from the moment of the jump, not from landing. After 1.4 s isjump is set
  // again, and the next jump still has to pass Grounded().
  if (isjump) {
    if (requested && Grounded()) {
      if (auto* body = rigidbody.Get()) body->AddForce(Vec3(0, jumespeed, 0), engine::ForceMode::Impulse);
      if (anim) anim->Jump();
      RunnerSceneQuery::PlayAudio("GameJump");
      isjump = false;
    }
  } else {
    _jumpTime -= dt;
    if (_jumpTime <= 0.0f) {
      _jumpTime = kJumpCooldown;
      isjump = true;
    }
  }
  // Cleared in every tick, so a request made in the air or during the cooldown is lost rather than
  // saved for later.
  _wantJump = false;

  if (t.Position().y <= kFallY) FallOut();
  // FallOut() has just deactivated a fallen runner, which must not go on to recover.
  if (!GetNode()->ActiveSelf()) return;

  // Getting up is looked at in every frame: losing control only changes the animation, the runner goes on.
  motor_.TryRecover();
}

// Takes the runner out and settles its round. RoleControl works as the latch: once it is false, a
// further fall only hides the runner and no second result is declared.
void GhostContorll::FallOut() {
  GameModel& model = GameModel::Ins();
  GetNode()->SetActive(false);
  model.AiRoleControl = false;
  if (!model.RoleControl) return;
  model.RoleControl = model.AiRoleControl = false;
  // The same count decides between placed and out and becomes the placing, so 5 runners in means
  // fifth place.
  const int n = model.NowPeople;
  const bool placed = GhostRound::PlacedWhenOut(n);
  if (!placed)
    if (auto* anim = motor_._roleAnimation.Get()) anim->Fail();
  if (auto* body = rigidbody.Get()) body->SetKinematic(true);
  GhostRound::EndForPlayer(placed, n, "fell");
}

void GhostContorll::OnCollisionEnter(const engine::Collision& collision) {
  motor_.OnCollisionEnter(collision);
}

void GhostContorll::OnAgentUpdate(const MsgArgs& args) {
  engine::Node* chosen = args.empty() || !args[0].IsNode() ? nullptr : args[0].AsNode();
  // A message without a node, or one naming another runner, hides the marker.
  if (engine::Node* marker = TagTrans.Get()) marker->SetActive(chosen == GetNode());
}

void GhostContorll::OnRoleCanBehaviour(const MsgArgs&) {
  if (auto* body = rigidbody.Get()) body->SetKinematic(false);
}

void GhostContorll::OnGameReadyReplay(const MsgArgs&) {
  if (engine::Node* marker = TagTrans.Get()) {
    marker->SetActive(false);
    marker->GetTransform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }
  GetTransform().SetRotation(engine::EulerToQuat(Rotate_));
}

void GhostContorll::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  StopAllSequences();
  engine::Node::Destroy(GetNode());
  GameModel::Ins().RoleControl = false;
}
