#pragma once
// RectTransform: the rectangle of a UI node, on every node under a Canvas.
//
// Spaces. UI spaces are 2D with y up, in canvas units (one unit is one pixel of the canvas's reference
// resolution; the Canvas scales its units to screen pixels). Each node's own space has its origin at its
// pivot. Screen space is in window pixels with (0, 0) at the bottom-left corner, like engine::Input.
//
// Size and place. With the parent's rect P (in the parent's own space):
//   size             = P.size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference = P.min + P.size * lerp(anchorMin, anchorMax, pivot)
//   pivot position   = anchor reference + anchoredPosition              (in the parent's space)
//   own rect         = { -pivot * size, size }                          (in the node's own space)
// Point anchors (anchorMin == anchorMax) keep a fixed size (sizeDelta); split anchors stretch with the
// parent, and sizeDelta is then how much bigger than the anchor area the rect is.
//
// anchoredPosition IS the node Transform's local position: x and y of Transform::LocalPosition() are the
// anchored position (canvas units, relative to the anchor reference point above), z is kept as it is and
// does not move anything on screen. So a tween or game code that writes LocalPosition moves the widget
// exactly as writing anchoredPosition would. With the usual centred anchors and pivots this is the same as
// "local position relative to the parent's pivot". Transform rotation and scale apply around the pivot and
// are inherited by the children; the z part of a rotation is the one that shows in the screen plane.
//
// A node under a canvas without a RectTransform is a plain group: it is placed at its local position from
// its parent's pivot, and its children see the parent's rect as theirs (moved along with the node).
// A root Canvas drives its own node: its rect is the canvas area (see Canvas), its Transform is ignored.
//
// Nothing is cached: every query walks up to the canvas, so the answers always reflect the current fields,
// transforms and screen size. Layout groups change these fields when the layout is rebuilt (LayoutRebuilder).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Node;

/// A node's UI placement: its own space's rect and the matrix from its own space to screen pixels.
struct UiGeometry {
  Mat4 toScreen{1.0f};
  UiRect rect;

  Vec2 ToScreen(Vec2 local) const { return Vec2(toScreen * Vec4(local, 0, 1)); }
  /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> ScreenCorners() const;
  /// Screen point -> own space, through the plane of the rect. False when the rect is seen edge-on (or
  /// scaled to zero), which leaves `local` untouched.
  bool ScreenToLocal(Vec2 screen, Vec2& local) const;
  /// Axis-aligned bounds of the screen corners.
  UiRect ScreenBounds() const;
  /// The child's geometry given this one as its parent's.
  UiGeometry Child(const Node& child) const;
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rect, 0..1 usually
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};          // fraction of the own rect
  Vec2 sizeDelta{100.0f, 100.0f};  // canvas units

  /// The RectTransform of `node`, added when missing (UI components call this; use it rather than
  /// AddComponent so a node never gets two).
  static RectTransform& Of(Node& node);

  /// The node Transform's local x and y (see the header comment).
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  /// Lower-left and upper-right corners relative to the anchors (canvas units).
  Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
  Vec2 OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vec2(1) - pivot); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Sets sizeDelta so that the rect is `size` along the axis (0 = x, 1 = y) with the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  /// Own rect in the node's own space (origin at the pivot), canvas units.
  UiRect Rect() const;
  /// Own rect placed in the parent's space (ignores this node's rotation and scale).
  UiRect RectInParent() const;
  /// Full placement: own rect and own space -> screen matrix.
  UiGeometry Geometry() const;
  /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> ScreenCorners() const { return Geometry().ScreenCorners(); }
  /// Axis-aligned screen bounds of the corners.
  UiRect ScreenRect() const { return Geometry().ScreenBounds(); }
  /// The root canvas above (or on) this node, nullptr when there is none.
  Canvas* RootCanvas() const;

  /// Geometry of any node: a canvas root, a RectTransform or a plain node. Without a canvas above, the
  /// node's own space is screen space moved by the transforms.
  static UiGeometry GeometryOf(const Node& node);

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  // anchoredPosition written before the component was attached to a node (tools that fill a detached
  // component); moved into the Transform on attach.
  Vec2 detachedAnchored_{0, 0};
  bool hasDetachedAnchored_ = false;
};

}  // namespace engine
