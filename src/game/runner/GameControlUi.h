#pragma once
// GameControlUi: the floating stick of the round HUD. Where a finger lands the base ring appears and the
// knob follows the finger up to DistanceLimit; every frame the two axes, each
//   clamp((finger - landing point) / DistanceLimit, -1, 1)
// (linear per axis, so a diagonal drag can give (1, 1)) are handed to the player's controller, (0, 0)
// while no drag is active. Lifting the finger puts the knob back at once and fades the ring out in 2 s.
// Positions are screen pixels ((0, 0) bottom-left); DistanceLimit is in screen pixels.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/ViewBase.h"

class GameControlUi : public ViewBase {
 public:
  float DistanceLimit = 120.0f;
  engine::Handle<engine::Image> Background;  // the base ring
  engine::Handle<engine::Image> Point;       // the knob, a child of the ring

  /// The axes handed over in the last frame.
  engine::Vec2 Axes() const { return axes_; }
  bool Dragging() const { return _dragging; }

  void BeginDrag(const engine::PointerEventData& e);
  void Drag(const engine::PointerEventData& e);
  void EndDrag(const engine::PointerEventData& e);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(engine::Image* image);

  bool _dragging = false;
  engine::Vec2 _dragStart{0.0f};
  engine::Vec2 _worldPos{0.0f};
  engine::Vec2 _pointPos{0.0f};
  engine::Vec2 axes_{0.0f};
};
