/*
 * Adds yaw to the shared camera pivot from two sources, drags on this node and the look axis. Both
 * stay off until OnRoleCanBehaviour installs the callbacks and sets _canTurn. Each source reads
 * the pivot's current angles and adds to them, so the two can be used together.
 */
#include "game/runner/GameRotateCameraUi.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/MSG.h"
#include "game/core/UiEventListener.h"
#include "game/match/GameModel.h"

void GameRotateCameraUi::Awake() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &GameRotateCameraUi::OnRoleCanBehaviour);
}

void GameRotateCameraUi::OnRoleCanBehaviour(const MsgArgs&) {
  UiEventListener* listener = UiEventListener::Get(GetNode());
  // The callbacks are assigned, so a later round replaces them and turns do not add up.
  listener->OnBeginDragCall = [this](const engine::PointerEventData& e) { BeginDrag(e); };
  listener->OnDragCall = [this](const engine::PointerEventData& e) { Drag(e); };
  listener->OnEndDragCall = [](const engine::PointerEventData&) {};
  _canTurn = true;
}

void GameRotateCameraUi::Update() {
  if (!_canTurn) return;
  const float look = engine::Input::GetAxisRaw("LookHorizontal");
  engine::Node* pivot = GameModel::Ins().CameraRotate.Get();
  if (look == 0.0f || !pivot) return;
  engine::Vec3 euler = pivot->GetTransform().LocalEulerAngles();
  // Scaling by frame time keeps the rate independent of frame rate: half deflection at 120 for 0.1
  // s turns 6 degrees.
  euler.y += look * StickSpeed * engine::Time::DeltaTime();
  pivot->GetTransform().SetLocalEulerAngles(euler);
}

void GameRotateCameraUi::BeginDrag(const engine::PointerEventData& e) {
  _dragStart = e.position;
}

void GameRotateCameraUi::Drag(const engine::PointerEventData& e) {
  auto* rect = GetNode()->GetComponent<engine::RectTransform>();
  engine::Vec2 local;
  // Only the success of the conversion matters; the local point is not used afterwards.
  if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, local))
    return;
  const engine::Vec2 d = e.position - _dragStart;
  // Moves the reference point along, so the next event measures motion since this one and not
  // since the drag began.
  _dragStart = e.position;
  engine::Node* pivot = GameModel::Ins().CameraRotate.Get();
  // A zero motion has no direction, and normalizing it would divide by zero.
  if (!pivot || d == engine::Vec2(0.0f)) return;
  engine::Vec3 euler = pivot->GetTransform().LocalEulerAngles();
  // A motion of (3, 4) pixels has a unit x of 0.6, so at Speed 1 it turns 0.6 degrees, as does
  // (30, 40).
  euler.y += glm::normalize(d).x * Speed;
  pivot->GetTransform().SetLocalEulerAngles(euler);
}

void GameRotateCameraUi::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("StickSpeed", StickSpeed);
}
