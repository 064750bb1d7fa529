// texgen: draws the runners' skin textures and the UI sprite atlases of the game. Deterministic (no
// randomness at all), so the committed files can be checked against a fresh run.
//
//   g++ -std=c++20 -O2 tools/texgen/texgen.cpp -lstb -o build/texgen && build/texgen assets
//
// Skins: <out>/Texture/Skins/<roleId>/<appearanceId>.png, 128 x 128, for every drawable role id, skins
// 001-005, colours 001-003 and the colourless variant (appearance id = role id + skin [+ colour]). The
// image's top row is the top of the head; u = 0.5 is the runner's front (see MeshBuilder::Bean).
//
// Special rounds: <out>/Texture/SpecialTex/GuessLevel/<0-13>.png (memory pictures) and
// <out>/Texture/SpecialTex/Hive/tile<0-4>.png, crack<0-4>.png (hive tiles, whole and cracked).
//
// Atlases: <out>/Atlas/<atlas>.png with <out>/Atlas/<atlas>.json:
//   { "size": [w, h], "sprites": { "<name>": { "rect": [x, y, w, h], "border": [left, bottom, right, top] } }
//   }
// rect in pixels from the image's top-left; border (nine-slice insets, pixels) may be omitted.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Channels run from 0 to 1 and carry no alpha; opacity is passed separately to Canvas::Set, which
// clamps and rounds to bytes.
struct Rgb {
  float r, g, b;
};
// Linear blend: t = 0 gives a and t = 1 gives b. t is not clamped here, so callers that compute it
// limit the range themselves.
Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Unpacks 0xRRGGBB; bits above the low 24 are ignored. 0xff8000 gives about (1.0, 0.502, 0.0).
Rgb Hex(uint32_t h) {
  return {((h >> 16) & 255) / 255.0f, ((h >> 8) & 255) / 255.0f, (h & 255) / 255.0f};
}

// An RGBA byte image with its top row first, starting fully transparent. Colour is stored
// straight, not multiplied by alpha, which is the form PNG expects. Every drawing routine here
// ends in Set, so the order of calls is the order of layers: later paint covers earlier paint.
struct Canvas {
  int w, h;
  std::vector<uint8_t> px;
  // Widening the width to size_t first makes the whole product size_t, so a large canvas does not
  // overflow int.
  Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  // Source-over blending of one pixel. Coordinates outside the canvas are dropped, so a shape may
  // overhang the edge. The alpha is expected in 0 to 1; only the colour result is clamped.
  void Set(int x, int y, Rgb c, float a = 1.0f) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    const float da = p[3] / 255.0f;
    // Combined coverage of the new paint and what was there. Two layers of 0.5 give 0.5 + 0.5 *
    // 0.5 = 0.75.
    const float oa = a + da * (1 - a);
    // Weights both colours by their share of the coverage and divides by the total, since the
    // stored colour is straight. Over an empty pixel da is 0, so the result is the new colour
    // itself and antialiased edges pick up no black fringe. The oa > 0 test avoids dividing zero
    // by zero.
    auto blend = [&](uint8_t& d, float s) {
      const float dv = d / 255.0f;
      d = static_cast<uint8_t>(
          std::lround(std::clamp(oa > 0 ? (s * a + dv * da * (1 - a)) / oa : 0.0f, 0.0f, 1.0f) * 255));
    };
    blend(p[0], c.r);
    blend(p[1], c.g);
    blend(p[2], c.b);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
  }
  // Creates the missing parent folders, then writes the PNG with a stride of w * 4 bytes. False
  // means stb could not write the file; a folder that cannot be created throws from
  // create_directories instead.
  bool Write(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    return stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
  }
};

// ---------- skins ----------

// Palette per role family and colour id (1..3); colour 0 = the skin's own colourless look.
Rgb Base(int family, int colour, int skin) {
  static const uint32_t table[9][4] = {
      {0xff8fb1, 0xff6f91, 0x5cc8ff, 0xffd23f},  // unused
      {0xffb347, 0xff6f91, 0x4fc3f7, 0x9ccc65},  // 1: orange, pink, sky blue, lime
      {0xf6c28b, 0xffa94d, 0x9fa8ff, 0xff8fab},  // 2: cat
      {0xa1887f, 0xd9955a, 0x7fc8a9, 0xc9a0ff},  // 3: bear
      {0xba68c8, 0x7986cb, 0x4db6ac, 0xf06292},  // 4: royal
      {0xf8bbd0, 0xb39ddb, 0x80deea, 0xfff59d},  // 5: unicorn
      {0xffe082, 0xffcc80, 0xfff176, 0xffab91},  // 6: chick
      {0x81c784, 0x4db6ac, 0xaed581, 0x26a69a},  // 7: frog
      {0xb0bec5, 0x8fb8ff, 0xffb74d, 0xef7f9a},  // 8: robot
  };
  // Keeps the row within 1 to 8, so an unknown family borrows the nearest palette rather than
  // reading past the table.
  family = std::clamp(family, 1, 8);
  // A coloured look takes its own column. A colourless one derives the column from the skin: skins
  // 1 to 5 give 2, 3, 1, 2, 3.
  const int idx = colour > 0 ? std::clamp(colour, 1, 3) : (skin % 3) + 1;
  Rgb c = Hex(table[family][colour > 0 ? idx : 0 + idx]);
  if (colour == 0 && skin > 1) c = Hex(table[family][(skin % 3) + 1]);
  return c;
}

Rgb Accent(Rgb base) {
  // A lighter, warmer partner colour for patterns and the belly.
  return Mix(base, Rgb{1.0f, 0.98f, 0.92f}, 0.55f);
}

// Paints the whole texture pixel by pixel. Each pixel starts as the base colour and passes through
// the skin's pattern, the belly patch, the family details and the foot shading in that order, so a
// later step overrides or tints an earlier one. Portrait calls this too, so a change here shows
// both in the skin files and in the atlases.
Canvas Skin(int role, int skin, int colour) {
  // The thousands digit is the family: 1000, 1001 and 1002 are all family 1, and 8000 is family 8.
  const int family = role / 1000;
  Canvas c(128, 128);
  const Rgb base = Base(family, colour, skin);
  const Rgb accent = Accent(base);
  const Rgb deep = Mix(base, Rgb{0.1f, 0.1f, 0.25f}, 0.35f);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      // Samples at pixel centres, so u and v never reach exactly 0 or 1. Image rows run downwards
      // while v runs upwards: row 0 has v = 0.996 and row 127 has v = 0.004.
      const float u = (x + 0.5f) / c.w, v = 1.0f - (y + 0.5f) / c.h;  // v: 0 feet .. 1 head
      Rgb col = base;
      // Soft belly patch on the front, lower half.
      const float du = (u - 0.5f) / 0.2f, dv = (v - 0.32f) / 0.22f;
      // Inside an ellipse centred at u 0.5, v 0.32, which reaches from v 0.10 to 0.54 and from u
      // 0.3 to 0.7.
      const bool belly = du * du + dv * dv < 1.0f;
      switch (skin) {
        case 2:  // stripes around the body
          // Nine bands, numbered 0 to 8 from the feet. The even ones take the accent, so both the
          // lowest and the highest band are light.
          if (static_cast<int>(std::floor(v * 9.0f)) % 2 == 0) col = accent;
          break;
        case 3: {  // polka dots
          // A grid of ten cells around the body and eight up it; fu and fv are offsets from the
          // cell's centre, from -0.5 to 0.5.
          const float gu = u * 10.0f, gv = v * 8.0f;
          const float fu = gu - std::floor(gu) - 0.5f, fv = gv - std::floor(gv) - 0.5f;
          const bool odd = static_cast<int>(std::floor(gv)) % 2;
          // Odd rows move by half a cell to stagger the dots. Their dots are centred on whole
          // values of gu, so one is split between u = 0 and u = 1, and the halves meet when the
          // texture is wrapped round the body.
          const float ou = odd ? (gu + 0.5f) - std::floor(gu + 0.5f) - 0.5f : fu;
          // 0.09 is 0.3 squared: a dot has a radius of 0.3 cells.
          if (ou * ou + fv * fv < 0.09f) col = accent;
          break;
        }
        case 4: {  // zigzag band
          // A triangle wave with eight teeth around the body. At u = 0 the edge is at 0.61, at u =
          // 1/16 it drops to 0.55, and at u = 1/8 it is back at 0.61. Everything above the edge
          // turns dark.
          const float zig = 0.55f + 0.06f * std::abs(std::fmod(u * 16.0f, 2.0f) - 1.0f);
          if (v > zig) col = deep;
          break;
        }
        case 5: {  // checker
          // Twelve columns is an even number, so the first and last have opposite parity and the
          // checker carries on across the seam at u = 0 and 1. An odd count would put two equal
          // squares side by side there.
          const int cu = static_cast<int>(std::floor(u * 12)), cv = static_cast<int>(std::floor(v * 10));
          if ((cu + cv) % 2 == 0) col = accent;
          break;
        }
        default:
          break;
      }
      // Lightens what the pattern left, so stripes and dots stay faintly visible through the
      // patch. The checker skin goes without it.
      if (belly && skin != 5) col = Mix(col, Rgb{1, 1, 1}, 0.45f);
      // Family details: robots get panel lines, frogs spots on the back, royals a sash.
      if (family == 8 && (static_cast<int>(v * 128) % 32 == 0)) col = deep;
      // More than 0.3 from the front centre means u below 0.2 or above 0.8, the two strips that
      // join at the back.
      if (family == 7 && skin == 1 && std::abs(u - 0.5f) > 0.3f) {
        const float su = std::fmod(u * 7.0f, 1.0f) - 0.5f, sv = std::fmod(v * 6.0f, 1.0f) - 0.5f;
        if (su * su + sv * sv < 0.05f) col = deep;
      }
      // A diagonal that climbs from v = 0.05 at u = 0 to v = 0.85 at u = 1, crossing the front
      // centre at v = 0.45.
      if (family == 4 && std::abs((u - 0.5f) * 0.8f - (v - 0.45f)) < 0.035f) col = Hex(0xffd54f);
      // A little shading towards the feet so the bean reads round even when flat-lit.
      col = Mix(col, deep, std::clamp((0.12f - v) * 3.0f, 0.0f, 0.4f));
      // Drawn at full alpha, so a skin texture has no transparent pixels. Portrait relies on this
      // when it reads only the colour bytes.
      c.Set(x, y, col);
    }
  return c;
}

// ---------- UI atlas ----------

struct Sprite {
  std::string name;
  int x, y, w, h;
  int border[4];  // left, bottom, right, top
};

// Signed distance in pixels from (px, py) to a rounded rectangle filling 0..w by 0..h, negative
// inside. Shrinking the box by r and subtracting r again rounds the corners, so r should not
// exceed half the shorter side. For 96 x 96 with r = 28 the centre gives -20 - 28 = -48, the
// distance to the nearest side.
float RoundRectDist(float px, float py, float w, float h, float r) {
  const float qx = std::abs(px - w / 2) - (w / 2 - r), qy = std::abs(py - h / 2) - (h / 2 - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A rounded panel with a soft top highlight and a darker bottom lip (the cartoon button look).
void Panel(Canvas& c, int x0, int y0, int w, int h, int r, Rgb top, Rgb bottom, Rgb edge, int lip) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = RoundRectDist(x + 0.5f, y + 0.5f, static_cast<float>(w), static_cast<float>(h),
                                    static_cast<float>(r));
      // Turns distance into coverage: half a pixel inside counts as full, half a pixel outside as
      // none, and the outline itself as 0.5. This gives a one-pixel soft edge.
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      const float t = static_cast<float>(y) / h;
      Rgb col = Mix(top, bottom, t);
      // The lip is a flat strip at the bottom in the edge colour. With h = 96 and lip = 8 it
      // covers rows 89 to 95; a lip of 0 draws none.
      if (y > h - lip) col = edge;
      // A second, shorter outline that ends where the lip begins. Pixels less than 2 px inside it,
      // or beyond it, are mixed halfway to the edge colour, which draws a border around the face.
      // The radius is held at 1 or more for small panels.
      const float inner = RoundRectDist(x + 0.5f, y + 0.5f, static_cast<float>(w),
                                        static_cast<float>(h - lip), static_cast<float>(std::max(r - 2, 1)));
      if (inner > -2.0f && y <= h - lip) col = Mix(col, edge, 0.5f);
      c.Set(x0 + x, y0 + y, col, a);
    }
}

// Fills a circle that touches the sides of its size x size square. Coverage falls off over the
// last pixel inside the radius, so nothing spills into a neighbouring sprite.
void Disc(Canvas& c, int x0, int y0, int size, Rgb col, Rgb rim) {
  const float rr = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - rr, dy = y + 0.5f - rr;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(rr - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      // The outer 4 pixels are the rim, whatever the size. Inside, white is mixed in above the
      // middle only, since dy is negative there: halfway up to the top it is 0.5 * 0.35 = 0.175.
      Rgb k = d > rr - 4 ? rim : Mix(col, Rgb{1, 1, 1}, std::clamp(-dy / rr * 0.35f, 0.0f, 0.35f));
      c.Set(x0 + x, y0 + y, k, a);
    }
}

// Draws a soft five-pointed star by comparing each pixel's distance from the centre with an
// outline radius that varies with the angle.
void Star(Canvas& c, int x0, int y0, int size, Rgb col, Rgb rim) {
  const float rr = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - rr, dy = rr - (y + 0.5f);
      // With dx before dy the angle is measured from straight up, which puts one point at the top.
      const float ang = std::atan2(dx, dy);
      const float d = std::sqrt(dx * dx + dy * dy);
      const float k = std::cos(5.0f * ang);
      // cos(5 * ang) peaks five times per turn, swinging the outline between 0.62 and 1.0 of the
      // radius. At size 80 the tips lie 38.5 px from the centre and the notches 23.3 px.
      const float edge = rr * (0.62f + 0.38f * (0.5f + 0.5f * k)) - 1.5f;
      const float a = std::clamp(edge - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      c.Set(x0 + x, y0 + y, edge - d < 3.0f ? rim : col, a);
    }
}

// A rhombus measured by the sum of the horizontal and vertical offsets. Dividing the horizontal
// one by 0.8 makes it narrower than tall: at size 72 it reaches 35 px up and 28 px sideways. The
// left half is lightened to suggest a facet.
void Diamond(Canvas& c, int x0, int y0, int size, Rgb col, Rgb rim) {
  const float rr = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::abs(x + 0.5f - rr) / 0.8f + std::abs(y + 0.5f - rr);
      const float a = std::clamp(rr - 1 - d, 0.0f, 1.0f);
      if (a <= 0) continue;
      c.Set(x0 + x, y0 + y, rr - 1 - d < 3 ? rim : (x < rr ? Mix(col, Rgb{1, 1, 1}, 0.3f) : col), a);
    }
}

// ---------- vector shapes for icons ----------
// Signed distances in a glyph's own square, x right and y up, both in [-1, 1]; negative inside.
struct V2 {
  float x, y;
};
V2 operator-(V2 a, V2 b) {
  return {a.x - b.x, a.y - b.y};
}
float Dot(V2 a, V2 b) {
  return a.x * b.x + a.y * b.y;
}
float Len(V2 a) {
  return std::sqrt(Dot(a, a));
}
float SdCircle(V2 p, V2 c, float r) {
  return Len(p - c) - r;
}
// `half` is the outer half-size with the rounding already included, so raising r rounds the
// corners without growing the box. r should not exceed either half-size.
float SdBox(V2 p, V2 c, V2 half, float r = 0) {
  const float qx = std::abs(p.x - c.x) - half.x + r, qy = std::abs(p.y - c.y) - half.y + r;
  return Len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}
// A thick line with round ends: the point is projected onto a-b, the projection is held between
// the ends, and the distance to it is reduced by halfWidth. The ends reach halfWidth beyond a and
// b. The two points must differ, or the division is by zero.
float SdSegment(V2 p, V2 a, V2 b, float halfWidth) {
  const V2 pa = p - a, ba = b - a;
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len({pa.x - ba.x * h, pa.y - ba.y * h}) - halfWidth;
}
// Signed distance to a closed polygon, convex or not, in either winding. It keeps the smallest
// squared distance to an edge and takes a single root at the end, while the sign comes from
// counting edge crossings. The list must not be empty, and neighbouring points must differ.
float SdPolygon(V2 p, const std::vector<V2>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float sign = 1;
  // j trails i by one and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const V2 e = v[j] - v[i], w = p - v[i];
    const float h = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    const V2 b{w.x - e.x * h, w.y - e.y * h};
    d = std::min(d, Dot(b, b));
    // Tests whether the edge crosses the horizontal line through p on one particular side of p.
    // Each crossing flips the sign, so an odd count means inside. One end is compared with >= and
    // the other with <, so a corner exactly at p's height is not counted twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}
// A circle line of radius r with thickness on both sides, filling the distances from r - halfWidth
// to r + halfWidth.
float SdRing(V2 p, V2 c, float r, float halfWidth) {
  return std::abs(Len(p - c) - r) - halfWidth;
}
// Union, Cut and Inter combine distances by minimum and maximum. The sign of the result is right
// everywhere; away from the outline its size may be off, which does not matter to Shape, as it
// only needs good values within about half a pixel of the edge.
float Union(float a, float b) {
  return std::min(a, b);
}
// Negating b swaps its inside and outside, so what remains is the part of a that lies outside b.
// The order of the arguments matters.
float Cut(float a, float b) {
  return std::max(a, -b);
}
float Inter(float a, float b) {
  return std::max(a, b);
}

// Fills the shape `dist` (glyph square [-1, 1]² mapped onto size × size pixels at x0, y0) with `col`.
template <class F>
void Shape(Canvas& c, int x0, int y0, int size, F dist, Rgb col, float alpha = 1.0f) {
  const float half = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const V2 p{(x + 0.5f - half) / half, (half - (y + 0.5f)) / half};
      // Multiplying by `half` converts glyph units to pixels, which keeps the soft edge one pixel
      // wide at any size. At size 96 a pixel is 1/48 of a unit.
      const float a = std::clamp(0.5f - dist(p) * half, 0.0f, 1.0f) * alpha;
      if (a > 0) c.Set(x0 + x, y0 + y, col, a);
    }
}

// A cog with eight teeth. Scaling the cosine by 3 and clamping it flattens the wave into tooth
// tops at radius 0.84 and gaps at 0.62, with steep sides between; then a central hole is cut out.
float GlyphSettings(V2 p) {
  const float ang = std::atan2(p.y, p.x);
  const float tooth = std::clamp(std::cos(ang * 8.0f) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
  return Cut(Len(p) - (0.62f + 0.22f * tooth), SdCircle(p, {0, 0}, 0.28f));
}
// The flap's two lines are removed from the body rather than drawn, because an icon has one colour
// and detail can only appear as gaps.
float GlyphMail(V2 p) {
  const float body = SdBox(p, {0, 0}, {0.85f, 0.6f}, 0.12f);
  const float flap = Union(SdSegment(p, {-0.72f, 0.48f}, {0, -0.08f}, 0.07f),
                           SdSegment(p, {0.72f, 0.48f}, {0, -0.08f}, 0.07f));
  return Cut(body, flap);
}
float GlyphLock(V2 p) {
  const float body = SdBox(p, {0, -0.3f}, {0.62f, 0.5f}, 0.14f);
  // Keeps only the ring's upper part. The constants act as an all-inside or all-outside mask:
  // above y = 0.1 the maximum leaves the ring unchanged, below it the result is at least 1 and
  // draws nothing.
  const float shackle = Inter(SdRing(p, {0, 0.22f}, 0.38f, 0.11f), p.y > 0.1f ? -1.0f : 1.0f);
  // Straight pieces under the cut ring, with the same centre offset (0.38) and half-width (0.11)
  // as the ring, so the shackle runs on without a step into the body, whose top is at y = 0.2.
  const float legs =
      Union(SdBox(p, {-0.38f, 0.12f}, {0.11f, 0.12f}), SdBox(p, {0.38f, 0.12f}, {0.11f, 0.12f}));
  const float hole = Union(SdCircle(p, {0, -0.22f}, 0.12f), SdBox(p, {0, -0.42f}, {0.05f, 0.16f}));
  return Cut(Union(body, Union(shackle, legs)), hole);
}
// Subtracting a constant from a distance grows the shape and rounds its outer corners. Here the
// top point at 0.95 comes to 1.0, the edge of the square, so there is no room for more growth.
float GlyphStrength(V2 p) {
  return SdPolygon(p, {{0.32f, 0.95f},
                       {-0.62f, -0.12f},
                       {-0.04f, -0.12f},
                       {-0.3f, -0.95f},
                       {0.64f, 0.16f},
                       {0.06f, 0.16f}}) -
         0.05f;
}
float GlyphPlus(V2 p) {
  return Union(SdBox(p, {0, 0}, {0.7f, 0.18f}, 0.08f), SdBox(p, {0, 0}, {0.18f, 0.7f}, 0.08f));
}
float GlyphClose(V2 p) {
  return Union(SdSegment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.15f),
               SdSegment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.15f));
}
float GlyphPlay(V2 p) {
  return SdPolygon(p, {{-0.5f, 0.75f}, {-0.5f, -0.75f}, {0.75f, 0}}) - 0.06f;
}
// Two note heads, each with a stem near its right side, joined by a thicker sloping beam.
float GlyphMusic(V2 p) {
  float d = Union(SdCircle(p, {-0.38f, -0.52f}, 0.26f), SdCircle(p, {0.42f, -0.36f}, 0.26f));
  d = Union(d, SdSegment(p, {-0.14f, -0.5f}, {-0.14f, 0.62f}, 0.08f));
  d = Union(d, SdSegment(p, {0.66f, -0.34f}, {0.66f, 0.78f}, 0.08f));
  return Union(d, SdSegment(p, {-0.14f, 0.62f}, {0.66f, 0.78f}, 0.13f));
}
float GlyphSound(V2 p) {
  float d = SdPolygon(
      p,
      {{-0.85f, 0.28f}, {-0.45f, 0.28f}, {0.02f, 0.7f}, {0.02f, -0.7f}, {-0.45f, -0.28f}, {-0.85f, -0.28f}});
  const float arcs = Union(SdRing(p, {0.02f, 0}, 0.38f, 0.07f), SdRing(p, {0.02f, 0}, 0.72f, 0.07f));
  // Inside where x > 0.22 and |y| < 1.1 x, a wedge opening to the right. It trims the two full
  // rings down to sound-wave arcs that stay clear of the speaker.
  const float wedge = std::max(std::abs(p.y) - p.x * 1.1f, 0.22f - p.x);
  return Union(d, Inter(arcs, wedge));
}
float GlyphStore(V2 p) {
  const float bag = SdPolygon(p, {{-0.72f, 0.3f}, {0.72f, 0.3f}, {0.62f, -0.85f}, {-0.62f, -0.85f}}) - 0.05f;
  // 0.3 - p.y is negative above y = 0.3, so only the upper half of the ring survives as a handle.
  const float handle = Inter(SdRing(p, {0, 0.32f}, 0.36f, 0.09f), 0.3f - p.y);
  return Union(bag, handle);
}
float GlyphWardrobe(V2 p) {
  const float shirt = SdPolygon(p, {{-0.32f, 0.78f},
                                    {-0.9f, 0.45f},
                                    {-0.68f, 0.05f},
                                    {-0.48f, 0.16f},
                                    {-0.48f, -0.85f},
                                    {0.48f, -0.85f},
                                    {0.48f, 0.16f},
                                    {0.68f, 0.05f},
                                    {0.9f, 0.45f},
                                    {0.32f, 0.78f}}) -
                      0.04f;
  return Cut(shirt, SdCircle(p, {0, 0.8f}, 0.24f));
}
float GlyphHome(V2 p) {
  const float roof = SdPolygon(p, {{0, 0.9f}, {-0.92f, 0.02f}, {0.92f, 0.02f}}) - 0.04f;
  const float body = SdBox(p, {0, -0.42f}, {0.62f, 0.5f}, 0.06f);
  return Cut(Union(roof, body), SdBox(p, {0, -0.6f}, {0.17f, 0.32f}, 0.05f));
}
float GlyphFoster(V2 p) {
  return SdPolygon(p, {{0, 0.92f},
                       {-0.78f, 0.08f},
                       {-0.3f, 0.08f},
                       {-0.3f, -0.85f},
                       {0.3f, -0.85f},
                       {0.3f, 0.08f},
                       {0.78f, 0.08f}}) -
         0.05f;
}
// Two busts, each a head circle over a shoulder circle cut flat at y = -0.85. The right one stands
// in front.
float GlyphFriends(V2 p) {
  const float a =
      Union(SdCircle(p, {-0.3f, 0.28f}, 0.28f), Inter(SdCircle(p, {-0.3f, -0.72f}, 0.56f), -0.85f - p.y));
  const float b =
      Union(SdCircle(p, {0.4f, 0.34f}, 0.23f), Inter(SdCircle(p, {0.4f, -0.62f}, 0.47f), -0.85f - p.y));
  // The front bust with every radius larger by 0.08. Cutting it from the rear bust leaves an even
  // gap, without which the two would merge into one white blob.
  const float bOutline =
      Union(SdCircle(p, {0.4f, 0.34f}, 0.31f), Inter(SdCircle(p, {0.4f, -0.62f}, 0.55f), -0.85f - p.y));
  return Union(Cut(a, bOutline), b);
}
float GlyphGift(V2 p) {
  float box = Union(SdBox(p, {0, -0.35f}, {0.7f, 0.5f}, 0.06f), SdBox(p, {0, 0.28f}, {0.82f, 0.17f}, 0.06f));
  // Gaps for the ribbon: an upright slot, and a level one that separates the lid from the box.
  box = Cut(box, Union(SdBox(p, {0, -0.2f}, {0.1f, 0.9f}), SdBox(p, {0, 0.08f}, {0.95f, 0.04f})));
  const float bow = Union(SdCircle(p, {-0.25f, 0.62f}, 0.2f), SdCircle(p, {0.25f, 0.62f}, 0.2f));
  return Union(box, Cut(bow, Union(SdCircle(p, {-0.25f, 0.62f}, 0.08f), SdCircle(p, {0.25f, 0.62f}, 0.08f))));
}
float GlyphCalendar(V2 p) {
  // A frame hollowed by its inner box. The six day squares, at x = -0.4, 0, 0.4 and y = -0.1,
  // -0.46, are then added inside the hollow, so the cut has to come first.
  float d = Cut(SdBox(p, {0, -0.1f}, {0.82f, 0.75f}, 0.14f), SdBox(p, {0, -0.28f}, {0.66f, 0.45f}, 0.06f));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      d = Union(d, SdBox(p, {-0.4f + 0.4f * i, -0.1f - 0.36f * j}, {0.12f, 0.11f}, 0.03f));
  return Union(d, Union(SdSegment(p, {-0.42f, 0.55f}, {-0.42f, 0.88f}, 0.09f),
                        SdSegment(p, {0.42f, 0.55f}, {0.42f, 0.88f}, 0.09f)));
}
float GlyphVideo(V2 p) {
  const float cam = Union(SdBox(p, {-0.2f, 0}, {0.62f, 0.5f}, 0.14f),
                          SdPolygon(p, {{0.38f, 0.05f}, {0.9f, 0.42f}, {0.9f, -0.42f}, {0.38f, -0.05f}}));
  return Cut(cam, SdPolygon(p, {{-0.42f, 0.26f}, {-0.42f, -0.26f}, {0.0f, 0}}));
}
// A pointing hand built from overlapping round shapes; the fist box covers the lower ends of the
// fingers and ties them together.
float GlyphHand(V2 p) {
  float d = SdSegment(p, {-0.08f, 0.05f}, {-0.08f, 0.82f}, 0.15f);  // the pointing finger
  d = Union(d, SdBox(p, {0.12f, -0.4f}, {0.46f, 0.42f}, 0.2f));
  d = Union(d, SdSegment(p, {0.2f, -0.02f}, {0.2f, 0.16f}, 0.14f));
  d = Union(d, SdSegment(p, {0.46f, -0.06f}, {0.46f, 0.1f}, 0.13f));
  return Union(d, SdSegment(p, {-0.3f, -0.3f}, {-0.62f, -0.04f}, 0.13f));  // thumb
}
float GlyphArrow(V2 p) {
  return Union(SdSegment(p, {-0.3f, 0.62f}, {0.32f, 0}, 0.16f),
               SdSegment(p, {-0.3f, -0.62f}, {0.32f, 0}, 0.16f));
}
float GlyphShare(V2 p) {
  float d = Union(SdCircle(p, {0.5f, 0.55f}, 0.24f),
                  Union(SdCircle(p, {0.5f, -0.55f}, 0.24f), SdCircle(p, {-0.5f, 0}, 0.24f)));
  return Union(d, Union(SdSegment(p, {-0.5f, 0}, {0.5f, 0.55f}, 0.08f),
                        SdSegment(p, {-0.5f, 0}, {0.5f, -0.55f}, 0.08f)));
}
// The first corner is at angle 0, so the hexagon has points at left and right and flat sides at
// top and bottom.
float GlyphHex(V2 p) {
  std::vector<V2> v;
  for (int i = 0; i < 6; ++i) {
    const float a = 3.14159265f / 3.0f * i;
    v.push_back({0.9f * std::cos(a), 0.9f * std::sin(a)});
  }
  return SdPolygon(p, v) - 0.02f;
}
// A round head on a straight body. Three circles centred below the hem at y = -0.8 bite up to y =
// -0.70 and make the wavy edge.
float GlyphGhost(V2 p) {
  float body = Union(SdCircle(p, {0, 0.2f}, 0.62f), SdBox(p, {0, -0.3f}, {0.62f, 0.5f}));
  for (int i = 0; i < 3; ++i) body = Cut(body, SdCircle(p, {-0.42f + 0.42f * i, -0.86f}, 0.16f));
  return body;
}
float GlyphMemory(V2 p) {
  // A huge starting distance means "nothing yet": the first Union replaces it.
  float d = 1e9f;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      d = Union(d, SdBox(p, {-0.36f + 0.72f * i, 0.36f - 0.72f * j}, {0.28f, 0.28f}, 0.08f));
  return d;
}

// A treasure chest in glyph space: `open` lifts the lid and shows the coins, `glow` puts a halo behind it.
void Chest(Canvas& c, int x0, int y0, int size, Rgb wood, Rgb metal, bool open, bool glow) {
  const Rgb dark = Mix(wood, Rgb{0.1f, 0.05f, 0.1f}, 0.45f);
  const Rgb light = Mix(wood, Rgb{1, 1, 1}, 0.25f);
  // Ten faint discs with radii from 0.98 down to 0.35. Each adds 7 percent, so the centre, covered
  // by all ten, reaches 1 - 0.93^10, about 0.52, and the halo fades outwards.
  if (glow)
    for (int i = 0; i < 10; ++i)
      Shape(
          c, x0, y0, size,
          [&](V2 p) {
            return SdCircle(p, {0, 0}, 0.98f - i * 0.07f);
          },
          Rgb{1.0f, 0.93f, 0.45f}, 0.07f);
  auto body = [](V2 p) { return SdBox(p, {0, -0.38f}, {0.78f, 0.42f}, 0.1f); };
  Shape(
      c, x0, y0, size,
      [&](V2 p) {
        return SdBox(p, {0, -0.42f}, {0.8f, 0.44f}, 0.12f);
      },
      dark);
  Shape(c, x0, y0, size, body, wood);
  Shape(
      c, x0, y0, size,
      [&](V2 p) {
        // Intersecting with the body keeps the light strip inside the wood's rounded outline.
        return Inter(body(p), SdBox(p, {0, -0.12f}, {0.8f, 0.1f}));
      },
      light);
  if (open) {
    Shape(
        c, x0, y0, size,
        [](V2 p) {
          return SdBox(p, {0, 0.06f}, {0.72f, 0.1f}, 0.05f);
        },
        Rgb{0.2f, 0.1f, 0.08f});
    // Coins at x = -0.45, -0.15, 0.15 and 0.45, every second one raised by 0.05. The highest
    // reaches y = 0.33, just below the raised lid, which starts at 0.40.
    for (int i = 0; i < 4; ++i)
      Shape(
          c, x0, y0, size,
          [i](V2 p) {
            return SdCircle(p, {-0.45f + 0.3f * i, 0.12f + 0.05f * (i % 2)}, 0.16f);
          },
          Hex(0xffd54f));
    Shape(
        c, x0, y0, size,
        [](V2 p) {
          return SdBox(p, {0, 0.62f}, {0.8f, 0.22f}, 0.14f);
        },
        dark);
    Shape(
        c, x0, y0, size,
        [](V2 p) {
          return SdBox(p, {0, 0.64f}, {0.76f, 0.18f}, 0.12f);
        },
        light);
  } else {
    Shape(
        c, x0, y0, size,
        [](V2 p) {
          return SdBox(p, {0, 0.2f}, {0.82f, 0.3f}, 0.22f);
        },
        dark);
    Shape(
        c, x0, y0, size,
        [](V2 p) {
          return SdBox(p, {0, 0.22f}, {0.78f, 0.26f}, 0.2f);
        },
        light);
  }
  const float lidTop = open ? 0.84f : 0.5f;
  for (float bx : {-0.5f, 0.5f})
    Shape(
        c, x0, y0, size,
        [&](V2 p) {
          const float lower = SdBox(p, {bx, -0.38f}, {0.09f, 0.42f});
          // The upper strap must follow the lid's position. Closed, it is centred at 0.2 with a
          // half-height of 0.5 - 0.2 = 0.3, so it ends at 0.5, level with the dark lid's top.
          const float upper =
              open ? SdBox(p, {bx, 0.62f}, {0.09f, 0.22f}) : SdBox(p, {bx, 0.2f}, {0.09f, lidTop - 0.2f});
          return Union(lower, upper);
        },
        metal);
  Shape(
      c, x0, y0, size,
      [](V2 p) {
        return SdBox(p, {0, -0.08f}, {0.17f, 0.2f}, 0.05f);
      },
      metal);
  Shape(
      c, x0, y0, size,
      [](V2 p) {
        return Union(SdCircle(p, {0, -0.04f}, 0.06f), SdBox(p, {0, -0.14f}, {0.025f, 0.08f}));
      },
      Rgb{0.15f, 0.1f, 0.1f});
}

// A round feature badge: a coloured disc with a white glyph.
template <class F>
void Badge(Canvas& c, int x0, int y0, int size, Rgb col, F glyph) {
  Disc(c, x0, y0, size, col, Mix(col, Rgb{0, 0, 0.1f}, 0.35f));
  // The glyph fills 56 percent of the disc and is centred. A size of 112 gives 62 px with a margin
  // of 25.
  const int inner = size * 56 / 100;
  Shape(c, x0 + (size - inner) / 2, y0 + (size - inner) / 2, inner, glyph, Rgb{1, 1, 1});
}

// Saves the image and its sprite list as a pair and ends the program with status 1 if the PNG
// fails. Names go into the JSON without escaping, so they must not hold quotes or backslashes.
void WriteAtlas(const std::filesystem::path& root, const std::string& name, const Canvas& c,
                const std::vector<Sprite>& sprites) {
  const auto png = root / "Atlas" / (name + ".png");
  // Has to run before the JSON is opened: Write creates the Atlas folder, and the output stream
  // would not.
  if (!c.Write(png)) {
    std::fprintf(stderr, "texgen: cannot write %s\n", png.string().c_str());
    std::exit(1);
  }
  std::ofstream js(root / "Atlas" / (name + ".json"));
  js << "{\n  \"size\": [" << c.w << ", " << c.h << "],\n  \"sprites\": {\n";
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    js << "    \"" << s.name << "\": { \"rect\": [" << s.x << ", " << s.y << ", " << s.w << ", " << s.h
       << "]";
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      js << ", \"border\": [" << s.border[0] << ", " << s.border[1] << ", " << s.border[2] << ", "
         << s.border[3] << "]";
    // JSON allows no trailing comma, so the last sprite gets none.
    js << " }" << (i + 1 < sprites.size() ? "," : "") << "\n";
  }
  js << "  }\n}\n";
  std::printf("%s (%zu sprites)\n", png.string().c_str(), sprites.size());
}

// Lays out the shared atlas by hand. Set blends instead of replacing, so two overlapping
// rectangles would show through each other; check a new sprite's area against all the others, and
// keep the recorded rectangle equal to the one drawn.
void CommonAtlas(const std::filesystem::path& root) {
  Canvas c(1024, 1024);
  std::vector<Sprite> s;
  // Draws a panel and records it with the same numbers, so the two cannot drift apart. The borders
  // cover the corner radius, and the bottom one also the lip, which keeps both from being
  // stretched: r = 28 and lip = 8 give left 30, bottom 36, right 30, top 30.
  auto panel = [&](const std::string& n, int x, int y, int w, int h, int r, uint32_t t, uint32_t b,
                   uint32_t e, int lip) {
    Panel(c, x, y, w, h, r, Hex(t), Hex(b), Hex(e), lip);
    s.push_back({n, x, y, w, h, {r + 2, r + lip, r + 2, r + 2}});
  };
  panel("btn_green", 0, 0, 96, 96, 28, 0x8ee26b, 0x4cbb3a, 0x2e8b22, 8);
  panel("btn_yellow", 100, 0, 96, 96, 28, 0xffe066, 0xffb703, 0xd98c00, 8);
  panel("btn_blue", 200, 0, 96, 96, 28, 0x7fd3ff, 0x3a9bea, 0x1f6fbf, 8);
  panel("btn_red", 300, 0, 96, 96, 28, 0xff8a80, 0xf44336, 0xb71c1c, 8);
  panel("btn_purple", 400, 0, 96, 96, 28, 0xd1a6ff, 0x9c5ce6, 0x6a32b0, 8);
  panel("panel", 0, 100, 128, 128, 36, 0xffffff, 0xf3f0ff, 0xc5b8f0, 6);
  panel("panel_dark", 132, 100, 128, 128, 36, 0x4a4e8a, 0x35386b, 0x23254a, 6);
  panel("bar_bg", 264, 100, 96, 40, 18, 0x3b3f6b, 0x2c2f55, 0x1e2040, 2);
  panel("bar_fill", 264, 144, 96, 40, 18, 0xffe066, 0xffa000, 0xe08a00, 4);
  panel("tag", 364, 100, 96, 48, 22, 0xff7eb6, 0xff4f93, 0xc2185b, 5);
  Disc(c, 0, 232, 96, Hex(0xffffff), Hex(0xd0d0e0));
  s.push_back({"circle", 0, 232, 96, 96, {0, 0, 0, 0}});
  Disc(c, 100, 232, 72, Hex(0xffd54f), Hex(0xf9a825));
  s.push_back({"coin", 100, 232, 72, 72, {0, 0, 0, 0}});
  Star(c, 176, 232, 80, Hex(0xffeb3b), Hex(0xf57f17));
  s.push_back({"star", 176, 232, 80, 80, {0, 0, 0, 0}});
  Diamond(c, 260, 232, 72, Hex(0x4dd0e1), Hex(0x00838f));
  s.push_back({"gem", 260, 232, 72, 72, {0, 0, 0, 0}});
  Disc(c, 336, 232, 72, Hex(0xff5252), Hex(0xc62828));
  s.push_back({"heart_bg", 336, 232, 72, 72, {0, 0, 0, 0}});
  // Plain white with soft corners: tinted by the UI for any flat panel.
  Panel(c, 412, 232, 64, 64, 16, Hex(0xffffff), Hex(0xffffff), Hex(0xffffff), 0);
  s.push_back({"white_round", 412, 232, 64, 64, {18, 18, 18, 18}});
  // A hard-edged opaque square: with no soft pixels at its rim it can be stretched to any size and
  // stay a flat colour.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) c.Set(480 + x, 480 + y, Rgb{1, 1, 1});
  s.push_back({"white", 480, 480, 16, 16, {0, 0, 0, 0}});

  // White icons, tinted by the UI: two rows of ten from y = 512.
  using Glyph = float (*)(V2);
  const std::pair<const char*, Glyph> icons[] = {
      {"icon_settings", GlyphSettings}, {"icon_mail", GlyphMail},         {"icon_lock", GlyphLock},
      {"icon_strength", GlyphStrength}, {"icon_plus", GlyphPlus},         {"icon_close", GlyphClose},
      {"icon_play", GlyphPlay},         {"icon_music", GlyphMusic},       {"icon_sound", GlyphSound},
      {"icon_store", GlyphStore},       {"icon_wardrobe", GlyphWardrobe}, {"icon_home", GlyphHome},
      {"icon_foster", GlyphFoster},     {"icon_friends", GlyphFriends},   {"icon_gift", GlyphGift},
      {"icon_calendar", GlyphCalendar}, {"icon_video", GlyphVideo},       {"icon_hand", GlyphHand},
      {"icon_arrow", GlyphArrow},       {"icon_share", GlyphShare},
  };
  for (size_t i = 0; i < std::size(icons); ++i) {
    // Cells are 100 px apart for 96 px icons, leaving a 4 px gap. Index 13 lands at x = 300, y =
    // 612. The order in the table only decides the place; lookups go by name.
    const int x = static_cast<int>(i % 10) * 100, y = 512 + static_cast<int>(i / 10) * 100;
    Shape(c, x, y, 96, icons[i].second, Rgb{1, 1, 1});
    s.push_back({icons[i].first, x, y, 96, 96, {0, 0, 0, 0}});
  }
  // Reward chests: bronze, silver, gold; the same glowing (ready to open); one opened.
  const Rgb woods[3] = {Hex(0xb86b3a), Hex(0x8d6e63), Hex(0xc0392b)};
  const Rgb metals[3] = {Hex(0xe0a060), Hex(0xdfe6ee), Hex(0xffd54f)};
  for (int j = 0; j < 3; ++j) {
    Chest(c, j * 120, 720, 112, woods[j], metals[j], false, false);
    s.push_back({"box" + std::to_string(j), j * 120, 720, 112, 112, {0, 0, 0, 0}});
    Chest(c, 360 + j * 120, 720, 112, woods[j], metals[j], false, true);
    s.push_back({"boxCan" + std::to_string(j), 360 + j * 120, 720, 112, 112, {0, 0, 0, 0}});
  }
  Chest(c, 720, 720, 112, woods[2], metals[2], true, false);
  s.push_back({"boxOpen", 720, 720, 112, 112, {0, 0, 0, 0}});
  Star(c, 840, 720, 80, Hex(0x9aa0b8), Hex(0x6b7090));
  s.push_back({"star_empty", 840, 720, 80, 80, {0, 0, 0, 0}});
  // Feature badges by the player level that opens them.
  Badge(c, 0, 840, 112, Hex(0x9c5ce6), GlyphMemory);
  Badge(c, 120, 840, 112, Hex(0x4cbb3a), GlyphFoster);
  Badge(c, 240, 840, 112, Hex(0xffa000), GlyphHex);
  Badge(c, 360, 840, 112, Hex(0x3f51b5), GlyphGhost);
  // Names the four badges above in the order they were drawn: j = 0 is lockTo02 at x = 0, and j =
  // 3 is lockTo05 at x = 360. Reordering the Badge calls without this loop would attach the wrong
  // names.
  for (int j = 0; j < 4; ++j)
    s.push_back({"lockTo0" + std::to_string(j + 2), j * 120, 840, 112, 112, {0, 0, 0, 0}});
  Shape(c, 480, 848, 96, GlyphHex, Hex(0xffc107));
  Shape(
      c, 480, 848, 96,
      [](V2 p) {
        // Scaling the point up shrinks the shape: dividing by 1.25 leaves a lighter hexagon at 0.8
        // of the size, with the first one showing as a rim.
        return GlyphHex({p.x * 1.25f, p.y * 1.25f});
      },
      Hex(0xffe082));
  s.push_back({"hex", 480, 848, 96, 96, {0, 0, 0, 0}});
  Shape(c, 580, 848, 96, GlyphGhost, Rgb{1, 1, 1});
  Shape(
      c, 580, 848, 96,
      [](V2 p) {
        return Union(SdCircle(p, {-0.22f, 0.25f}, 0.13f), SdCircle(p, {0.22f, 0.25f}, 0.13f));
      },
      Hex(0x283593));
  s.push_back({"ghost", 580, 848, 96, 96, {0, 0, 0, 0}});
  // Sun-ray burst behind the title (white, soft towards the rim; tinted by the UI).
  Shape(
      c, 520, 0, 256,
      [](V2 p) {
        const float ang = std::atan2(p.y, p.x);
        // |sin(8 * ang)| has sixteen humps per turn, and the part of each above 0.55 becomes a
        // ray. Negated below, the value is inside along a ray and outside between rays.
        const float ray = std::abs(std::sin(ang * 8.0f)) - 0.55f;
        return Union(Inter(-ray * 0.3f, Len(p) - 0.98f), SdCircle(p, {0, 0}, 0.22f));
      },
      Rgb{1, 1, 1}, 0.55f);
  s.push_back({"fan", 520, 0, 256, 256, {0, 0, 0, 0}});
  // A ribbon banner for titles: nine-sliced, the folded ends in the borders.
  panel("title_banner", 520, 264, 384, 96, 20, 0xff6f91, 0xe84a78, 0xa8234f, 10);
  WriteAtlas(root, "commonAtlas", c, s);
}

// ---------- look portraits ----------

// A runner's portrait for the shop: the bean body wearing the look's skin texture, the family's head piece
// and big eyes, on a transparent square of `size` pixels at x0, y0.
void Portrait(Canvas& c, int x0, int y0, int size, int role, int skin, int colour) {
  const Canvas tex = Skin(role, skin, colour);
  const int family = role / 1000;
  const Rgb base = Base(family, colour, skin);
  const Rgb deep = Mix(base, Rgb{0.1f, 0.1f, 0.25f}, 0.45f);
  const float half = size / 2.0f;
  // The same distance-to-coverage step as in Shape, kept here because one loop blends several
  // shapes.
  auto cover = [half](float d) { return std::clamp(0.5f - d * half, 0.0f, 1.0f); };
  // Head pieces by family, in the square [-1, 1]² (y up).
  auto piece = [family, role](V2 p) {
    switch (family) {
      case 2:  // cat ears
        return Union(SdPolygon(p, {{-0.52f, 0.5f}, {-0.2f, 0.66f}, {-0.46f, 0.92f}}),
                     SdPolygon(p, {{0.52f, 0.5f}, {0.46f, 0.92f}, {0.2f, 0.66f}})) -
               0.03f;
      case 3:  // round bear ears
        return Union(SdCircle(p, {-0.4f, 0.66f}, 0.17f), SdCircle(p, {0.4f, 0.66f}, 0.17f));
      case 4:  // a little crown
        return SdPolygon(p, {{-0.3f, 0.6f},
                             {0.3f, 0.6f},
                             {0.34f, 0.9f},
                             {0.15f, 0.75f},
                             {0.0f, 0.94f},
                             {-0.15f, 0.75f},
                             {-0.34f, 0.9f}}) -
               0.02f;
      case 5:  // unicorn horn
        return SdPolygon(p, {{-0.1f, 0.6f}, {0.1f, 0.6f}, {0.0f, 0.98f}}) - 0.02f;
      case 6:  // chick tuft
        return Union(SdCircle(p, {-0.08f, 0.72f}, 0.1f), SdCircle(p, {0.1f, 0.76f}, 0.08f));
      case 7:  // frog eye bumps
        return Union(SdCircle(p, {-0.28f, 0.56f}, 0.2f), SdCircle(p, {0.28f, 0.56f}, 0.2f));
      case 8:  // robot antenna
        return Union(SdSegment(p, {0.0f, 0.55f}, {0.0f, 0.82f}, 0.04f), SdCircle(p, {0.0f, 0.86f}, 0.08f));
      default:  // family 1: a leaf for 1001, a bow for 1002, nothing for the plain bean
        if (role == 1001) return SdSegment(p, {0.0f, 0.6f}, {0.18f, 0.82f}, 0.07f);
        if (role == 1002)
          return Union(SdPolygon(p, {{0.0f, 0.66f}, {-0.24f, 0.8f}, {-0.24f, 0.54f}}),
                       SdPolygon(p, {{0.0f, 0.66f}, {0.24f, 0.54f}, {0.24f, 0.8f}})) -
                 0.02f;
        // Far outside everything: coverage is 0 and the body always wins the comparison below.
        return 10.0f;
    }
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const V2 p{(x + 0.5f - half) / half, (half - (y + 0.5f)) / half};
      // Shadow, feet, body.
      const float shadow = Len(V2{p.x / 0.62f, (p.y + 0.9f) / 0.08f}) - 1.0f;
      if (shadow < 0) c.Set(x0 + x, y0 + y, Rgb{0.1f, 0.1f, 0.2f}, 0.25f);
      const float feet = Union(SdCircle(p, {-0.22f, -0.8f}, 0.13f), SdCircle(p, {0.22f, -0.8f}, 0.13f));
      if (const float a = cover(feet); a > 0) c.Set(x0 + x, y0 + y, Rgb{0.96f, 0.96f, 1.0f}, a);
      // The body is an ellipse centred at y = -0.08, spanning -0.56 to 0.56 across and -0.80 to
      // 0.64 up. Multiplying by 0.56 turns the scaled radius into an approximate distance, close
      // enough for the soft edge.
      const float bx = p.x / 0.56f, by = (p.y + 0.08f) / 0.72f;
      const float body = (std::sqrt(bx * bx + by * by) - 1.0f) * 0.56f;
      const float pc = piece(p);
      const float a = cover(std::min(body, pc));
      if (a <= 0) continue;
      Rgb col;
      // Body and head piece are covered as one shape, and the one the pixel lies deeper in picks
      // the colour, so there is no seam between them.
      if (body <= pc) {
        // Flattens the full texture width onto the visible body, with the runner's front (u = 0.5)
        // at column 64. The clamp is needed because soft edge pixels lie slightly outside the
        // ellipse.
        const int tu = std::clamp(static_cast<int>((p.x / 0.56f * 0.5f + 0.5f) * tex.w), 0, tex.w - 1);
        // Top of the body (y = 0.64) is texture row 0 and the bottom (-0.8) the last row, matching
        // the head-first layout of Skin. The centre, y = -0.08, gives row 64.
        const int tv = std::clamp(static_cast<int>((1.0f - (p.y + 0.8f) / 1.44f) * tex.h), 0, tex.h - 1);
        const uint8_t* t = &tex.px[(static_cast<size_t>(tv) * tex.w + tu) * 4];
        col = Rgb{t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f};
        // Rounded shading: darker towards the rim.
        const float rim = std::clamp((std::sqrt(bx * bx + by * by) - 0.7f) * 1.2f, 0.0f, 0.35f);
        col = Mix(col, deep, rim);
      } else {
        // Head pieces are one flat colour. Cat, bear and frog pieces fall through to the base
        // colour, so ears and eye bumps match the skin.
        col = family == 4   ? Hex(0xffd54f)
              : family == 5 ? Hex(0xfff59d)
              : family == 6 ? Hex(0xffb74d)
              : family == 8 ? Hex(0x90a4ae)
              : family == 1 ? Hex(role == 1001 ? 0x66bb6a : 0xff5c8a)
                            : base;
      }
      c.Set(x0 + x, y0 + y, col, a);
    }
  // Eyes (a visor for the robots).
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const V2 p{(x + 0.5f - half) / half, (half - (y + 0.5f)) / half};
      if (family == 8) {
        const float visor = SdBox(p, {0.0f, 0.28f}, {0.36f, 0.12f}, 0.1f);
        if (const float a = cover(visor); a > 0) c.Set(x0 + x, y0 + y, Hex(0x263238), a);
        const float glow = Union(SdCircle(p, {-0.16f, 0.28f}, 0.06f), SdCircle(p, {0.16f, 0.28f}, 0.06f));
        if (const float a = cover(glow); a > 0) c.Set(x0 + x, y0 + y, Hex(0x80deea), a);
        // Robots have only the visor and its two lights; the round eyes below are skipped.
        continue;
      }
      // The frog's eyes sit higher, at the same height as its eye bumps in `piece`; the two values
      // have to change together.
      const float ey = family == 7 ? 0.56f : 0.3f;
      const float white = Union(SdCircle(p, {-0.2f, ey}, 0.15f), SdCircle(p, {0.2f, ey}, 0.15f));
      if (const float a = cover(white); a > 0) c.Set(x0 + x, y0 + y, Rgb{1, 1, 1}, a);
      // Both pupils are shifted 0.03 to the right of their eye's centre and slightly down, so the
      // runner glances sideways.
      const float pupil =
          Union(SdCircle(p, {-0.17f, ey - 0.02f}, 0.08f), SdCircle(p, {0.23f, ey - 0.02f}, 0.08f));
      if (const float a = cover(pupil); a > 0) c.Set(x0 + x, y0 + y, Hex(0x1b1740), a);
      const float shine =
          Union(SdCircle(p, {-0.14f, ey + 0.02f}, 0.03f), SdCircle(p, {0.26f, ey + 0.02f}, 0.03f));
      if (const float a = cover(shine); a > 0) c.Set(x0 + x, y0 + y, Rgb{1, 1, 1}, a);
    }
}

// The order fixes each portrait's cell in both portrait atlases. The canvas sizes there are worked
// out for ten roles, and drawing beyond them is silently dropped by Canvas::Set, so adding a role
// means enlarging both.
const int kRoles[] = {1000, 1001, 1002, 2000, 3000, 4000, 5000, 6000, 7000, 8000};

// Pads skin and colour to three digits and leaves the colour off when it is 0: (1000, 1, 0) gives
// "1000001" and (1001, 2, 3) gives "1001002003".
std::string LookId(int role, int skin, int colour) {
  char id[32];
  if (colour == 0)
    std::snprintf(id, sizeof id, "%d%03d", role, skin);
  else
    std::snprintf(id, sizeof id, "%d%03d%03d", role, skin, colour);
  return id;
}

// "Atlas/skinAtlas": one portrait per look, named by its appearance id (role + skin, + colour).
void SkinAtlas(const std::filesystem::path& root) {
  constexpr int cell = 128;
  // 10 roles x 5 skins x 4 colours = 200 cells; 16 x 128 = 2048 wide, and 13 rows of 128 = 1664
  // high, the last row half full.
  Canvas c(2048, 1664);  // 200 portraits, 16 a row
  std::vector<Sprite> s;
  int i = 0;
  for (int role : kRoles)
    for (int skin = 1; skin <= 5; ++skin)
      for (int colour = 0; colour <= 3; ++colour, ++i) {
        const int x = (i % 16) * cell, y = (i / 16) * cell;
        Portrait(c, x, y, cell, role, skin, colour);
        s.push_back({LookId(role, skin, colour), x, y, cell, cell, {0, 0, 0, 0}});
      }
  WriteAtlas(root, "skinAtlas", c, s);
}

// "Atlas/popWindow": the try-out offers' pictures, "Try" + appearance id, for each role's first skin.
void PopWindowAtlas(const std::filesystem::path& root) {
  constexpr int cell = 256;
  // Ten roles with two looks each make 20 cells, five a row and four rows of 256.
  Canvas c(1280, 1024);
  std::vector<Sprite> s;
  int i = 0;
  for (int role : kRoles)
    for (int colour : {0, 1}) {
      const int x = (i % 5) * cell, y = (i / 5) * cell;
      ++i;
      Disc(c, x + 16, y + 16, cell - 32, Hex(0xfff3b0), Hex(0xffd23a));
      // The disc is inset by 16 and the portrait by 24, so the runner stays within the disc's
      // square. The sprite still records the whole cell, margin included.
      Portrait(c, x + 24, y + 24, cell - 48, role, 1, colour);
      s.push_back({"Try" + LookId(role, 1, colour), x, y, cell, cell, {0, 0, 0, 0}});
    }
  WriteAtlas(root, "popWindow", c, s);
}

// ---------- special-round textures ----------
// Memory pictures: "Texture/SpecialTex/GuessLevel/<n>", 14 of them. Each has its own symbol AND its own
// colour, so the pictures stay apart for a colour-blind player (the symbol alone decides) and at a glance
// (the colour). A dark outline keeps the white symbol readable on the light colours.
float Regular(V2 p, int n, float r, float turn) {
  std::vector<V2> v;
  for (int i = 0; i < n; ++i) {
    const float a = turn + 6.2831853f * i / n;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return SdPolygon(p, v);
}
float PicStar(V2 p) {
  std::vector<V2> v;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart, starting at the top, alternate between the outer radius 0.82
    // and the inner 0.34.
    const float a = 1.5707963f + 3.14159265f * i / 5, r = i % 2 ? 0.34f : 0.82f;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return SdPolygon(p, v);
}
float PicHeart(V2 p) {
  const float lobes = Union(SdCircle(p, {-0.3f, 0.22f}, 0.36f), SdCircle(p, {0.3f, 0.22f}, 0.36f));
  return Union(lobes, SdPolygon(p, {{-0.63f, 0.08f}, {0.63f, 0.08f}, {0, -0.75f}}));
}
// A disc minus a smaller one moved up and to the right, which leaves a crescent with its thick
// side at the lower left.
float PicMoon(V2 p) {
  return Cut(SdCircle(p, {0, 0}, 0.72f), SdCircle(p, {0.36f, 0.22f}, 0.6f));
}
float PicBolt(V2 p) {
  return SdPolygon(
      p, {{0.18f, 0.85f}, {-0.5f, -0.05f}, {-0.05f, -0.05f}, {-0.22f, -0.85f}, {0.5f, 0.1f}, {0.05f, 0.1f}});
}
float PicDrop(V2 p) {
  return Union(SdCircle(p, {0, -0.22f}, 0.5f), SdPolygon(p, {{-0.43f, -0.05f}, {0.43f, -0.05f}, {0, 0.85f}}));
}
float PicClover(V2 p) {
  // The four leaves start 0.08 away from the centre, so without this disc there would be a hole in
  // the middle.
  float d = SdCircle(p, {0, 0}, 0.2f);
  for (int i = 0; i < 4; ++i) {
    const float a = 1.5707963f * i;
    d = Union(d, SdCircle(p, {0.38f * std::cos(a), 0.38f * std::sin(a)}, 0.3f));
  }
  return d;
}
float PicArrow(V2 p) {
  return SdPolygon(p, {{0, 0.82f},
                       {0.7f, 0.08f},
                       {0.25f, 0.08f},
                       {0.25f, -0.78f},
                       {-0.25f, -0.78f},
                       {-0.25f, 0.08f},
                       {-0.7f, 0.08f}});
}

using PictureGlyph = float (*)(V2);
float PicCircle(V2 p) {
  return SdCircle(p, {0, 0}, 0.7f);
}
float PicSquare(V2 p) {
  return SdBox(p, {0, 0}, {0.62f, 0.62f}, 0.06f);
}
float PicTriangle(V2 p) {
  return Regular(p, 3, 0.82f, 1.5707963f) - 0.02f;
}
float PicDiamond(V2 p) {
  return SdPolygon(p, {{0, 0.85f}, {0.55f, 0}, {0, -0.85f}, {-0.55f, 0}});
}
float PicPlus(V2 p) {
  // Shrinking the point enlarges the shape: the arms grow from 0.7 to 0.7 / 0.85, about 0.82.
  return GlyphPlus(V2{p.x * 0.85f, p.y * 0.85f});
}
float PicRing(V2 p) {
  return SdRing(p, {0, 0}, 0.56f, 0.16f);
}
float PicHexagon(V2 p) {
  return Regular(p, 6, 0.78f, 0.0f);
}

// Writes one tile per table row, and the row's index is the file name. Inserting or reordering
// rows would therefore change which picture a number stands for.
void GuessPictures(const std::filesystem::path& root) {
  const std::pair<PictureGlyph, uint32_t> pictures[14] = {
      {PicCircle, 0xe53935}, {PicSquare, 0x1e88e5},  {PicTriangle, 0x43a047}, {PicStar, 0xfdd835},
      {PicHeart, 0xd81b60},  {PicDiamond, 0x00acc1}, {PicPlus, 0x8e24aa},     {PicRing, 0xfb8c00},
      {PicMoon, 0x3949ab},   {PicHexagon, 0x7cb342}, {PicArrow, 0x6d4c41},    {PicBolt, 0x546e7a},
      {PicDrop, 0x26c6da},   {PicClover, 0xf06292}};
  for (int n = 0; n < 14; ++n) {
    Canvas c(128, 128);
    const Rgb base = Hex(pictures[n].second);
    Panel(c, 0, 0, 128, 128, 22, Mix(base, Rgb{1, 1, 1}, 0.15f), base, Mix(base, Rgb{0, 0, 0.1f}, 0.35f), 6);
    const PictureGlyph g = pictures[n].first;
    // The outline is the same glyph grown by 0.07, which at 100 px is 3.5 px, drawn dark first and
    // then covered by the white one. The offset of 14, 12 centres it sideways and lifts it 2 px,
    // leaving more room above the panel's lip.
    Shape(
        c, 14, 12, 100, [g](V2 p) { return g(p) - 0.07f; }, Rgb{0.1f, 0.1f, 0.2f}, 0.85f);
    Shape(c, 14, 12, 100, g, Rgb{1, 1, 1});
    const auto path = root / "Texture" / "SpecialTex" / "GuessLevel" / (std::to_string(n) + ".png");
    if (!c.Write(path)) {
      std::fprintf(stderr, "texgen: cannot write %s\n", path.string().c_str());
      std::exit(1);
    }
  }
}

// Hive tiles: the top of a hexagonal tile in five looks ("Texture/SpecialTex/Hive/tile<k>"), and the same
// cracked ("crack<k>"), shown from the first touch until the tile falls.
float CrackLines(V2 p) {
  const V2 pts[] = {{0.05f, 0.02f},  {0.45f, 0.35f},  {0.72f, 0.3f},  {0.05f, 0.02f},
                    {-0.2f, 0.5f},   {-0.15f, 0.85f}, {0.05f, 0.02f}, {-0.55f, -0.1f},
                    {-0.8f, -0.35f}, {0.05f, 0.02f},  {0.25f, -0.5f}, {0.55f, -0.75f}};
  float d = 1e9f;
  // Steps by whole triples, so no line is drawn from the end of one branch to the start of the
  // next. The number of points must stay a multiple of three and agree with the limit.
  for (int i = 0; i < 12; i += 3) {
    d = Union(d, SdSegment(p, pts[i], pts[i + 1], 0.035f));
    d = Union(d, SdSegment(p, pts[i + 1], pts[i + 2], 0.025f));
  }
  return d;
}

void HiveTiles(const std::filesystem::path& root) {
  const uint32_t looks[5][2] = {{0xffc107, 0xffe082},
                                {0xff9800, 0xffcc80},
                                {0xffb300, 0xfff176},
                                {0xf57c00, 0xffb74d},
                                {0xffca28, 0xfff59d}};
  for (int k = 0; k < 5; ++k)
    for (int cracked = 0; cracked < 2; ++cracked) {
      Canvas c(128, 128);
      const Rgb deep = Hex(looks[k][0]), light = Hex(looks[k][1]);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) c.Set(x, y, Mix(deep, Rgb{0.55f, 0.3f, 0.05f}, 0.25f));
      // The mesh maps the hexagon's corners onto a circle of the texture: fill it, then a honeycomb cell.
      Shape(
          c, 0, 0, 128, [](V2 p) { return Regular(p, 6, 0.98f, 1.5707963f); }, deep);
      Shape(
          c, 0, 0, 128, [](V2 p) { return Regular(p, 6, 0.8f, 1.5707963f); }, light);
      Shape(
          c, 0, 0, 128,
          [k](V2 p) {
            // The highlight grows with the look, from radius 0.12 for tile 0 to 0.20 for tile 4.
            return SdCircle(p, {-0.25f, 0.3f}, 0.12f + 0.02f * k);
          },
          Rgb{1, 1, 0.9f}, 0.6f);
      // Both variants run through the same steps up to here, so a cracked tile matches its whole
      // one exactly except for the lines.
      if (cracked) {
        // A pale, wider copy goes under the dark lines and leaves a light edge along each crack.
        Shape(
            c, 0, 0, 128, [](V2 p) { return CrackLines(p) - 0.03f; }, Rgb{1, 0.95f, 0.8f}, 0.5f);
        Shape(c, 0, 0, 128, CrackLines, Rgb{0.25f, 0.12f, 0.02f});
      }
      const auto path = root / "Texture" / "SpecialTex" / "Hive" /
                        ((cracked ? "crack" : "tile") + std::to_string(k) + ".png");
      if (!c.Write(path)) {
        std::fprintf(stderr, "texgen: cannot write %s\n", path.string().c_str());
        std::exit(1);
      }
    }
}

}  // namespace

// Writes the skins first, then the atlases and the special-round textures, under the folder given
// as first argument or "assets" by default. The first file that cannot be written ends the run
// with status 1; files written before it stay in place.
int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : "assets";
  // Holds the same ids as kRoles, which the atlases use. The two lists have to be changed
  // together, or a role would get textures without portraits or the reverse.
  const int roles[] = {1000, 1001, 1002, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
  int count = 0;
  for (int role : roles)
    for (int skin = 1; skin <= 5; ++skin)
      for (int colour = 0; colour <= 3; ++colour) {
        // Builds the name by the same rule as LookId, so a skin file and its sprite in skinAtlas
        // share one id.
        char id[32];
        if (colour == 0)
          std::snprintf(id, sizeof id, "%d%03d", role, skin);
        else
          std::snprintf(id, sizeof id, "%d%03d%03d", role, skin, colour);
        const auto path = root / "Texture" / "Skins" / std::to_string(role) / (std::string(id) + ".png");
        if (!Skin(role, skin, colour).Write(path)) {
          std::fprintf(stderr, "texgen: cannot write %s\n", path.string().c_str());
          return 1;
        }
        ++count;
      }
  std::printf("%d skin textures\n", count);
  CommonAtlas(root);
  SkinAtlas(root);
  PopWindowAtlas(root);
  GuessPictures(root);
  HiveTiles(root);
  return 0;
}
