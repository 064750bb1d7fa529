#pragma once
// Skybox: the gradient sky of the camera on the same node (camera clear flags Sky). Disabling it makes that
// camera clear to its background colour instead, which is how the game switches the sky off.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Skybox : public Component {
 public:
  Color topColor{0.30f, 0.62f, 0.98f, 1.0f};
  Color horizonColor{0.72f, 0.90f, 1.0f, 1.0f};
  Color bottomColor{0.93f, 0.97f, 1.0f, 1.0f};

  void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace engine
