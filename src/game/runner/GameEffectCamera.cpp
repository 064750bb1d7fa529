/*
 * Plays a round's opening shot by tweening this node towards the main camera. OnBeginCameraEffect
 * picks one of three moves from the level flags and number. RaceFlight and DropIn hand the work to
 * tweens and end through a completion callback, while GhostReveal is a coroutine whose waits match
 * the lengths of the tweens it starts. A move that runs to its end goes through Finish, which
 * switches the camera off and then sends the message that starts the countdown.
 */
#include "game/runner/GameEffectCamera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/match/LevelLook.h"
#include "game/runner/RunnerSceneQuery.h"

using engine::Tweens;
using engine::Vec3;

namespace {

/// A level point of the ghost reveal: the level's own path first, then any node of that name.
engine::Node* LevelPoint(engine::Scene& scene, const char* name) {
  if (engine::Node* n = scene.FindPath(std::string("world/3000(Clone)/") + name)) return n;
  return scene.FindNode(name);
}

}  // namespace

// The placed pose is noted before a move shifts the node: _originalPos.y is the default start
// height of RaceFlight, and NewCamrePoint_ is where GhostReveal first puts the camera.
void GameEffectCamera::Awake() {
  _camera = GetNode()->GetComponent<engine::Camera>();
  _originalPos = GetTransform().Position();
  NewCamrePoint_ = _originalPos;
  NewCamreEA_ = GetTransform().EulerAngles();
}

void GameEffectCamera::Start() {
  RegisterMsg(MSG::OnBeginCameraEffect, &GameEffectCamera::OnBeginCameraEffect);
}

// The camera's own enabled flag is the only record of a running move, so this is also false once
// the camera is gone.
bool GameEffectCamera::Flying() const {
  const engine::Camera* c = _camera.Get();
  return c && c->Enabled();
}

void GameEffectCamera::SetCameraOn(bool on) {
  if (auto* c = _camera.Get()) c->SetEnabled(on);
}

void GameEffectCamera::OnBeginCameraEffect(const MsgArgs&) {
  RunnerSceneQuery::PlayMusic("Gaming");
  const GameModel& model = GameModel::Ins();
  // The flags go before the level number, so a flagged level drops in whatever its number is.
  if (model.IsSpecialLevel || model.IsBeeLevel) {
    DropIn(model.IsSpecialLevel);
  } else if (model.LevelCurrent == 3000) {
    StartSequence(GhostReveal());
  } else {
    RaceFlight();
  }
}

void GameEffectCamera::RaceFlight() {
  engine::Node* goal = GetScene().FindNode("win");
  engine::Node* main = MainCamera.Get();
  if (!goal || !main) {
    if (!main) engine::Log::Error("GameEffectCamera on {}: MainCamera is not set", GetNode()->Path());
    SetCameraOn(false);
    return;
  }
  // The target is read once, so the flight ends where the main camera stands now, even if that
  // camera moves meanwhile.
  _targetPos = main->GetTransform().Position();
  SetCameraOn(true);
  // The shot starts over the goal at this camera's placed height. A positive StartShotHeight
  // replaces that height and counts from the goal: with the goal at (5, 2, 80), a height of 30 and
  // a side shift of -4, it starts at (1, 32, 80).
  const Vec3 g = goal->GetTransform().Position();
  // A level's look may start the shot higher or off to one side, so that each chapter opens on its own view.
  Vec3 from(g.x, _originalPos.y, g.z);
  float pitch = 0.0f;
  if (const LevelLook* look = LevelLook::Current()) {
    if (look->StartShotHeight > 0.0f) from.y = g.y + look->StartShotHeight;
    from.x += look->StartShotSide;
    pitch = look->StartShotPitch;
  }
  GetTransform().SetPosition(from);
  Tweens::Move(GetNode(), _targetPos, kRaceFlightSeconds).OnComplete([this] { Finish(); });
  if (pitch > 0.0f) {
    // Looking further down from the high start, then turning to the main camera's angles on the way back.
    const Vec3 home = main->GetTransform().LocalEulerAngles();
    // Only the pitch differs from the final angles, so the view tilts without swinging sideways.
    // The turn lasts as long as the move, whose callback ends the shot.
    GetTransform().SetLocalEulerAngles(Vec3(pitch, home.y, home.z));
    Tweens::LocalRotate(GetNode(), home, kRaceFlightSeconds);
  }
}

void GameEffectCamera::DropIn(bool memory) {
  engine::Node* main = MainCamera.Get();
  if (!main) {
    engine::Log::Error("GameEffectCamera on {}: MainCamera is not set", GetNode()->Path());
    SetCameraOn(false);
    return;
  }
  const int level = GameModel::Ins().LevelCurrent;
  _targetPos = main->GetTransform().Position();
  // The memory offset wins over the level number. On level 3001 without the memory flag, a main
  // camera at (0, 10, 20) gives a start at (0, 90, 100) and a 6 s drop.
  Vec3 offset(0, 0, 300);
  if (memory)
    offset = Vec3(0, 40, 40);
  else if (level == 3001 || level == 3002)
    offset = Vec3(0, 80, 80);
  const float seconds = memory ? 3.0f : 6.0f;
  SetCameraOn(true);
  GetTransform().SetPosition(_targetPos + offset);
  Tweens::Move(GetNode(), _targetPos, seconds).OnComplete([this] { Finish(); });
  Tweens::LocalRotate(GetNode(), main->GetTransform().LocalEulerAngles(), seconds);
}

// Runs in timed steps of 5, 1, 2, 1.1 and 3 s, so Finish comes about 12.1 s after the camera
// switches on. Tweens are started and not awaited; changing a tween's length means changing the
// wait after it.
engine::Sequence GameEffectCamera::GhostReveal() {
  engine::Scene& scene = GetScene();
  SetCameraOn(false);
  GetTransform().SetPosition(NewCamrePoint_);
  engine::Node* center = CenterPoint.Get() ? CenterPoint.Get() : LevelPoint(scene, "CenterPoint");
  engine::Node* ghostPoint = GhostPoint.Get() ? GhostPoint.Get() : LevelPoint(scene, "GhostPoint");
  engine::Node* ghostCam =
      GhostCamraPoint.Get() ? GhostCamraPoint.Get() : LevelPoint(scene, "GhostCamraPoint");
  engine::Node* point = CameraPoint.Get() ? CameraPoint.Get() : LevelPoint(scene, "point");
  engine::Node* ghost = Ghost.Get() ? Ghost.Get() : LevelPoint(scene, "Ghost");
  engine::Node* main = MainCamera.Get();
  if (!center || !ghostPoint || !ghostCam || !point || !ghost || !main) {
    engine::Log::Error(
        "level 3000 lacks a point of the ghost reveal (CenterPoint, GhostPoint, GhostCamraPoint, "
        "point, Ghost) or MainCamera is not set: no reveal");
    // Without the reveal the countdown must still start, so the move ends at once.
    Finish();
    co_return;
  }
  // Kept in handles because the nodes may be destroyed during the waits below, which a raw pointer
  // could not show. OnDestroy also needs Ghost to stop its tweens.
  CenterPoint = center;
  GhostPoint = ghostPoint;
  GhostCamraPoint = ghostCam;
  CameraPoint = point;
  Ghost = ghost;
  engine::Transform& t = GetTransform();
  t.SetPosition(point->GetTransform().Position());
  SetCameraOn(true);
  Tweens::Move(GetNode(), ghost->GetTransform().Position() + Vec3(0, 0, 10) + Vec3(0, 4, 0), 5.0f);
  co_await engine::WaitSeconds(5.0);
  if (!Ghost || !GhostPoint || !CenterPoint || !GhostCamraPoint || !MainCamera) co_return;
  // The look target takes the camera's own height, so the view stays level.
  t.LookAt(Vec3(GhostPoint->GetTransform().Position().x, t.Position().y, Ghost->GetTransform().Position().z));
  // Shrunk to a fifth here, the ghost grows back to full scale over 2 s once it reaches its point.
  Ghost->GetTransform().SetLocalScale(Vec3(0.2f));
  Tweens::Move(GetNode(), CenterPoint->GetTransform().Position(), 1.0f);
  Tweens::Move(Ghost.Get(), GhostCamraPoint->GetTransform().Position(), 1.0f);
  co_await engine::WaitSeconds(1.0);
  if (!Ghost || !MainCamera) co_return;
  // Child 0 is left as it is; children 1 and 2 are switched on as far as they exist.
  for (size_t i = 1; i <= 2 && i < Ghost->ChildCount(); ++i) Ghost->Child(i)->SetActive(true);
  Tweens::Scale(Ghost.Get(), 1.0f, 2.0f);
  co_await engine::WaitSeconds(2.0);
  Tweens::MoveZ(GetNode(), t.Position().z - 10, 0.1f);
  co_await engine::WaitSeconds(0.1 + 1.0);
  if (!Ghost || !MainCamera) co_return;
  // The turn takes 2 s of the 3 s flight, so the last second is pure travel at the main camera's
  // angles.
  Tweens::Rotate(GetNode(), MainCamera->GetTransform().EulerAngles(), 2.0f);
  Tweens::Move(GetNode(), MainCamera->GetTransform().Position(), 3.0f);
  co_await engine::WaitSeconds(3.0);
  if (!Ghost) co_return;
  // The ghost's 5 s run is not waited for, so it goes on while the countdown begins.
  Tweens::Move(Ghost.Get(), Ghost->GetTransform().Position() + Ghost->GetTransform().Forward() * 120.0f,
               5.0f);
  Finish();
}

void GameEffectCamera::Finish() {
  SetCameraOn(false);
  ExecuteMsg(MSG::OnBeginTimeCount);
}

void GameEffectCamera::OnDestroy() {
  MonoBase::OnDestroy();
  // The completion callbacks capture this component, so a tween left running could call Finish
  // after it is gone. The ghost is a separate node and needs its own kill.
  Tweens::Kill(GetNode());
  if (engine::Node* g = Ghost.Get()) Tweens::Kill(g);
}

void GameEffectCamera::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("MainCamera", MainCamera);
  v.Visit("CameraPoint", CameraPoint);
  v.Visit("Ghost", Ghost);
  v.Visit("GhostPoint", GhostPoint);
  v.Visit("CenterPoint", CenterPoint);
  v.Visit("GhostCamraPoint", GhostCamraPoint);
}
