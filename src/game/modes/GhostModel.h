#pragma once
// GhostModel: the look of a ghost, built under its node when it wakes (once): a translucent sheet (a round
// head flowing into a skirt with a wavy hem, open below), two big dark eyes with highlights, a small
// mouth and a blob shadow. Feet-less: the hem floats `Hover` metres above the node, the head tops out at
// `Height` + `Hover`. Faces +z. The sheet's mesh is made once and shared by every ghost.
//
//   <node>        GhostModel
//     sheet       MeshRenderer (shared sheet mesh, transparent material of `Color`)
//     eyeL, eyeR  dark eyes, each with a "shine" child
//     mouth
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

class GhostModel : public engine::Component {
 public:
  engine::Color Color{0.93f, 0.95f, 1.0f, 0.72f};
  float Height = 3.0f;
  float Hover = 0.3f;

  /// The sheet mesh (unit height 3 m, radius about 1.1 m at the head), shared.
  static std::shared_ptr<const engine::Mesh> SheetMesh();
  /// Builds the parts under `node` unless a "sheet" child is there already.
  void Build();

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
};
