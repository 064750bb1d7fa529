/*
 * Hands the layout overrides to a FieldVisitor after the base component's fields; negative sizes
 * go through as they are, still meaning not set.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

void LayoutElement::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("ignoreLayout", ignoreLayout);
  v.Visit("minWidth", minWidth);
  v.Visit("minHeight", minHeight);
  v.Visit("preferredWidth", preferredWidth);
  v.Visit("preferredHeight", preferredHeight);
  v.Visit("flexibleWidth", flexibleWidth);
  v.Visit("flexibleHeight", flexibleHeight);
}

}  // namespace engine
