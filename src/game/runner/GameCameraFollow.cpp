#include "game/runner/GameCameraFollow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"

void GameCameraFollow::Awake() { RegisterMsg(MSG::OnClearMap, &GameCameraFollow::OnClearMap); }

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
  if (pivot && target) pivot->GetTransform().SetPosition(target->GetTransform().Position());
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
