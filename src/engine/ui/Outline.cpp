/*
 * Combines both signs of effectDistance; negative components only reorder the offsets.
 */
#include "engine/ui/Outline.h"

namespace engine {

std::vector<Vec2> Outline::DrawOffsets() const {
  const Vec2 d = effectDistance;
  return {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
}

}  // namespace engine
