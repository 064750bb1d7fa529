#include "game/runner/GameRoleContorll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/match/GameResultWindow.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/MSG.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Vec2;
using engine::Vec3;

namespace {

std::optional<Vec2> g_heldStick;
bool g_autoplay = false;

constexpr float kJumpLockSeconds = 1.3f;
constexpr float kHardHit = 200.0f;  // contact force (N) above which a gear knocks the runner down
// A jump pressed just after the floor ended still goes off: at 30 frames per second the floor is looked at
// half as often as at 60, and the press and the edge rarely fall in the same frame.
constexpr float kCoyoteSeconds = 0.15f;
// Since-ground time that no grace covers: set at take-off, so a jump lock ending in the air allows nothing.
constexpr float kAirborne = 1e6f;

uint32_t LayerBit(std::string_view name) {
  const int layer = engine::Layers::NameToLayer(name);
  return layer < 0 ? 0u : 1u << layer;
}

}  // namespace

void GameRoleContorll::HoldStick(std::optional<Vec2> stick) { g_heldStick = stick; }
std::optional<Vec2> GameRoleContorll::HeldStick() { return g_heldStick; }
void GameRoleContorll::SetAutoplay(bool on) { g_autoplay = on; }
bool GameRoleContorll::Autoplay() { return g_autoplay; }

void GameRoleContorll::Awake() {
  _originPos = GetTransform().Position();
  GameModel::Ins().GameRoleControl = this;
  _roleAnimation = GetNode()->GetComponentInChildren<GameRoleAnimation>(true);
  if (auto* anim = _roleAnimation.Get()) anim->SetSpeed(2);
  Id = GameModel::Ins().RoleId;
  RegisterMsg(MSG::OnRoleCanBehaviour, &GameRoleContorll::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &GameRoleContorll::OnGameWin);
  RegisterMsg(MSG::OnGameReadyReplay, &GameRoleContorll::OnGameReadyReplay);
  RegisterMsg(MSG::OnRolePosReset, &GameRoleContorll::OnRolePosReset);
  RegisterMsg(MSG::OnClearMap, &GameRoleContorll::OnClearMap);
  _defaultSpeed = Speed;
  _rigidbody = GetNode()->GetComponent<engine::RigidBody>();
  probeMask_ = ~(LayerBit("Ignore2") | LayerBit("Wood") | LayerBit("Ladder") | (1u << engine::Layers::kIgnoreRaycast));
  floorMask_ = LayerBit("Floor");
  // The probes are measured from the body's middle, as for a runner whose origin is its centre: ours stand
  // with their origin at the feet, and a probe ending at the feet would scrape the floor it stands on.
  if (auto* capsule = GetNode()->GetComponent<engine::CapsuleCollider>()) bodyCentre_ = capsule->center.y;
}

std::function<Vec2(GameRoleContorll&, bool&)> GameRoleContorll::Autopilot;

Vec3 GameRoleContorll::Centre() const { return GetTransform().Position() + Vec3(0, bodyCentre_, 0); }

engine::Quat GameRoleContorll::StickFrame() const {
  if (engine::Node* cam = _localMoveTrans.Get(); cam && cam->Parent()) return cam->Parent()->GetTransform().Rotation();
  return engine::Quat(1, 0, 0, 0);
}

void GameRoleContorll::WantMove(float h, float v) {
  _h = h;
  _v = v;
}

void GameRoleContorll::WantJump() { _wantJump = GameModel::Ins().RoleControl; }

void GameRoleContorll::SetAddSpeed(float x, float y) { _addSpeed += Vec2(x, y); }

Vec3 GameRoleContorll::GetDir() const {
  if (_h > 0) return Vec3(0, 1, 0);
  if (_h < 0) return Vec3(0, -1, 0);
  return Vec3(0);
}

bool GameRoleContorll::LineHits(const Vec3& from, const Vec3& to, uint32_t mask) const {
  return FirstHit(from, to, mask) != nullptr;
}

engine::Node* GameRoleContorll::FirstHit(const Vec3& from, const Vec3& to, uint32_t mask) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene());
  if (!world) return nullptr;
  const Vec3 d = to - from;
  const float length = glm::length(d);
  if (length <= 0.0f) return nullptr;
  // A cast that starts inside the runner's own capsule must not count the runner itself.
  engine::RaycastHit hit;
  if (!world->Raycast(from, d, &hit, length, mask, engine::QueryTriggerInteraction::Ignore, GetNode()) || !hit.node)
    return nullptr;
  return hit.rigidBody ? hit.rigidBody->GetNode() : hit.node;
}

bool GameRoleContorll::WayBlocked(const Vec3& from, const Vec3& to) const {
  engine::PhysicsWorld* world = RunnerSceneQuery::Physics(GetScene());
  if (!world) return false;
  const Vec3 d = to - from;
  float left = glm::length(d);
  if (left <= 0.0f) return false;
  const Vec3 dir = d / left;
  Vec3 origin = from;
  // A loose body that gives when pushed (a bursting door's panel, a turnstile's arm) is not a wall: the
  // runner walks into it and shoves it, as a player holding the stick against it expects. Other runners
  // still stop it. The cast goes on past such a body (a few at most lie on a metre).
  for (int passed = 0; passed < 4 && left > 0; ++passed) {
    engine::RaycastHit hit;
    if (!world->Raycast(origin, dir, &hit, left, probeMask_, engine::QueryTriggerInteraction::Ignore, GetNode()) ||
        !hit.node)
      return false;
    const engine::RigidBody* body = hit.rigidBody;
    const bool loose = body && !body->isKinematic && !body->GetNode()->CompareTag("Ai") &&
                       !body->GetNode()->CompareTag("Main");
    if (!loose) return true;
    const float on = hit.distance + 0.01f;
    origin += dir * on;
    left -= on;
  }
  return false;
}

bool GameRoleContorll::IsGround() {
  const Vec3 p = Centre();
  const bool hit = LineHits(p, p - Vec3(0, 1, 0), floorMask_);
  if (_falling) {
    _falling = !hit;
    if (hit) {
      if (auto* anim = _roleAnimation.Get()) anim->PlayStart();
      Speed = _defaultSpeed;
    }
  }
  return hit;
}

bool GameRoleContorll::InFallingLevel() const {
  const int level = GameModel::Ins().LevelCurrent;
  return (level >= 1000 && level <= 1002) || (level >= 2000 && level <= 2002);
}

Vec2 GameRoleContorll::TakeInput() {
  Vec2 in(_h, _v);
  if (g_heldStick) {
    in = *g_heldStick;
  } else if (in == Vec2(0.0f)) {
    in = Vec2(engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical"));
  }
  if (g_autoplay) {
    bool jump = false;
    in = AutoSteer(jump);
    if (jump) _wantJump = true;
  }
  return in;
}

Vec2 GameRoleContorll::AutoSteer(bool& jump) {
  if (Autopilot) return Autopilot(*this, jump);
  const Vec3 pos = GetTransform().Position();
  engine::Node* goal = GetScene().FindNode("win");
  Vec3 to = goal ? goal->GetTransform().Position() - pos : Vec3(0, 0, -10);
  to.y = 0;
  if (glm::length(to) < 0.5f) return Vec2(0.0f);
  const Vec3 dir = glm::normalize(to);

  // Jump when the floor ends a little ahead, or when something solid that is not a runner stands in front
  // at knee height; walk round runners standing in the way.
  Vec3 want = dir;
  const Vec3 ahead = pos + dir * 2.2f;
  const bool gap = !LineHits(ahead + Vec3(0, 2.5f, 0), ahead - Vec3(0, 3.0f, 0), floorMask_);
  const Vec3 knee = pos + Vec3(0, 0.35f, 0);
  engine::Node* low = FirstHit(knee, knee + dir * 1.0f, probeMask_);
  const bool lowIsRunner = low && (low->CompareTag("Ai") || low->CompareTag("Main"));
  const Vec3 chest = pos + Vec3(0, 1.0f, 0);
  engine::Node* blocker = FirstHit(chest, chest + dir * 1.8f, probeMask_);
  if (blocker && (blocker->CompareTag("Ai") || blocker->CompareTag("Main"))) {
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
    const float away = glm::dot(pos - blocker->GetTransform().Position(), side) >= 0 ? 1.0f : -1.0f;
    want = side * away;
  }
  jump = gap || (low && !lowIsRunner);

  // The stick moves the runner by pivot * (-h, 0, -v): invert that for the wanted direction.
  const Vec3 local = glm::inverse(StickFrame()) * want;
  Vec2 stick(-local.x, -local.z);
  const float m = std::max(std::abs(stick.x), std::abs(stick.y));
  if (m > 0) stick /= m;
  return stick;
}

void GameRoleContorll::Update() {
  GameModel& model = GameModel::Ins();
  if (!model.RoleControl) return;
  const float dt = engine::Time::DeltaTime();
  engine::Transform& t = GetTransform();

  t.Translate(Vec3(_addSpeed.x * dt, 0, -_addSpeed.y * dt), engine::Space::World);

  const Vec2 input = TakeInput();
  if (_control) {
    float g = input.x;
    float f = input.y;
    if (g != 0 || f != 0) {
      const Vec3 p = Centre();
      const Vec3 head = p + Vec3(0, 1, 0);
      const Vec3 side = g > 0 ? Vec3(-1, 0, 0) : Vec3(1, 0, 0);
      if (WayBlocked(head, p + side)) g = 0;
      const Vec3 depth = f > 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1);
      if (WayBlocked(head, p + depth)) f = 0;

      engine::Quat frame(1, 0, 0, 0);
      if (engine::Node* cam = _localMoveTrans.Get(); cam && cam->Parent()) frame = cam->Parent()->GetTransform().Rotation();
      t.Translate(frame * Vec3(-g * Speed * dt, 0, -f * Speed * dt), engine::Space::World);
      if (g != 0 || f != 0) {
        const Vec3 look = frame * Vec3(0, 0, 1) * -f + frame * Vec3(1, 0, 0) * -g;
        t.SetRotation(engine::LookRotation(look, Vec3(0, 1, 0)));
      }
    }
    if (auto* anim = _roleAnimation.Get()) anim->SetSpeed(std::abs(f) + std::abs(g));
    if (!_jumping) {
      if (IsGround())
        _sinceGround = 0;
      else
        _sinceGround += dt;
      if (_sinceGround <= kCoyoteSeconds && (_wantJump || engine::Input::GetButtonDown("Jump"))) BeginJump();
    }
  } else {
    _controlTime -= dt;
    if (IsGround()) _controlGroundTime += dt;
    engine::RigidBody* body = _rigidbody.Get();
    const Vec3 velocity = body ? body->Velocity() : Vec3(0);
    const float speed = glm::length(velocity);
    if (velocity == Vec3(0) || (_controlTime <= 0 && speed < 1) || _controlGroundTime >= ControlGroundTime) {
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
  _wantJump = false;

  if (InFallingLevel()) {
    const Vec3 p = Centre();
    if (LineHits(p + Vec3(0, 1, 0), p - Vec3(0, 5, 0), floorMask_)) {
      _failTime = 0;
    } else {
      _failTime += dt;
      if (_failTime >= 1.0f) {
        _falling = true;
        _failTime = 0;
        if (auto* anim = _roleAnimation.Get()) anim->SetFailing();
        Speed *= 0.7f;
      }
    }
  }
}

void GameRoleContorll::BeginJump() {
  RunnerSceneQuery::PlayAudio("GameJump");
  _jumping = true;
  _sinceGround = kAirborne;
  if (auto* body = _rigidbody.Get()) body->AddForce(Vec3(0, 1.5f * Jump, 0), engine::ForceMode::Impulse);
  StartSequence(JumpLock());
  if (_controlGroundTime <= 0 && _controlTime <= 0)
    if (auto* anim = _roleAnimation.Get()) anim->Jump();
}

engine::Sequence GameRoleContorll::JumpLock() {
  co_await engine::WaitSeconds(kJumpLockSeconds);
  _jumping = false;
}

void GameRoleContorll::OnCollisionEnter(const engine::Collision& collision) {
  engine::Node* other = collision.node;
  if (!other) return;
  const std::string& layer = engine::Layers::LayerToName(other->Layer());
  if (layer == "Gear" || layer == "BallGear") {
    const float m = glm::length(collision.impulse) / engine::Time::FixedDeltaTime();
    if (m == 0 && _controlTime >= ControlTime) {
      _control = true;
      _controlTime = 0;
    }
    if (m > kHardHit) {
      if (_control) _controlTime = ControlTime;
      _control = false;
      if (auto* anim = _roleAnimation.Get()) anim->SetControlTime(_controlTime);
      RunnerSceneQuery::PlayAudio("GameCollide");
    } else if (_control) {
      _controlTime = 0;
      if (auto* anim = _roleAnimation.Get()) anim->SetTumble();
      RunnerSceneQuery::PlayAudio("GameTumble");
    }
    return;
  }
  // Door panels: remembering the door lets the computer runners tell tried doors from untried ones.
  if (layer == "Ignore2") return;
  if (other->Name() == "对象001" || other->Name() == "对象003") {
    engine::Node* door = other->Parent() ? other->Parent()->Parent() : nullptr;
    if (!door) return;
    auto& doors = GameAiModel::Ins().Doors;
    if (std::find(doors.begin(), doors.end(), door->InstanceId()) == doors.end()) doors.push_back(door->InstanceId());
  }
}

void GameRoleContorll::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node || engine::Layers::LayerToName(node->Layer()) != "Fall") return;
  GameModel& model = GameModel::Ins();
  if (!model.RoleControl) return;
  FailOrFinishByFall();
}

void GameRoleContorll::FailOrFinishByFall() {
  GameModel& model = GameModel::Ins();
  model.RoleControl = false;
  model.AiRoleControl = false;
  GameRoleAnimation* anim = _roleAnimation.Get();
  if (model.CurrentHaveRoleCount > 9) {
    ExecuteMsg(MSG::OnMainRoleFail);
    GetNode()->SetActive(false);
    if (anim) anim->Fail();
    if (auto* body = _rigidbody.Get()) body->SetKinematic(true);
    if (GameResultWindow* result = GameResultWindow::Open(model.UiRoot.Get())) result->SetFail();
  } else {
    model.CurrentSelfWinNum = model.CurrentHaveRoleCount + 1;
    model.CurrentSelfWinTime = engine::Clock::Now();
    ExecuteMsg(MSG::OnGameWin, {MsgValue(model.RoleId)});
    GetNode()->SetActive(false);
    if (auto* body = _rigidbody.Get()) body->SetKinematic(true);
    if (anim) anim->Win();
  }
}

void GameRoleContorll::OnRoleCanBehaviour(const MsgArgs&) {
  GameModel& model = GameModel::Ins();
  model.RoleControl = true;
  if (auto* body = _rigidbody.Get()) body->SetKinematic(false);
  const Vec3 here = GetTransform().Position();
  model.AiLifePoint = here;
  LifePoint = here;
  model.AiLifeLimit = 20;
  LifeLimit = 20;
}

void GameRoleContorll::OnGameWin(const MsgArgs& args) {
  GameModel::Ins().RoleControl = false;
  const int id = args.empty() ? -1 : args[0].AsInt();
  if (auto* anim = _roleAnimation.Get()) {
    if (id == Id)
      anim->Win();
    else
      anim->Fail();
  }
  if (auto* body = _rigidbody.Get()) body->SetKinematic(true);
}

void GameRoleContorll::OnGameReadyReplay(const MsgArgs&) {
  GameModel::Ins().RoleControl = false;
  if (auto* body = _rigidbody.Get()) body->SetKinematic(true);
}

void GameRoleContorll::OnRolePosReset(const MsgArgs&) {
  GetTransform().SetPosition(_originPos);
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetSpeed(0);
    anim->SetControlTime(0);
    anim->PlayStart();
  }
  _addSpeed = Vec2(0.0f);
  _jumping = _falling = _wantJump = false;
  _h = _v = 0;
  _controlTime = _controlGroundTime = 0;
  _sinceGround = 0;
  GetNode()->SetActive(true);

  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentSkinId = GameLocalSave::GetSkin(GameLocalSave::Key::CurrentSkin);
  try {
    const int saved = std::stoi(GameLocalSave::GetRoleId(GameLocalSave::Key::CurrentRoleId));
    // A save edited to a role the table lacks would leave the runner without its properties: the role the
    // profile checked at start-up stays.
    if (mine.RoleDefaultProp.empty() || mine.RoleDefaultProp.contains(std::to_string(saved / 1000)))
      mine.CurrentRoleId = saved;
    else
      engine::Log::Warn("save: CurrentRoleIdKey holds role {}, which the role table lacks; keeping role {}", saved,
                        mine.CurrentRoleId);
  } catch (const std::exception&) {
    engine::Log::Error("CurrentRoleIdKey holds no role id; keeping role {}", mine.CurrentRoleId);
  }
  mine.CurrentColorId = GameLocalSave::GetRoleColor(GameLocalSave::Key::CurrentRoleColor);

  PlaceOnStartSlot();
  ApplyRoleProperties();
  _localMoveTrans = RunnerSceneQuery::MainCamera(GetScene());
}

void GameRoleContorll::PlaceOnStartSlot() {
  const int s = GameMineModel::Ins().RolePosIndex;
  const std::string row = std::to_string(s / 6);
  engine::Node* rows = GetScene().FindNode("cAndR");
  engine::Node* parent = rows ? rows->Find(row) : nullptr;
  if (!parent) {
    engine::Log::Error("level {} has no start row cAndR/{}: the runner stays where it is",
                       GameModel::Ins().LevelCurrent, row);
    return;
  }
  GetNode()->SetParent(parent, true);
  GetTransform().SetLocalPosition(Vec3(static_cast<float>(s % 6) * 5.0f - 12.0f, -278.47f, 0.0f));
}

void GameRoleContorll::ApplyRoleProperties() {
  const GameMineModel& mine = GameMineModel::Ins();
  const int roleId = mine.CurrentRoleId;
  const std::string family = std::to_string(roleId / 1000);
  if (!mine.RoleDefaultProp.contains(family)) {
    engine::Log::Error("no base properties for role family {} (profile tables not loaded?): keeping speed {}",
                       family, Speed);
    _defaultSpeed = Speed;
    return;
  }
  auto level = [&](RolePropEnum p) {
    return static_cast<float>(GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(p), family));
  };
  auto base = [&](RolePropEnum p) { return mine.GetDefaultProp(static_cast<int>(p)); };
  const float k = roleId >= 2000 && roleId <= 2999 ? 0.0875f : roleId >= 3000 && roleId <= 3999 ? 0.075f : 0.0625f;
  const float j = roleId >= 3000 && roleId <= 3999 ? 0.055f : 0.03f;
  Speed = _defaultSpeed = base(RolePropEnum::Speed) + level(RolePropEnum::Speed) * k;
  Jump = base(RolePropEnum::Jump) + level(RolePropEnum::Jump) * j;
  ControlTime = base(RolePropEnum::Agile) - 0.1f * level(RolePropEnum::Agile);
}

void GameRoleContorll::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  StopAllSequences();
  engine::Node::Destroy(GetNode());
  GameModel::Ins().RoleControl = false;
}

void GameRoleContorll::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("Jump", Jump);
  v.Visit("LifePoint", LifePoint);
  v.Visit("LifeLimit", LifeLimit);
  v.Visit("ControlTime", ControlTime);
  v.Visit("ControlGroundTime", ControlGroundTime);
  v.Visit("Id", Id);
}
