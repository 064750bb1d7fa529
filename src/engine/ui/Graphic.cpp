/*
 * Awake asks for the node's RectTransform, and VisitFields passes on colour and raycast flag but
 * not the renderer tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
  RectTransform::Of(*GetNode());
}

void Graphic::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("color", color);
  v.Visit("raycastTarget", raycastTarget);
}

}  // namespace engine
