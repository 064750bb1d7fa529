/*
 * Answers how much room a node wants along one axis. The three public queries share Get, which
 * scans the node's components once and then tries the layout element, the layout group and the
 * text in that order. A layout group may in turn measure its children, so a query can reach down
 * the subtree.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {
enum class Kind { Min, Preferred, Flexible };

float Pick(const LayoutElement& e, Kind kind, int axis) {
  switch (kind) {
    case Kind::Min:
      return axis == 0 ? e.minWidth : e.minHeight;
    case Kind::Preferred:
      return axis == 0 ? e.preferredWidth : e.preferredHeight;
    case Kind::Flexible:
      return axis == 0 ? e.flexibleWidth : e.flexibleHeight;
  }
  // Negative means not set, so the caller falls through to the next source.
  return -1;
}

float Get(const Node& node, int axis, Kind kind) {
  // One pass over the components: layout runs every frame over every child of every group.
  const LayoutElement* element = nullptr;
  const LayoutGroup* group = nullptr;
  const Text* text = nullptr;
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    const Component* c = node.ComponentAt(i);
    // Skipping these here lets a later enabled component of the same role be used instead.
    if (c->IsRemoved() || !c->Enabled()) continue;
    const uint32_t roles = UiRoles::Of(*c);
    if (!element && (roles & UiRoles::kLayoutElement)) element = static_cast<const LayoutElement*>(c);
    if (!group && (roles & UiRoles::kLayoutGroup)) group = static_cast<const LayoutGroup*>(c);
    if (!text && (roles & UiRoles::kText)) text = static_cast<const Text*>(c);
  }
  if (element) {
    const float v = Pick(*element, kind, axis);
    // Zero counts as set: a preferredWidth of 0 hides the text's own width, while -1 lets it
    // through.
    if (v >= 0) return v;
  }
  if (group) {
    switch (kind) {
      case Kind::Min:
        return group->MinSize(axis);
      case Kind::Preferred:
        return group->PreferredSize(axis);
      case Kind::Flexible:
        return group->FlexibleSize(axis);
    }
  }
  if (text && kind == Kind::Preferred) {
    // Height depends on where the text wraps: at the current width unless it overflows freely.
    float wrap = -1.0f;
    if (axis == 1 && text->horizontalOverflow == Text::HorizontalOverflow::Wrap)
      if (const auto* rt = UiRoles::First<RectTransform>(node, UiRoles::kRectTransform))
        wrap = rt->Rect().width;
    // A width query keeps wrap at -1, so preferred width does not depend on the current width. A
    // wrapped height does, so the width has to be settled first.
    return text->PreferredSize(wrap)[axis];
  }
  return 0.0f;
}
}  // namespace

float LayoutUtility::MinSize(const Node& node, int axis) {
  return Get(node, axis, Kind::Min);
}
float LayoutUtility::PreferredSize(const Node& node, int axis) {
  // A minimum of 80 with a preferred size of 50 gives 80.
  return std::max(MinSize(node, axis), Get(node, axis, Kind::Preferred));
}
float LayoutUtility::FlexibleSize(const Node& node, int axis) {
  return Get(node, axis, Kind::Flexible);
}

}  // namespace engine
