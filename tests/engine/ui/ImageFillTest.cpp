// Filled images: the visible shape for each fill method.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Checks the polygon an Image produces for a partial fill by measuring its area and probing one
// point on each side of the fill edge. Area alone would accept a fill from the wrong side, so the
// probes pin down where the shape lies. The signed area also confirms the counter-clockwise
// winding that the point test depends on.
float SignedArea(const std::vector<Vec2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    // The modulo joins the last vertex back to the first to close the outline. An empty polygon
    // skips the loop and has area 0.
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

struct FillCase {
  const char* what;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;    // of the 200 x 100 rect at (0, 0)
  Vec2 inside;   // a point well inside the visible part
  Vec2 outside;  // a point well inside the hidden part
};

bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
  // Counter-clockwise polygon, star-shaped from its first vertex: test each fan triangle.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    const Vec2 a = poly[0], b = poly[i], c = poly[i + 1];
    auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    // A point left of or on all three edges is inside, so points on the boundary count as visible.
    if (cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0) return true;
  }
  return false;
}

// Radial amounts are fractions of the angle, not of the area. Half of the 90 degree sweep stops at
// 45 degrees, where the ray from (0, 0) leaves through (100, 100); the triangle with (0, 100) has
// area 5000, a quarter of the rect's 20000.
TEST(ImageFill, VisibleShapeFollowsMethodOriginAndAmount) {
  const FillCase cases[] = {
      {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.25f, 5000, {25, 50}, {150, 50}},
      {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.25f, 5000, {175, 50}, {50, 50}},
      {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.5f, 10000, {100, 90}, {100, 10}},
      {"radial 360 from the top, clockwise: right half",
       Image::FillMethod::Radial360,
       2,
       true,
       0.5f,
       10000,
       {150, 50},
       {50, 50}},
      {"radial 360 from the top, counter-clockwise: left half",
       Image::FillMethod::Radial360,
       2,
       false,
       0.5f,
       10000,
       {50, 50},
       {150, 50}},
      {"radial 360, three quarters from the bottom",
       Image::FillMethod::Radial360,
       0,
       true,
       0.75f,
       15000,
       {20, 80},
       {180, 20}},
      {"radial 180 on the bottom edge, a quarter",
       Image::FillMethod::Radial180,
       0,
       true,
       0.25f,
       5000,
       {20, 5},
       {180, 20}},
      {"radial 90 from the bottom-left corner, half",
       Image::FillMethod::Radial90,
       0,
       true,
       0.5f,
       5000,
       {20, 60},
       {180, 20}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    Image img;
    img.type = Image::Type::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillClockwise = c.clockwise;
    img.fillAmount = c.amount;
    const auto poly = img.FillPolygon(UiRect{0, 0, 200, 100});
    // Stops this test before the area and point checks if the result is not a polygon at all.
    ASSERT_GE(poly.size(), 3u);
    EXPECT_NEAR(SignedArea(poly), c.area, 1.0f);  // positive: counter-clockwise
    EXPECT_TRUE(Inside(poly, c.inside));
    EXPECT_FALSE(Inside(poly, c.outside));
  }
}

// The fill method stays at its default, as these results hold at the ends of the range. Amount 0
// yields no vertices rather than a flat polygon, and 1.7 reads back as 1.
TEST(ImageFill, EmptyFullAndUnfilledTypes) {
  Image img;
  img.type = Image::Type::Filled;
  img.fillAmount = 0.0f;
  EXPECT_TRUE(img.FillPolygon(UiRect{0, 0, 10, 10}).empty());
  img.fillAmount = 1.7f;  // clamped
  EXPECT_FLOAT_EQ(img.FillAmount(), 1.0f);
  EXPECT_NEAR(SignedArea(img.FillPolygon(UiRect{0, 0, 10, 10})), 100.0f, 1e-3f);
  // A Simple image ignores fillAmount: at 0.1 it still covers the full 10 x 10 = 100.
  img.type = Image::Type::Simple;
  img.fillAmount = 0.1f;
  EXPECT_NEAR(SignedArea(img.FillPolygon(UiRect{0, 0, 10, 10})), 100.0f, 1e-3f);
}

}  // namespace
