/*
 * Gives derived layout groups the shared steps for placing children. A group collects its
 * children, reads its own size once, asks for the aligned start offset and then writes each
 * child's anchors, size and position. Positions run from the left or top edge, while the UI's y
 * axis points up, so the vertical axis is flipped when written.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  const Node* node = GetNode();
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    const Node* c = node->Child(i);
    if (!c->ActiveSelf()) continue;
    RectTransform* rt = UiRoles::First<RectTransform>(*c, UiRoles::kRectTransform);
    if (!rt) continue;
    const auto* e = UiRoles::First<LayoutElement>(*c, UiRoles::kLayoutElement);
    if (e && e->Enabled() && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::Alignment(int axis) const {
  const int a = static_cast<int>(childAlignment);
  // The enum value is read as a 3 by 3 grid, row by row: 5 gives 2 * 0.5 = 1 across and 1 * 0.5 =
  // 0.5 down.
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

Vec2 LayoutGroup::OwnSize() const {
  const RectTransform* rt = UiRoles::First<RectTransform>(*GetNode(), UiRoles::kRectTransform);
  return rt ? rt->Rect().Size() : Vec2(0);
}

Vec2 LayoutGroup::ChildSize(const RectTransform& child, Vec2 own) {
  return own * (child.anchorMax - child.anchorMin) + child.sizeDelta;
}

float LayoutGroup::StartOffset(int axis, float required, Vec2 own) const {
  const float surplus = own[axis] - (required + PaddingAlong(axis));
  // Own size 200, content 100 and padding 10 + 10 leave 80; centred, the content starts at 10 + 40
  // = 50. Negative surplus moves centred content towards or past the start edge.
  return PaddingStart(axis) + surplus * Alignment(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, Vec2 own) {
  // Keep the child's current size when switching it to top-left anchors.
  if (child.anchorMin[axis] != child.anchorMax[axis]) child.sizeDelta[axis] = ChildSize(child, own)[axis];
  SetChildAlongAxis(child, axis, pos, child.sizeDelta[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
  child.sizeDelta[axis] = size;
  Vec2 p = child.AnchoredPosition();
  // With pos 10, size 40 and pivot 0.25 on both axes, x is 10 + 10 = 20 and y is -10 - 30 = -40.
  p[axis] = axis == 0 ? pos + size * child.pivot[axis] : -pos - size * (1.0f - child.pivot[axis]);
  child.SetAnchoredPosition(p);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("padding", padding);
  v.Visit("childAlignment", childAlignment);
}

}  // namespace engine
