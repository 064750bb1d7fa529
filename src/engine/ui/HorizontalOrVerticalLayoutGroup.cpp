/*
 * Lays children out along one main axis and fits them separately across it. ChildSizes gives a
 * child's min, preferred and flexible size, Totals combines these into what the group reports to
 * its own parent, and SetChildrenAlongAxis uses the same numbers to divide the real size.
 * SetLayout handles width before height, with the group's size read once for both.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A child the group does not control has equal min and preferred sizes, so it cannot shrink. Force
// expand can still give it a wider cell, in which it is aligned.
HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child,
                                                                                   int axis, Vec2 own) const {
  Sizes s;
  if (Controls(axis)) {
    s.min = LayoutUtility::MinSize(*child.GetNode(), axis);
    s.preferred = LayoutUtility::PreferredSize(*child.GetNode(), axis);
    s.flexible = LayoutUtility::FlexibleSize(*child.GetNode(), axis);
  } else {
    s.min = s.preferred = ChildSize(child, own)[axis];
  }
  if (ForceExpands(axis)) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
  // Children the group does not size report their own size, which needs the group's.
  const bool needsSize = !childControlWidth || !childControlHeight;
  const Vec2 own = needsSize ? OwnSize() : Vec2(0);
  std::vector<Sizes> sizes;
  for (const RectTransform* c : LayoutChildren()) sizes.push_back(ChildSizes(*c, axis, own));
  return Totals(axis, sizes);
}

HorizontalOrVerticalLayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Totals(
    int axis, const std::vector<Sizes>& sizes) const {
  // True for the axis at right angles to the stacking direction: axis 0 in a column, axis 1 in a
  // row. There the largest child decides instead of the sum.
  const bool across = isVertical_ != (axis == 1);
  Sizes t;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Sizes& s = sizes[i];
    if (across) {
      t.min = std::max(t.min, s.min);
      t.preferred = std::max(t.preferred, s.preferred);
      t.flexible = std::max(t.flexible, s.flexible);
    } else {
      const float gap = i > 0 ? spacing : 0.0f;
      t.min += s.min + gap;
      t.preferred += s.preferred + gap;
      t.flexible += s.flexible;
    }
  }
  t.min += PaddingAlong(axis);
  // Negative spacing can pull the sum below zero, so it is held at zero before padding is added.
  t.preferred = std::max(t.preferred, 0.0f) + PaddingAlong(axis);
  return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const Vec2 own = OwnSize();
  SetChildrenAlongAxis(0, own);
  SetChildrenAlongAxis(1, own);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, Vec2 own) {
  const float size = own[axis];
  const bool across = isVertical_ != (axis == 1);
  const auto children = LayoutChildren();
  const float align = Alignment(axis);
  std::vector<Sizes> sizes;
  sizes.reserve(children.size());
  for (const RectTransform* c : children) sizes.push_back(ChildSizes(*c, axis, own));

  if (across) {
    const float inner = size - PaddingAlong(axis);
    for (size_t i = 0; i < children.size(); ++i) {
      RectTransform* child = children[i];
      const Sizes& s = sizes[i];
      // With inner 200, min 50 and preferred 80, a child gets 80, or the full 200 when it is
      // flexible. If inner is below min the child keeps min and overflows.
      const float space = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
      const float start = StartOffset(axis, space, own);
      if (Controls(axis))
        SetChildAlongAxis(*child, axis, start, space);
      else
        SetChildAlongAxis(*child, axis, start + (space - ChildSize(*child, own)[axis]) * align, own);
    }
    return;
  }

  const Sizes total = Totals(axis, sizes);
  float pos = PaddingStart(axis);
  float perFlexible = 0;
  const float surplus = size - total.preferred;
  if (surplus > 0) {
    // With nothing flexible to take the surplus, the children move as one block by the alignment.
    // Padding is taken off because StartOffset expects the content size alone.
    if (total.flexible == 0)
      pos = StartOffset(axis, total.preferred - PaddingAlong(axis), own);
    else
      perFlexible = surplus / total.flexible;
  }
  float minToPreferred = 0;
  // Equal totals would divide by zero. Otherwise, with min 100, preferred 200 and size 150,
  // children sit halfway between their two sizes; at or below min they stay at min and may
  // overflow.
  if (total.min != total.preferred)
    minToPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.0f, 1.0f);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    const Sizes& s = sizes[i];
    const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * perFlexible;
    if (Controls(axis))
      SetChildAlongAxis(*child, axis, pos, childSize);
    else
      SetChildAlongAxis(*child, axis, pos + (childSize - ChildSize(*child, own)[axis]) * align, own);
    // Advances by the cell and not by the child's own size, so an uncontrolled child does not
    // shift its followers.
    pos += childSize + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
  LayoutGroup::VisitFields(v);
  v.Visit("spacing", spacing);
  v.Visit("childForceExpandWidth", childForceExpandWidth);
  v.Visit("childForceExpandHeight", childForceExpandHeight);
  v.Visit("childControlWidth", childControlWidth);
  v.Visit("childControlHeight", childControlHeight);
}

}  // namespace engine
