#pragma once
// LayoutGroup: places (and optionally sizes) its active children that have a RectTransform and are not
// ignoring layout. Children are anchored to the group's top-left corner; their anchoredPosition and, when
// the group controls their size, sizeDelta are written. Layout runs when LayoutRebuilder rebuilds (the
// draw list and the event system do it before every build/hit test, ForceRebuildLayoutImmediate on demand).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
 public:
  /// left, right, top, bottom (canvas units).
  Vec4 padding{0, 0, 0, 0};
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual float MinSize(int axis) const = 0;
  virtual float PreferredSize(int axis) const = 0;
  virtual float FlexibleSize(int /*axis*/) const { return 0.0f; }
  /// Places the children in the current rect.
  virtual void SetLayout() = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  float PaddingAlong(int axis) const { return axis == 0 ? padding.x + padding.y : padding.z + padding.w; }
  float PaddingStart(int axis) const { return axis == 0 ? padding.x : padding.z; }
  /// Offset from the start edge (left / top) for content of `required` size (without padding), in a group
  /// of size `own`.
  float StartOffset(int axis, float required, Vec2 own) const;
  float Alignment(int axis) const;
  /// The group's rect size (walks up to the canvas: read it once per layout pass).
  Vec2 OwnSize() const;
  /// A child's rect size inside a group of size `own`.
  static Vec2 ChildSize(const RectTransform& child, Vec2 own);
  /// Anchors the child to the top-left corner and puts its start edge at `pos` from the group's start edge.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, Vec2 own);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
};

}  // namespace engine
