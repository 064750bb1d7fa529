/*
 * Hands Shadow's colour, distance and alpha fields to the visitor after those of Component.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Shadow::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("effectColor", effectColor);
  v.Visit("effectDistance", effectDistance);
  v.Visit("useGraphicAlpha", useGraphicAlpha);
}

}  // namespace engine
