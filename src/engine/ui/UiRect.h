#pragma once
// UiRect: an axis-aligned rectangle in a UI space (y up). Units are those of the space it lives in:
// canvas units inside a canvas, pixels in screen space.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct UiRect {
  float x = 0;      // left edge
  float y = 0;      // bottom edge
  float width = 0;  // may be negative when a layout is over-constrained; Contains() is then false
  float height = 0;

  static UiRect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included, so a point on a shared edge of two rects is inside both.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  /// The overlap of two rects; an empty overlap has zero width or height (never negative).
  UiRect Intersect(const UiRect& o) const {
    const Vec2 lo = glm::max(Min(), o.Min());
    const Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
    return FromMinMax(lo, hi);
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
