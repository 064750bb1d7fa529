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
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/match/GameAiModel.h"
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

uint32_t LayerBit(std::string_view name) {
  const int layer = engine::Layers::NameToLayer(name);
  return layer < 0 ? 0u : 1u << layer;
}

constexpr float kHardHit = 200.0f;

}  // namespace

engine::Node* GhostContorll::EnsureMarker(engine::Node& runner) {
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
  engine::Transform& t = GetTransform();
  Rotate_ = t.EulerAngles();
  _originPos = t.Position();
  TagTrans = EnsureMarker(*GetNode());
  RegisterMsg(MSG::OnAgentUpdate, &GhostContorll::OnAgentUpdate);
  RegisterMsg(MSG::OnRoleCanBehaviour, &GhostContorll::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameReadyReplay, &GhostContorll::OnGameReadyReplay);
  RegisterMsg(MSG::OnClearMap, &GhostContorll::OnClearMap);
  RegisterMsg(MSG::OnRolePosReset, &GhostContorll::OnRolePosReset);
  GameModel::Ins().GhostContorll = this;
  _roleAnimation = GetNode()->GetComponentInChildren<GameRoleAnimation>(true);
  rigidbody = GetNode()->GetComponent<engine::RigidBody>();
  probeMask_ = ~(1u << engine::Layers::kIgnoreRaycast);
  floorMask_ = LayerBit("Floor");
  moveFloorMask_ = LayerBit("MoveFloor");
}

void GhostContorll::Start() {
  _defaultSpeed = Speed;
  if (engine::Node* m = TagTrans.Get()) m->SetActive(false);
  if (auto* body = rigidbody.Get()) body->maxDepenetrationVelocity = 10.0f;
}

void GhostContorll::WantJump() { _wantJump = GameModel::Ins().RoleControl; }

void GhostContorll::OnRolePosReset(const MsgArgs&) { ResetRoleData(); }

void GhostContorll::ResetRoleData() {
  _jumpTime = kJumpCooldown;
  isjump = true;
  GetTransform().SetPosition(_originPos);
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetSpeed(0);
    anim->SetControlTime(0);
    anim->PlayStart();
  }
  _addSpeed = Vec2(0.0f);
  _wantJump = false;
  _controlTime = _controlGroundTime = 0.0f;
  _h = _v = 0.0f;
  GetNode()->SetActive(true);

  GameMineModel& mine = GameMineModel::Ins();
  const int s = mine.RolePosIndex;
  engine::Node* rows = GetScene().FindNode("cAndR");
  if (engine::Node* row = rows ? rows->Find(LevelRules::StartRow(s)) : nullptr) {
    GetNode()->SetParent(row, true);
    GetTransform().SetLocalPosition(LevelRules::StartLocalPosition(s));
  } else {
    engine::Log::Error("ghost arena {} has no start row cAndR/{}: the runner stays where it is",
                       GameModel::Ins().LevelCurrent, LevelRules::StartRow(s));
  }
  const std::string family = std::to_string(mine.CurrentRoleId / 1000);
  if (!mine.RoleDefaultProp.contains(family)) {
    engine::Log::Error("no base properties for role family {} (profile tables not loaded?): keeping speed {}",
                       family, Speed);
    _defaultSpeed = Speed;
    return;
  }
  auto level = [&](RolePropEnum p) {
    return static_cast<float>(GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(p), family));
  };
  const int speed = static_cast<int>(RolePropEnum::Speed);
  const int agile = static_cast<int>(RolePropEnum::Agile);
  Speed = _defaultSpeed = mine.GetDefaultProp(speed) + mine.GetUpScale(speed) * level(RolePropEnum::Speed);
  ControlTime = mine.GetDefaultProp(agile) - mine.GetUpScale(agile) * level(RolePropEnum::Agile);
}

void GhostContorll::TakeInput() {
  // The joystick calls in every frame; it is read here rather than pushing into this controller.
  if (!stick_)
    if (engine::Node* ui = GameModel::Ins().UiRoot.Get()) stick_ = ui->GetComponentInChildren<GameControlUi>();
  if (auto* stick = stick_.Get()) WantMove(stick->Axes().x, stick->Axes().y);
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
  if (!GameModel::Ins().RoleControl) return;
  TakeInput();
  Tick(engine::Time::DeltaTime());
}

engine::Node* GhostContorll::FirstHit(const Vec3& from, const Vec3& dir, float length, uint32_t mask) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(const_cast<GhostContorll*>(this)->GetScene());
  if (!world) return nullptr;
  for (const engine::RaycastHit& hit : world->RaycastAll(from, dir, length, mask, engine::QueryTriggerInteraction::Ignore)) {
    if (!hit.node || hit.node == GetNode() || hit.node->IsChildOf(GetNode())) continue;
    return hit.node;
  }
  return nullptr;
}

bool GhostContorll::Grounded() const {
  const Vec3 p = GetTransform().Position() + Vec3(0, 0.5f, 0);
  return FirstHit(p, Vec3(0, -1, 0), 1.5f, floorMask_) != nullptr;
}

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
  if (!hit.node || !(moveFloorMask_ & (1u << hit.node->Layer())) || hit.point.y >= t.Position().y) return Vec3(0.0f);
  return glm::normalize(Vec3(0, hit.point.y - t.Position().y, 1.1f));
}

void GhostContorll::Tick(float dt) {
  engine::Transform& t = GetTransform();
  GameRoleAnimation* anim = _roleAnimation.Get();

  t.Translate(Vec3(_addSpeed.x * dt, 0, _addSpeed.y * dt), engine::Space::World);

  if (anim) anim->SetSpeed(std::abs(_v));
  const Vec3 ahead = _v > 0 ? t.Forward() : -t.Forward();
  if (!FirstHit(t.Position() + Vec3(0, 2, 0), ahead, 4.0f, probeMask_)) {
    Vec3 step = ProbeStep();
    if (step == Vec3(0.0f)) step = Vec3(0, 0, _v);
    t.Translate(step * Speed * dt, engine::Space::Self);
  }
  t.Rotate(Vec3(0, _h * RotateSpeed * dt, 0), engine::Space::Self);
  if (engine::Node* marker = TagTrans.Get()) {
    if (_v < 0) marker->GetTransform().SetLocalRotation(engine::EulerToQuat(Vec3(0, -180, 0)));
    if (_v > 0) marker->GetTransform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
  }

  const bool requested = engine::Input::GetButtonDown("Jump") || _wantJump;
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
  _wantJump = false;

  if (t.Position().y <= kFallY) FallOut();
  if (!GetNode()->ActiveSelf()) return;

  engine::RigidBody* body = rigidbody.Get();
  const Vec3 velocity = body ? body->Velocity() : Vec3(0.0f);
  const float speed = glm::length(velocity);
  if (velocity == Vec3(0.0f) || (_controlTime <= 0.0f && speed < 1.0f) || _controlGroundTime >= ControlGroundTime) {
    const bool wasOut = !_control;
    _control = true;
    if (body) body->FreezeRotation(true);
    _controlTime = -1.0f;
    _controlGroundTime = 0.0f;
    // The animation hears of the recovery once, not in every frame the runner stands in control.
    if (anim && wasOut) {
      anim->SetControlTime(-1);
      anim->StopCollided();
    }
  }
}

void GhostContorll::FallOut() {
  GameModel& model = GameModel::Ins();
  GetNode()->SetActive(false);
  model.AiRoleControl = false;
  if (!model.RoleControl) return;
  model.RoleControl = model.AiRoleControl = false;
  const int n = model.NowPeople;
  const bool placed = GhostRound::PlacedWhenOut(n);
  if (!placed)
    if (auto* anim = _roleAnimation.Get()) anim->Fail();
  if (auto* body = rigidbody.Get()) body->SetKinematic(true);
  GhostRound::EndForPlayer(placed, n, "fell");
}

void GhostContorll::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.node;
  if (!other) return;
  const std::string& layer = engine::Layers::LayerToName(other->Layer());
  GameRoleAnimation* anim = _roleAnimation.Get();
  if (layer == "Gear" || layer == "BallGear") {
    const float f = glm::length(collision.impulse) / engine::Time::FixedDeltaTime();
    if (f == 0.0f && _controlTime >= ControlTime) {
      _control = true;
      _controlTime = 0.0f;
    }
    if (f > kHardHit) {
      if (_control) _controlTime = ControlTime;
      _control = false;
      if (anim) anim->SetControlTime(_controlTime);
      RunnerSceneQuery::PlayAudio("GameCollide");
    } else if (_control) {
      _controlTime = 0.0f;
      if (anim) anim->SetTumble();
      RunnerSceneQuery::PlayAudio("GameTumble");
    }
    return;
  }
  if (layer == "Ignore2") return;
  if (other->Name() == "对象001" || other->Name() == "对象003") {
    engine::Node* door = other->Parent() ? other->Parent()->Parent() : nullptr;
    if (!door) return;
    auto& doors = GameAiModel::Ins().Doors;
    if (std::find(doors.begin(), doors.end(), door->InstanceId()) == doors.end()) doors.push_back(door->InstanceId());
  }
}

void GhostContorll::OnAgentUpdate(const MsgArgs& args) {
  engine::Node* chosen = args.empty() || !args[0].IsNode() ? nullptr : args[0].AsNode();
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
