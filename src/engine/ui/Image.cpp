/*
 * Computes the outline of the part of an image that its fill settings leave visible. FillPolygon
 * returns the whole rect, nothing, a cut-down rect or, for radial fills, a wedge. The wedge starts
 * at a centre, runs to the rect's edge at the start angle, passes the corners swept over and ends
 * at the edge again. Angles are in degrees, counter-clockwise from the positive x axis.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"

namespace engine {

namespace {
std::vector<Vec2> WholeRect(const UiRect& r) {
  return {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
}

Vec2 Direction(float degrees) {
  return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
}

// Where a ray from `c` (inside or on the edge of `r`) leaves the rect.
Vec2 BoundaryPoint(const UiRect& r, Vec2 c, float degrees) {
  const Vec2 d = Direction(degrees);
  // Takes the nearest side the ray is heading for. Nearly parallel sides are skipped to avoid
  // dividing by almost zero.
  float t = INFINITY;
  constexpr float eps = 1e-6f;
  if (d.x > eps) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -eps) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > eps) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -eps) t = std::min(t, (r.y - c.y) / d.y);
  if (!std::isfinite(t)) t = 0;
  return c + d * std::max(t, 0.0f);
}

float Wrap360(float a) {
  // fmod keeps the sign of its input, so -90 needs the extra turn to become 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}
}  // namespace

float Image::FillAmount() const {
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

std::vector<Vec2> Image::FillPolygon(const UiRect& r) const {
  const float f = FillAmount();
  if (type != Type::Filled || f >= 1.0f) return WholeRect(r);
  if (f <= 0.0f) return {};
  // Guards the four-entry tables below against an index out of range. Linear fills only
  // distinguish 1, which anchors the part at the far side.
  const int origin = std::clamp(fillOrigin, 0, 3);

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const bool horizontal = fillMethod == FillMethod::Horizontal;
    UiRect part = r;
    if (horizontal) {
      part.width = r.width * f;
      if (origin == 1) part.x = r.x + r.width - part.width;
    } else {
      part.height = r.height * f;
      if (origin == 1) part.y = r.y + r.height - part.height;
    }
    return WholeRect(part);
  }

  // Radial fills: a wedge around a centre, swept from a start angle, clipped to the rect.
  Vec2 centre;
  float start = 0, range = 360;
  const float cw = fillClockwise ? -1.0f : 1.0f;  // angle step sign
  if (fillMethod == FillMethod::Radial360) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    centre = r.Center();
    start = kStart[origin];
  } else {
    const bool half = fillMethod == FillMethod::Radial180;
    range = half ? 180.0f : 90.0f;
    float middle = 0;  // direction pointing into the rect
    if (half) {
      static constexpr float kMid[4] = {90, 0, -90, 180};  // bottom, left, top, right edge
      static constexpr Vec2 kAt[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      middle = kMid[origin];
      centre = r.Min() + r.Size() * kAt[origin];
    } else {
      static constexpr float kMid[4] = {45, -45, -135,
                                        135};  // bottom-left, top-left, top-right, bottom-right
      static constexpr Vec2 kAt[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      middle = kMid[origin];
      centre = r.Min() + r.Size() * kAt[origin];
    }
    // Steps back half the range so the full sweep is centred on the middle direction. Radial90
    // from origin 0, clockwise, starts at 45 + 45 = 90 and ends at 0.
    start = middle - cw * range * 0.5f;
  }
  const float sweep = range * f;

  struct Corner {
    float along;
    Vec2 p;
  };
  std::vector<Corner> inside;
  for (const Vec2& p : WholeRect(r)) {
    const Vec2 d = p - centre;
    // For Radial90 the centre is itself a corner, which has no angle and is already in the
    // polygon.
    if (glm::dot(d, d) < 1e-10f) continue;
    const float angle = std::atan2(d.y, d.x) * kRad2Deg;
    const float along = Wrap360(cw * (angle - start));
    // Corners at either end of the sweep are left out because BoundaryPoint adds those points.
    // Radial360 from the bottom, clockwise at 0.5 on a square, sweeps 180 and keeps the left
    // corners at 45 and 135.
    if (along > 1e-4f && along < sweep - 1e-4f) inside.push_back({along, p});
  }
  std::sort(inside.begin(), inside.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });

  std::vector<Vec2> poly{centre, BoundaryPoint(r, centre, start)};
  for (const Corner& c : inside) poly.push_back(c.p);
  poly.push_back(BoundaryPoint(r, centre, start + cw * sweep));
  // The centre stays first, so a triangle fan from it covers the shape even when Radial360 passes
  // half and the outline turns concave.
  if (fillClockwise) std::reverse(poly.begin() + 1, poly.end());  // keep counter-clockwise winding
  return poly;
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Visit("sprite", sprite);
  v.Visit("type", type);
  v.Visit("fillMethod", fillMethod);
  v.Visit("fillOrigin", fillOrigin);
  v.Visit("fillAmount", fillAmount);
  v.Visit("fillClockwise", fillClockwise);
  v.Visit("fillCenter", fillCenter);
  v.Visit("preserveAspect", preserveAspect);
}

}  // namespace engine
