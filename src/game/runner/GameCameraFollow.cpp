#include "game/runner/GameCameraFollow.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/runner/RaceCoursePath.h"

namespace {

// How far ahead of the runner (within its stretch of course) the camera reads the course's heading
// (metres), and how quickly it turns towards it (per second: about two thirds of a turn in half a second).
constexpr float kCourseLook = 10.0f;
constexpr float kCourseTurnRate = 2.2f;

float Wrap180(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace

void GameCameraFollow::Awake() {
  RegisterMsg(MSG::OnClearMap, &GameCameraFollow::OnClearMap);
}

void GameCameraFollow::Start() {
  engine::Node* camera = GetNode();
  _parent = camera->Parent();
  engine::Transform& t = GetTransform();
  t.SetPositionAndRotation(kStartPosition, engine::EulerToQuat(kStartEuler));
  // The gradient sky stays on: our engine has no scene-wide sky behind the camera's own, so switching the
  // camera's sky off would leave a flat colour where the race should have its sky.
  engine::Node* target = Target.Get();
  if (!target) return;
  const engine::Vec3 at = target->GetTransform().Position();
  t.SetPosition(engine::Vec3(at.x, t.Position().y, t.Position().z));

  engine::Node* pivot = GetScene().CreateNode("set");
  pivot->GetTransform().SetLocalPose(at, engine::Quat(1, 0, 0, 0), engine::Vec3(1));
  camera->SetParent(pivot, true);
  _rotateTarget = pivot;
  GameModel::Ins().CameraRotate = pivot;
}

void GameCameraFollow::LateUpdate() {
  engine::Node* pivot = _rotateTarget.Get();
  engine::Node* target = Target.Get();
  if (!pivot || !target) return;
  const engine::Vec3 at = target->GetTransform().Position();
  pivot->GetTransform().SetPosition(at);
  FollowCourse(*pivot, at);
}

void GameCameraFollow::FollowCourse(engine::Node& pivot, const engine::Vec3& at) {
  const RaceCoursePath* path = RaceCoursePath::In(GetScene());
  if (!path) return;
  // The camera turns with the course's heading (as laid, so not off to the side where a fork's safe route
  // leaves), read a little ahead of the runner.
  course_.RiskyChance = 0.0f;
  if (!course_.Follow(*path, at)) return;
  const int edge = course_.Edge();
  const float wanted = path->HeadingOn(edge, path->Along(edge, at) + kCourseLook);
  const float dt = engine::Time::DeltaTime();
  const float step = Wrap180(wanted - courseYaw_) * (1.0f - std::exp(-kCourseTurnRate * dt));
  if (step == 0) return;
  courseYaw_ = Wrap180(courseYaw_ + step);
  engine::Vec3 euler = pivot.GetTransform().LocalEulerAngles();
  euler.y += step;
  pivot.GetTransform().SetLocalEulerAngles(euler);
}

void GameCameraFollow::OnClearMap(const MsgArgs&) {
  GetNode()->SetParent(_parent.Get(), true);
  StopAllSequences();
  engine::Component::Destroy(this);
}

void GameCameraFollow::OnDestroy() {
  MonoBase::OnDestroy();
  engine::Node* pivot = _rotateTarget.Get();
  if (!pivot) return;
  // Never take the camera down with the pivot: a removal without OnClearMap still hands it back.
  if (!GetScene().IsTearingDown() && GetNode()->Parent() == pivot) GetNode()->SetParent(_parent.Get(), true);
  if (GameModel::Ins().CameraRotate.Get() == pivot) GameModel::Ins().CameraRotate.Reset();
  engine::Node::Destroy(pivot);
}

void GameCameraFollow::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Target", Target);
  v.Visit("Rotate", Rotate);
}
