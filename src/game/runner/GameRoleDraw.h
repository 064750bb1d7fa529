#pragma once
// GameRoleDraw: lets the player spin the runner shown on a menu display stage by dragging across its area.
// It turns "MainShow/RoleShow" (IsMain, the main menu) or "NormalShow/RoleShow" (every other window) by
// -0.5 degree per pixel of horizontal motion, and on release spins it on by -2 x the last motion over 1 s.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Node;
}

class GameRoleDraw : public engine::Behaviour {
 public:
  bool IsMain = false;

  engine::Node* Model();
  void BeginDrag(const engine::PointerEventData& e);
  void Drag(const engine::PointerEventData& e);
  void EndDrag(const engine::PointerEventData& e);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Node> _itemRoleModel;
  float lastDeltaX_ = 0.0f;
};
