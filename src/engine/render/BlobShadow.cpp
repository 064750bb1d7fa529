/*
 * Keeps the shadow in RenderRegistry while it is enabled and shows its settings to field visitors;
 * the destructor also unregisters, so the registry keeps no dangling pointer.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

BlobShadow::~BlobShadow() {
  RenderRegistry::Remove(this);
}

void BlobShadow::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("Radius", radius);
  v.Visit("Opacity", opacity);
  v.Visit("GroundOffset", groundOffset);
  v.Visit("FadeHeight", fadeHeight);
}

void BlobShadow::OnEnable() {
  RenderRegistry::Add(this);
}
void BlobShadow::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
