#pragma once
// GameRotateCameraUi: turns the camera pivot (GameModel.CameraRotate) about the vertical axis while a
// finger drags across its area: each drag event turns it by (horizontal part of the unit drag direction) x
// Speed degrees, so at most Speed degrees per event. The drag callbacks are installed only when the round
// starts (OnRoleCanBehaviour), so the view cannot be turned during the countdown. From then on the pad's
// right stick (and the turn-view keys) turn it too, at StickSpeed degrees per second at full deflection.
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/ViewBase.h"

class GameRotateCameraUi : public ViewBase {
 public:
  float Speed = 1.0f;         // degrees per drag event at full horizontal motion
  float StickSpeed = 120.0f;  // degrees per second at full stick deflection

  void OnRoleCanBehaviour(const MsgArgs& args);
  void BeginDrag(const engine::PointerEventData& e);
  void Drag(const engine::PointerEventData& e);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vec2 _dragStart{0.0f};
  bool _canTurn = false;
};
