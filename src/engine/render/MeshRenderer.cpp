#include "engine/render/MeshRenderer.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer() : mesh_(MeshBuilder::Shared("box")), material_(std::make_shared<Material>()) {}

MeshRenderer::~MeshRenderer() {
  RenderRegistry::Remove(this);
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  if (!material) throw std::invalid_argument("MeshRenderer::SetSharedMaterial: null material");
  material_ = std::move(material);
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  const std::string before = meshName_;
  v.Visit("Mesh", meshName_);
  if (meshName_ != before || !mesh_) mesh_ = MeshBuilder::Shared(meshName_);
  Material& m = *material_;
  v.Visit("Color", m.color);
  v.Visit("Texture", m.mainTexture);
  v.Visit("TextureScale", m.textureScale);
  v.Visit("Transparent", m.transparent);
  v.Visit("Unlit", m.unlit);
  v.Visit("Emission", m.emission);
  float speed = m.GetFloat("_Speed", 0.0f);
  v.Visit("Speed", speed);
  if (speed != 0.0f || m.HasFloat("_Speed")) m.SetFloat("_Speed", speed);
  v.Visit("CastShadow", castShadow);
}

void MeshRenderer::OnEnable() {
  RenderRegistry::Add(this);
}
void MeshRenderer::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
