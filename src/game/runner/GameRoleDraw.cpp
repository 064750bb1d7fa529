/*
 * Turns drags on its own node into rotation of a separate display model. Awake installs the
 * callbacks; starting a drag stops a spin still running, each drag event turns the model and
 * records its motion, and the release starts a tween sized by the last motion recorded.
 */
#include "game/runner/GameRoleDraw.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/UiEventListener.h"

void GameRoleDraw::Awake() {
  UiEventListener* listener = UiEventListener::Get(GetNode());
  listener->OnBeginDragCall = [this](const engine::PointerEventData& e) { BeginDrag(e); };
  listener->OnDragCall = [this](const engine::PointerEventData& e) { Drag(e); };
  listener->OnEndDragCall = [this](const engine::PointerEventData& e) { EndDrag(e); };
  Model();
}

engine::Node* GameRoleDraw::Model() {
  // The search is repeated while the handle is empty, so a model missing at Awake can still be
  // found by a later drag.
  if (!_itemRoleModel)
    _itemRoleModel = GetScene().FindPath(IsMain ? "MainShow/RoleShow" : "NormalShow/RoleShow");
  return _itemRoleModel.Get();
}

void GameRoleDraw::BeginDrag(const engine::PointerEventData&) {
  if (engine::Node* model = Model()) engine::Tweens::Kill(model);
}

void GameRoleDraw::Drag(const engine::PointerEventData& e) {
  lastDeltaX_ = e.delta.x;
  engine::Node* model = Model();
  if (!model) return;
  engine::Vec3 euler = model->GetTransform().LocalEulerAngles();
  euler.y -= 0.5f * e.delta.x;
  model->GetTransform().SetLocalEulerAngles(euler);
}

void GameRoleDraw::EndDrag(const engine::PointerEventData&) {
  // A last motion of 10 pixels spins the model by -20 degrees.
  if (engine::Node* model = Model())
    engine::Tweens::RotateBy(model, engine::Vec3(0, -2.0f * lastDeltaX_, 0), 1.0f, engine::Space::Self);
}

void GameRoleDraw::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("IsMain", IsMain);
}
