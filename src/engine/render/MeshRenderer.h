#pragma once
// MeshRenderer: draws a mesh with a material at its node's world pose. Template fields: "Mesh" (a shared
// mesh name, see MeshBuilder::Shared), "Color", "Texture", "TextureScale", "Transparent", "Unlit", "Speed"
// (the material's "_Speed" scroll), "Emission", "CastShadow" (an opaque object that throws a blob shadow is
// marked with BlobShadow instead; this flag only marks it for a shadow-mapped backend).
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  const MeshPtr& GetMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
  /// The renderer's material (never null). Changing it changes only this renderer unless it is shared.
  Material& GetMaterial() { return Own(); }
  const Material& GetMaterial() const { return *material_; }
  const MaterialPtr& SharedMaterial() const {
    Own();
    return material_;
  }
  /// Shares `material` (not null) with other renderers.
  void SetSharedMaterial(MaterialPtr material);

  /// Tween access: the material's alpha.
  float GetAlpha() const { return material_->GetAlpha(); }
  void SetAlpha(float alpha) { Own().SetAlpha(alpha); }

  bool castShadow = true;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The renderer's own material, copied from the pristine one it starts with on the first write.
  Material& Own() const;

  MeshPtr mesh_;
  // Until someone may change it, a renderer reads a pristine material that renderers made alike share (a
  // pooled rock woken again is built anew, and must not allocate a material each time for it).
  mutable MaterialPtr material_;
  mutable bool pristine_ = true;
  std::string meshName_ = "box";
};

}  // namespace engine
