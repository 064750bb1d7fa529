#pragma once
// AudioListener: the ears of the scene (on the main camera). Its `volume` (0..1) scales every source;
// sounds are not positional, so where it stands does not matter. Without an enabled listener the sources
// play at their own volume.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  ~AudioListener() override;
  float volume = 1.0f;
  /// Volume of the scene's first enabled listener, 1 when there is none.
  static float MasterVolume(const class Scene& scene);

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
