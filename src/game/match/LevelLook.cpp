/*
 * Lends a level's sky and sun to the scene while the component is enabled. OnEnable saves each
 * value just before overwriting it, and OnDisable writes the saved values back. Between the two,
 * Current() gives other code the active look.
 */
#include "game/match/LevelLook.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Skybox.h"

namespace {
engine::Handle<LevelLook>& Shown() {
  static engine::Handle<LevelLook> shown;
  return shown;
}
}  // namespace

const LevelLook* LevelLook::Current() {
  return Shown().Get();
}

void LevelLook::VisitFields(engine::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("SkyTop", SkyTop);
  v.Visit("SkyHorizon", SkyHorizon);
  v.Visit("SkyBottom", SkyBottom);
  v.Visit("SunColor", SunColor);
  v.Visit("SunIntensity", SunIntensity);
  v.Visit("Ambient", Ambient);
  v.Visit("StartShotHeight", StartShotHeight);
  v.Visit("StartShotSide", StartShotSide);
  v.Visit("StartShotPitch", StartShotPitch);
}

// Enabling twice without a disable between would save the level's own colours as the originals, so
// the two calls must pair up.
void LevelLook::OnEnable() {
  engine::Scene& scene = GetScene();
  _skies.clear();
  // Skies on inactive cameras too: the opening shot's camera is switched on only for the shot.
  for (size_t i = 0; i < scene.TopLevelCount(); ++i)
    for (engine::Skybox* sky : scene.TopLevel(i)->GetComponentsInChildren<engine::Skybox>(true)) {
      _skies.push_back({sky, sky->topColor, sky->horizonColor, sky->bottomColor});
      sky->topColor = SkyTop;
      sky->horizonColor = SkyHorizon;
      sky->bottomColor = SkyBottom;
    }
  _sun.reset();
  const auto& lights = engine::RenderRegistry::List<engine::Light>();
  // With no light registered, _sun stays empty and OnDisable has nothing to restore.
  if (!lights.empty()) {
    engine::Light* sun = lights.front();
    _sun = SavedSun{sun, sun->color, sun->intensity, sun->ambient};
    sun->color = SunColor;
    sun->intensity = SunIntensity;
    sun->ambient = Ambient;
  }
  Shown() = this;
}

void LevelLook::OnDisable() {
  // Skies and the sun are held by handle because a camera or light may be destroyed before the
  // level leaves; those are skipped.
  for (const SavedSky& s : _skies)
    if (engine::Skybox* sky = s.sky.Get()) {
      sky->topColor = s.top;
      sky->horizonColor = s.horizon;
      sky->bottomColor = s.bottom;
    }
  _skies.clear();
  if (_sun)
    if (engine::Light* sun = _sun->light.Get()) {
      sun->color = _sun->color;
      sun->intensity = _sun->intensity;
      sun->ambient = _sun->ambient;
    }
  _sun.reset();
  // A look enabled later has already replaced this one in Shown(), and must stay current.
  if (Shown().Get() == this) Shown() = nullptr;
}
