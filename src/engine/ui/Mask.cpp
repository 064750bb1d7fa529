/*
 * Passes the base component's fields, then showMaskGraphic, to a FieldVisitor.
 */
#include "engine/ui/Mask.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Mask::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("showMaskGraphic", showMaskGraphic);
}

}  // namespace engine
