#pragma once
// Light: the sun. A directional light shines along its node's forward. The first enabled light of a scene
// lights it; intensity 0..8 (1 = full sun). `softness` (0..1) wraps the light around the shapes so shaded
// sides stay readable (cartoon look); `ambient` is the sky light added everywhere (0..1).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional = 0 };

class Light : public Component {
 public:
  ~Light() override;

  LightType type = LightType::Directional;
  Color color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 1.0f;
  float softness = 0.5f;
  float ambient = 0.45f;

  /// Unit direction the light travels in, world space.
  Vec3 Direction() const;

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
