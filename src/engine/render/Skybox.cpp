/*
 * Hands the three gradient colours to a field visitor, after the base component's fields.
 */
#include "engine/render/Skybox.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void Skybox::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("TopColor", topColor);
  v.Visit("HorizonColor", horizonColor);
  v.Visit("BottomColor", bottomColor);
}

}  // namespace engine
