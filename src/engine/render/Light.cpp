/*
 * Keeps a light in the render registry while it is enabled and derives its direction from the
 * node's transform.
 */
#include "engine/render/Light.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Light::~Light() {
  // After OnDisable this is a second Remove for the same light.
  RenderRegistry::Remove(this);
}

Vec3 Light::Direction() const {
  return glm::normalize(GetTransform().Forward());
}

void Light::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("Type", type);
  v.Visit("Color", color);
  v.Visit("Intensity", intensity);
  v.Visit("Softness", softness);
  v.Visit("Ambient", ambient);
}

void Light::OnEnable() {
  RenderRegistry::Add(this);
}
void Light::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
