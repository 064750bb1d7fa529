#pragma once
// Material: how a mesh looks. Owned by shared pointer: a MeshRenderer has its own unless it is given a
// shared one. Colours are linear 0..1; the alpha of `color` is the material's alpha (tweens fade it through
// GetAlpha/SetAlpha) and only shows when `transparent` is on.
//
// Named float properties: "_Speed" (texture scroll speed in texture repeats per second along v; the offset
// grows with scaled time) is understood by the renderer; other names are stored for game code.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Material {
 public:
  Color color{1, 1, 1, 1};
  /// Resource path of the main texture ("Texture/Skins/1000/1000001001"), empty for none. A path without a
  /// file draws the material untextured.
  std::string mainTexture;
  Vec2 textureScale{1, 1};
  Vec2 textureOffset{0, 0};
  /// Alpha blended, drawn after the opaque objects from back to front, no depth writes.
  bool transparent = false;
  /// No lighting: the colour (times the texture) as is.
  bool unlit = false;
  /// Extra light added independently of the sun (0..1), for glowing pickups.
  float emission = 0.0f;

  float GetAlpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  void SetFloat(std::string_view name, float value);
  /// Value of a named float, `fallback` when it was never set.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasFloat(std::string_view name) const;
  const std::map<std::string, float, std::less<>>& Floats() const { return floats_; }

  /// Texture offset to draw with at `scaledTime` seconds: the stored offset plus the "_Speed" scroll.
  Vec2 AnimatedOffset(double scaledTime) const;

  bool operator==(const Material&) const = default;

 private:
  std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
