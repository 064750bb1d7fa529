#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

// The pristine materials handed out so far, never written (every writer gets its own copy first). Templates
// give a handful of distinct looks; past the cap a renderer simply makes its own.
constexpr size_t kMostPristine = 256;

std::vector<MaterialPtr>& PristineMaterials() {
  static std::vector<MaterialPtr> materials{std::make_shared<Material>()};
  return materials;
}

}  // namespace

MeshRenderer::MeshRenderer() : mesh_(MeshBuilder::Shared("box")), material_(PristineMaterials().front()) {}

Material& MeshRenderer::Own() const {
  if (pristine_) {
    material_ = std::make_shared<Material>(*material_);
    pristine_ = false;
  }
  return *material_;
}

MeshRenderer::~MeshRenderer() {
  RenderRegistry::Remove(this);
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  if (!material) throw std::invalid_argument("MeshRenderer::SetSharedMaterial: null material");
  material_ = std::move(material);
  pristine_ = false;
}

void MeshRenderer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  const std::string before = meshName_;
  v.Visit("Mesh", meshName_);
  if (meshName_ != before || !mesh_) mesh_ = MeshBuilder::Shared(meshName_);
  // A pristine material is visited on a copy: when the fields leave it as it was it stays shared, otherwise
  // the renderer takes the pristine material that looks like the result.
  Material visited;
  if (pristine_) visited = *material_;
  Material& m = pristine_ ? visited : *material_;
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
  if (pristine_ && !(visited == *material_)) {
    std::vector<MaterialPtr>& pristine = PristineMaterials();
    const auto alike =
        std::find_if(pristine.begin(), pristine.end(), [&](const MaterialPtr& p) { return *p == visited; });
    if (alike != pristine.end()) {
      material_ = *alike;
    } else {
      material_ = std::make_shared<Material>(std::move(visited));
      if (pristine.size() < kMostPristine)
        pristine.push_back(material_);
      else
        pristine_ = false;  // its own from the start
    }
  }
}

void MeshRenderer::OnEnable() {
  RenderRegistry::Add(this);
}
void MeshRenderer::OnDisable() {
  RenderRegistry::Remove(this);
}

}  // namespace engine
