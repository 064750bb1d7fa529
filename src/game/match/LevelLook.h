#pragma once
// LevelLook: a level's sky, sun and opening shot, read from the level template. While the level is in the
// scene, every camera sky (Skybox) takes its three colours (the horizon colour is also the fog the far course
// fades into) and the scene's sun (the first enabled Light) its colour, strength and ambient; when the level
// leaves, the scene gets back what it had, so the menus and the other modes keep their own look.
// The opening shot of a race starts above the goal at StartShotHeight metres (0: the effect camera's own
// height) and StartShotSide metres to the side of the course axis, looking StartShotPitch degrees down (0:
// the camera's own angle), then flies back to the start.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Light;
class Skybox;
}  // namespace engine

class LevelLook : public engine::Component {
 public:
  engine::Color SkyTop{0.29f, 0.66f, 1.0f, 1.0f};
  engine::Color SkyHorizon{0.75f, 0.91f, 1.0f, 1.0f};
  engine::Color SkyBottom{1.0f, 0.96f, 0.84f, 1.0f};
  engine::Color SunColor{1.0f, 0.97f, 0.9f, 1.0f};
  float SunIntensity = 1.0f;
  float Ambient = 0.45f;
  float StartShotHeight = 0.0f;
  float StartShotSide = 0.0f;
  float StartShotPitch = 0.0f;

  /// The look of the level now in the scene, or nullptr.
  static const LevelLook* Current();

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct SavedSky {
    engine::Handle<engine::Skybox> sky;
    engine::Color top, horizon, bottom;
  };
  struct SavedSun {
    engine::Handle<engine::Light> light;
    engine::Color color;
    float intensity = 1.0f;
    float ambient = 0.45f;
  };
  std::vector<SavedSky> _skies;
  std::optional<SavedSun> _sun;
};
