/*
 * Asks LayoutUtility for the node's min or preferred size on each constrained axis and writes it
 * to the node's own RectTransform.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayout() {
  RectTransform* rt = GetNode()->GetComponent<RectTransform>();
  if (!rt || !Enabled()) return;
  const FitMode modes[2] = {horizontalFit, verticalFit};
  // Axis 0 is horizontal and goes first, so the new width is already in place when the height is
  // measured.
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] == FitMode::Unconstrained) continue;
    const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::MinSize(*GetNode(), axis)
                                                       : LayoutUtility::PreferredSize(*GetNode(), axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
  }
}

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("horizontalFit", horizontalFit);
  v.Visit("verticalFit", verticalFit);
}

}  // namespace engine
