#pragma once
// RunnerModel: builds the procedural model of a runner under its node when it wakes (if not built yet):
// a bean body with big eyes, arms and legs, and the accessory of its role family (ears, crown, horn ...).
// The node gets an Animator and a RunnerRig (animation) and a BlobShadow. Layout, for game code:
//
//   <node>          Animator, RunnerRig, BlobShadow; feet at the local origin, faces +z, 1.7 m tall
//     body          hips pivot (posed by the rig)
//       mat         MeshRenderer with the skin material (texture "Texture/Skins/<role>/<appearance>")
//       eyeL, eyeR  eyes (the rig blinks them)
//       armL, armR  shoulder pivots
//       acc         role-family accessory (shares the skin material where it is body-coloured)
//     legL, legR    hip pivots
//
// Arms, legs and body-coloured accessory parts share the "mat" material, so setting the skin texture on
// "mat" recolours the whole runner.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Node;

class RunnerModel : public Component {
 public:
  /// Role id (1000, 1001, 1002, 2000 ... 8000); unknown ids get the family-1 look.
  int roleId = 1000;

  /// Builds the model parts under `node` (which keeps its name).
  static void Build(Node& node, int roleId);
  /// Creates one child per drawable role id under `parent`, named with the id in decimal, each built.
  static void BuildAll(Node& parent);
  /// Role ids that have a model.
  static const std::vector<int>& DrawableRoles();
  /// Default skin texture path of a role: "Texture/Skins/<id>/<id>001001".
  static std::string DefaultTexture(int roleId);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};

}  // namespace engine
