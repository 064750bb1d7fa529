#pragma once
// GameRotateCameraUi: turns the camera pivot (GameModel.CameraRotate) about the vertical axis while a
// finger drags across its area: each drag event turns it by (horizontal part of the unit drag direction) x
// Speed degrees, so at most Speed degrees per event. The drag callbacks are installed only when the round
// starts (OnRoleCanBehaviour), so the view cannot be turned during the countdown.
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/ViewBase.h"

class GameRotateCameraUi : public ViewBase {
 public:
  float Speed = 1.0f;  // degrees per drag event at full horizontal motion

  void OnRoleCanBehaviour(const MsgArgs& args);
  void BeginDrag(const engine::PointerEventData& e);
  void Drag(const engine::PointerEventData& e);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Vec2 _dragStart{0.0f};
};
