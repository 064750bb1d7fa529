#pragma once
// ScrollRect: drags `content` inside `viewport` (default: the scroll rect's own node). Content and viewport
// should have the same scale (the usual case: content is a child of the viewport). The viewport clips its
// subtree: the scroll rect adds a RectMask2D to it when it has neither a Mask nor a RectMask2D.
//
// Normalised position: (0, 0) shows the bottom-left end of the content, (1, 1) the top-right end; an axis
// along which the content is not larger than the viewport reads 0 (or 1 when scrolled past its start).
// Movement: Unrestricted, Elastic (over-scroll with a rubber band while dragging, springs back in
// `elasticity` seconds), Clamped. With inertia the content keeps moving after a drag and slows down by
// decelerationRate per second (unscaled time, in the late hooks). The mouse wheel scrolls too.
#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second
  float scrollSensitivity = 80.0f;  // canvas units per wheel notch
  UiEvent<Vec2> onValueChanged;     // normalised position

  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  /// Content speed in canvas units per second.
  Vec2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vec2(0); }
  bool IsDragging() const { return dragging_; }

  /// Viewport bounds in screen pixels: the renderer's clip rect for the content.
  UiRect ClipRect() const;

  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  /// The wheel moves the content by scrollSensitivity per notch, never past its ends (no rubber band); a
  /// list that scrolls along x only takes the usual vertical wheel as sideways.
  void OnScroll(const PointerEventData& e) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    Vec2 min{0}, max{0};
    Vec2 Size() const { return max - min; }
  };
  RectTransform* View() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  void SetNormalizedAxis(int axis, float value);
  bool LocalCursor(const PointerEventData& e, Vec2& local) const;

  bool dragging_ = false;
  Vec2 velocity_{0};
  Vec2 pointerStart_{0};
  Vec2 contentStart_{0};
  Vec2 prevPosition_{0};
  Vec2 lastNormalized_{-1};
};

}  // namespace engine
