/*
 * Steers the player's runner each frame and carries it through the stages of a round by answering
 * messages. Awake binds the motor and registers the handlers; OnRolePosReset then places the
 * runner and derives its properties, and OnRoleCanBehaviour opens play. From there Update feeds
 * input to the motor until a win, a fall, a replay or a map clear closes play again. The switch
 * for this is RoleControl in the shared GameModel: while it is false, Update returns at once and
 * fall zones are ignored.
 */
#include "game/runner/GameRoleContorll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/match/GameResultWindow.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// An empty optional means no stick is held, which differs from a stick held at (0, 0): the latter
// still overrides touch and keys and keeps the runner standing.
std::optional<Vec2> g_heldStick;
bool g_autoplay = false;

// A negative layer number yields an empty mask, because shifting by a negative count is undefined.
// Such a name then adds nothing to a mask it is combined into.
uint32_t LayerBit(std::string_view name) {
  const int layer = engine::Layers::NameToLayer(name);
  return layer < 0 ? 0u : 1u << layer;
}

}  // namespace

void GameRoleContorll::HoldStick(std::optional<Vec2> stick) {
  g_heldStick = stick;
}
std::optional<Vec2> GameRoleContorll::HeldStick() {
  return g_heldStick;
}
void GameRoleContorll::SetAutoplay(bool on) {
  g_autoplay = on;
}
bool GameRoleContorll::Autoplay() {
  return g_autoplay;
}

// MotorSettings is static, so it can supply the base class before this object exists. The base
// must come first anyway, as the reference members Speed, Jump and the control times bind to its
// motor_.
GameRoleContorll::GameRoleContorll() : RunnerMotorOwner(MotorSettings()) {}

RunnerMotorSettings GameRoleContorll::MotorSettings() {
  RunnerMotorSettings s;
  s.steering = RunnerMotorSettings::Steering::Stick;
  s.jumpLockSeconds = 1.3f;
  s.controlTime = 2.0f;  // then from the Agile property at every reset
  s.controlGroundTime = 1.0f;
  s.hardHitForce = 200.0f;
  s.tumbles = true;
  s.sounds = true;
  return s;
}

void GameRoleContorll::Awake() {
  motor_.Bind(*this);
  GameModel::Ins().GameRoleControl = this;
  if (auto* anim = motor_._roleAnimation.Get()) anim->SetSpeed(2);
  Id = GameModel::Ins().RoleId;
  RegisterMsg(MSG::OnRoleCanBehaviour, &GameRoleContorll::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &GameRoleContorll::OnGameWin);
  RegisterMsg(MSG::OnGameReadyReplay, &GameRoleContorll::OnGameReadyReplay);
  RegisterMsg(MSG::OnRolePosReset, &GameRoleContorll::OnRolePosReset);
  RegisterMsg(MSG::OnClearMap, &GameRoleContorll::OnClearMap);
  // Holds the motor's initial speed as the default until a position reset derives one from the
  // role.
  motor_.DefaultSpeed = Speed;
  // The mask is inverted: the layers named here are skipped by the obstacle probes in AutoSteer
  // and the remaining ones can be hit.
  probeMask_ =
      ~(LayerBit("Ignore2") | LayerBit("Wood") | LayerBit("Ladder") | (1u << engine::Layers::kIgnoreRaycast));
  floorMask_ = LayerBit("Floor");
}

std::function<Vec2(GameRoleContorll&, bool&)> GameRoleContorll::Autopilot;

Vec3 GameRoleContorll::Centre() const {
  return motor_.Centre();
}

engine::Quat GameRoleContorll::StickFrame() const {
  // The parent's rotation is used, so the camera's own rotation relative to its pivot does not
  // bend the steering. A camera without a parent gives identity as well.
  if (engine::Node* cam = _localMoveTrans.Get(); cam && cam->Parent())
    return cam->Parent()->GetTransform().Rotation();
  return engine::Quat(1, 0, 0, 0);
}

// The values stay in the motor until the next call, since Update does not clear them as it does
// the jump request.
void GameRoleContorll::WantMove(float h, float v) {
  motor_._h = h;
  motor_._v = v;
}

void GameRoleContorll::WantJump() {
  // This assigns instead of only setting the flag, so a press while play is closed also drops a
  // request still pending.
  motor_._wantJump = GameModel::Ins().RoleControl;
}

void GameRoleContorll::SetAddSpeed(float x, float y) {
  motor_.SetAddSpeed(x, y);
}

Vec3 GameRoleContorll::GetDir() const {
  if (motor_._h > 0) return Vec3(0, 1, 0);
  if (motor_._h < 0) return Vec3(0, -1, 0);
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
  // Two equal points give no direction to cast along, so they count as no hit.
  if (length <= 0.0f) return nullptr;
  // A cast that starts inside the runner's own capsule must not count the runner itself.
  engine::RaycastHit hit;
  if (!world->Raycast(from, d, &hit, length, mask, engine::QueryTriggerInteraction::Ignore, GetNode()) ||
      !hit.node)
    return nullptr;
  // A collider may sit on a different node from its body. Returning the body's node lets AutoSteer
  // compare the tag of the whole runner or obstacle.
  return hit.rigidBody ? hit.rigidBody->GetNode() : hit.node;
}

bool GameRoleContorll::IsGround() {
  return motor_.LookDown();
}

bool GameRoleContorll::InFallingLevel() const {
  const int level = GameModel::Ins().LevelCurrent;
  return LevelRules::IsModeRound(level, LevelKind::Memory) || LevelRules::IsModeRound(level, LevelKind::Hive);
}

Vec2 GameRoleContorll::TakeInput() {
  Vec2 in(motor_._h, motor_._v);
  if (g_heldStick) {
    in = *g_heldStick;
  } else if (in == Vec2(0.0f)) {
    in = Vec2(engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical"));
  }
  // Autoplay comes last and replaces the stick chosen above, even a held one.
  if (g_autoplay) {
    bool jump = false;
    in = AutoSteer(jump);
    // The flag is only raised here, never lowered, so a jump the player requested in the same
    // frame survives.
    if (jump) motor_._wantJump = true;
  }
  return in;
}

Vec2 GameRoleContorll::AutoSteer(bool& jump) {
  if (Autopilot) return Autopilot(*this, jump);
  const Vec3 pos = GetTransform().Position();
  // Without a node named "win" the runner heads along world -Z.
  engine::Node* goal = GetScene().FindNode("win");
  Vec3 to = goal ? goal->GetTransform().Position() - pos : Vec3(0, 0, -10);
  to.y = 0;
  // Height was removed first, so a goal straight overhead counts as reached. Stopping here also
  // keeps normalize away from a zero vector.
  if (glm::length(to) < 0.5f) return Vec2(0.0f);
  const Vec3 dir = glm::normalize(to);

  // Jump when the floor ends a little ahead, or when something solid that is not a runner stands in front
  // at knee height; walk round runners standing in the way.
  Vec3 want = dir;
  const Vec3 ahead = pos + dir * 2.2f;
  // The probe is vertical, 2.2 m ahead, from 2.5 m above the runner's position to 3 m below it.
  // Finding no floor on that stretch means a gap.
  const bool gap = !LineHits(ahead + Vec3(0, 2.5f, 0), ahead - Vec3(0, 3.0f, 0), floorMask_);
  const Vec3 knee = pos + Vec3(0, 0.35f, 0);
  engine::Node* low = FirstHit(knee, knee + dir * 1.0f, probeMask_);
  const bool lowIsRunner = low && (low->CompareTag("Ai") || low->CompareTag("Main"));
  const Vec3 chest = pos + Vec3(0, 1.0f, 0);
  engine::Node* blocker = FirstHit(chest, chest + dir * 1.8f, probeMask_);
  if (blocker && (blocker->CompareTag("Ai") || blocker->CompareTag("Main"))) {
    const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), dir));
    // The sign tells on which side of the blocker the runner already stands, so it sidesteps
    // further that way. Standing exactly in line gives 1.
    const float away = glm::dot(pos - blocker->GetTransform().Position(), side) >= 0 ? 1.0f : -1.0f;
    want = side * away;
  }
  jump = gap || (low && !lowIsRunner);

  // The stick moves the runner by pivot * (-h, 0, -v): invert that for the wanted direction.
  const Vec3 local = glm::inverse(StickFrame()) * want;
  Vec2 stick(-local.x, -local.z);
  const float m = std::max(std::abs(stick.x), std::abs(stick.y));
  // Scales the larger axis to full deflection and keeps the direction: (0.3, 0.6) becomes (0.5,
  // 1).
  if (m > 0) stick /= m;
  return stick;
}

void GameRoleContorll::Update() {
  GameModel& model = GameModel::Ins();
  if (!model.RoleControl) return;
  const float dt = engine::Time::DeltaTime();
  RunnerMotor& m = motor_;

  // Runs before the control check, so floor drift also acts on a runner that is knocked down.
  m.Drift(dt);
  const Vec2 input = TakeInput();
  if (m._control) {
    const Vec2 run = m.Move(input, StickFrame(), dt);
    if (auto* anim = m._roleAnimation.Get()) anim->SetSpeed(std::abs(run.y) + std::abs(run.x));
    m.JumpStep(m._wantJump || engine::Input::GetButtonDown("Jump"), dt);
  } else {
    m.KnockDownStep(dt);
  }
  // Cleared after both branches, so a jump requested during a knock-down is dropped and does not
  // fire once control returns.
  m._wantJump = false;

  if (InFallingLevel()) {
    const Vec3 p = Centre();
    // The line reaches from 1 m above the centre to 5 m below it, so a jump above a floor within
    // that reach does not count as falling.
    if (LineHits(p + Vec3(0, 1, 0), p - Vec3(0, 5, 0), floorMask_)) {
      _failTime = 0;
    } else {
      _failTime += dt;
      // The floor must be missing for a full second without a break, as one frame with floor
      // zeroes the timer. Another such second applies the factor again: 8 becomes 5.6, then 3.92
      // if nothing resets Speed between. DefaultSpeed is left unscaled.
      if (_failTime >= 1.0f) {
        m._falling = true;
        _failTime = 0;
        if (auto* anim = m._roleAnimation.Get()) anim->SetFailing();
        Speed *= 0.7f;
      }
    }
  }
}

void GameRoleContorll::OnCollisionEnter(const engine::Collision& collision) {
  motor_.OnCollisionEnter(collision);
}

void GameRoleContorll::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node || !RunnerMotor::IsFallZone(*node)) return;
  GameModel& model = GameModel::Ins();
  if (!model.RoleControl) return;
  FailOrFinishByFall();
}

void GameRoleContorll::FailOrFinishByFall() {
  GameModel& model = GameModel::Ins();
  // Closing play first makes OnTriggerEnter ignore further fall zones, so a runner touching two of
  // them ends its round once.
  model.RoleControl = false;
  model.AiRoleControl = false;
  GameRoleAnimation* anim = motor_._roleAnimation.Get();
  engine::RigidBody* body = motor_._rigidbody.Get();
  // A count of 10 or more loses the round. From 9 down the fall is a finish, numbered one above
  // the count: 9 gives 10 and 0 gives 1.
  if (model.CurrentHaveRoleCount > 9) {
    ExecuteMsg(MSG::OnMainRoleFail);
    GetNode()->SetActive(false);
    if (anim) anim->Fail();
    if (body) body->SetKinematic(true);
    if (GameResultWindow* result = GameResultWindow::Open(model.UiRoot.Get())) result->SetFail();
  } else {
    // Number and time are stored before the message goes out, so its handlers can read them.
    model.CurrentSelfWinNum = model.CurrentHaveRoleCount + 1;
    model.CurrentSelfWinTime = engine::Clock::Now();
    ExecuteMsg(MSG::OnGameWin, {MsgValue(model.RoleId)});
    GetNode()->SetActive(false);
    if (body) body->SetKinematic(true);
    if (anim) anim->Win();
  }
}

void GameRoleContorll::OnRoleCanBehaviour(const MsgArgs&) {
  GameModel& model = GameModel::Ins();
  model.RoleControl = true;
  // Hands the body back to physics, which the end of a round takes away by making it kinematic.
  if (auto* body = motor_._rigidbody.Get()) body->SetKinematic(false);
  const Vec3 here = GetTransform().Position();
  // The computer runners and the player get the same respawn point and band, centred on where this
  // runner stands when play opens.
  model.AiLifePoint = here;
  LifePoint = here;
  model.AiLifeLimit = 20;
  LifeLimit = 20;
}

void GameRoleContorll::OnGameWin(const MsgArgs& args) {
  GameModel::Ins().RoleControl = false;
  // A message without an id yields -1, so the runner plays the losing animation unless its own Id
  // is -1.
  const int id = args.empty() ? -1 : args[0].AsInt();
  if (auto* anim = motor_._roleAnimation.Get()) {
    if (id == Id)
      anim->Win();
    else
      anim->Fail();
  }
  if (auto* body = motor_._rigidbody.Get()) body->SetKinematic(true);
}

void GameRoleContorll::OnGameReadyReplay(const MsgArgs&) {
  GameModel::Ins().RoleControl = false;
  if (auto* body = motor_._rigidbody.Get()) body->SetKinematic(true);
}

void GameRoleContorll::OnRolePosReset(const MsgArgs&) {
  motor_.ResetState();
  // FailOrFinishByFall may have deactivated the node, so it has to be switched on again for the
  // new round.
  GetNode()->SetActive(true);

  GameMineModel& mine = GameMineModel::Ins();
  mine.CurrentSkinId = GameLocalSave::GetSkin(GameLocalSave::Key::CurrentSkin);
  try {
    // stoi throws when the text does not start with a number or the number does not fit an int.
    // Both cases reach the handler below and the current role stays.
    const int saved = std::stoi(GameLocalSave::GetRoleId(GameLocalSave::Key::CurrentRoleId));
    // A save edited to a role the table lacks would leave the runner without its properties: the role the
    // profile checked at start-up stays.
    if (mine.RoleDefaultProp.empty() || mine.RoleDefaultProp.contains(std::to_string(saved / 1000)))
      mine.CurrentRoleId = saved;
    else
      engine::Log::Warn("save: CurrentRoleIdKey holds role {}, which the role table lacks; keeping role {}",
                        saved, mine.CurrentRoleId);
  } catch (const std::exception&) {
    engine::Log::Error("CurrentRoleIdKey holds no role id; keeping role {}", mine.CurrentRoleId);
  }
  mine.CurrentColorId = GameLocalSave::GetRoleColor(GameLocalSave::Key::CurrentRoleColor);

  motor_.PlaceOnStartSlot(mine.RolePosIndex, "the runner");
  // Must follow the loading of the role id above, because the properties are computed from
  // CurrentRoleId.
  ApplyRoleProperties();
  _localMoveTrans = RunnerSceneQuery::MainCamera(GetScene());
}

void GameRoleContorll::ApplyRoleProperties() {
  const GameMineModel& mine = GameMineModel::Ins();
  const int roleId = mine.CurrentRoleId;
  // Integer division maps a role to its family: 2000 and 2001 both give "2".
  const std::string family = std::to_string(roleId / 1000);
  if (!mine.RoleDefaultProp.contains(family)) {
    engine::Log::Error("no base properties for role family {} (profile tables not loaded?): keeping speed {}",
                       family, Speed);
    // Only the default speed is brought in line here; Jump and ControlTime keep their present
    // values.
    motor_.DefaultSpeed = Speed;
    return;
  }
  auto level = [&](RolePropEnum p) {
    return static_cast<float>(
        GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(p), family));
  };
  auto base = [&](RolePropEnum p) { return mine.GetDefaultProp(static_cast<int>(p)); };
  // Speed gained per stored level depends on the family. At level 4 a role in the 2000s gains
  // 0.35, one in the 3000s gains 0.3 and others gain 0.25.
  const float k = roleId >= 2000 && roleId <= 2999   ? 0.0875f
                  : roleId >= 3000 && roleId <= 3999 ? 0.075f
                                                     : 0.0625f;
  const float j = roleId >= 3000 && roleId <= 3999 ? 0.055f : 0.03f;
  // Speed, Jump and ControlTime are references into motor_, so these assignments tune the motor
  // directly.
  Speed = motor_.DefaultSpeed = base(RolePropEnum::Speed) + level(RolePropEnum::Speed) * k;
  Jump = base(RolePropEnum::Jump) + level(RolePropEnum::Jump) * j;
  // Agile works downwards: each level takes 0.1 s off the knock-down, so level 5 shortens it by
  // 0.5 s.
  ControlTime = base(RolePropEnum::Agile) - 0.1f * level(RolePropEnum::Agile);
}

void GameRoleContorll::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  StopAllSequences();
  engine::Node::Destroy(GetNode());
  // The flag lives in GameModel, so writing it after Destroy touches no member of this runner.
  GameModel::Ins().RoleControl = false;
}

void GameRoleContorll::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  // The reference fields pass the motor's own values to the visitor, not copies kept by this
  // class.
  v.Visit("Speed", Speed);
  v.Visit("Jump", Jump);
  v.Visit("LifePoint", LifePoint);
  v.Visit("LifeLimit", LifeLimit);
  v.Visit("ControlTime", ControlTime);
  v.Visit("ControlGroundTime", ControlGroundTime);
  v.Visit("Id", Id);
}
