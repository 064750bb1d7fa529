#include "engine/render/Material.h"

#include <cmath>

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
  if (auto it = floats_.find(name); it != floats_.end())
    it->second = value;
  else
    floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
  return floats_.find(name) != floats_.end();
}

Vec2 Material::AnimatedOffset(double scaledTime) const {
  const float speed = GetFloat("_Speed", 0.0f);
  if (speed == 0.0f) return textureOffset;
  // Keep the offset small: large values lose precision in the shader after a long session.
  const double scroll = std::fmod(static_cast<double>(speed) * scaledTime, 1.0);
  return textureOffset + Vec2(0.0f, static_cast<float>(scroll));
}

}  // namespace engine
