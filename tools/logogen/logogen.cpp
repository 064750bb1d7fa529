// logogen: draws the splash logo (assets/Atlas/Logo/QuorvaleLogo.png): a rounded candy badge with a bean
// mascot, the game's name and its Chinese title. Deterministic: the same font gives the same bytes.
//   logogen OUTPUT.png [FONT.ttc]
#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Paints the picture back to front on one float canvas and converts it to 8 bits at the end.
// Shapes are signed distance functions that Fill turns into soft-edged coverage, while DrawText
// takes its coverage from FreeType glyph bitmaps; both end in Canvas::Blend. Each layer covers the
// ones before it, so the order of the calls in main is the stacking order.
constexpr int kW = 1024, kH = 512;

struct Rgba {
  float r, g, b, a;
};

struct Canvas {
  std::vector<Rgba> px = std::vector<Rgba>(kW * kH, Rgba{0, 0, 0, 0});
  // Source-over with straight alpha: the sum is divided by the new alpha because colours are
  // stored unmultiplied. White at coverage 0.5 over opaque black gives outA 1 and grey 0.5. Pixels
  // off the canvas are dropped, so callers need not clip.
  void Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= kW || y >= kH || coverage <= 0) return;
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    Rgba& d = px[y * kW + x];
    float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
  }
};

// Turns a distance in pixels into coverage over a ramp one pixel wide: -0.5 gives 1, the edge
// itself 0.5, and +0.5 gives 0.
float Smooth(float edge) {
  return std::clamp(0.5f - edge, 0.0f, 1.0f);
}

// Signed distance to a rounded rectangle centred at (cx, cy).
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // Measures from the box shrunk by r. Outside a corner the hypotenuse counts, inside the nearer
  // side does: the badge centre has qx -360 and qy -90, so the result is -90 - 110 = -200, its
  // half height.
  float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Only an approximate distance: zero on the outline, but too small along the longer axis. For
// radii 95 and 130, a point 13 px below the outline yields 9.5.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

template <class Sdf, class Color>
void Fill(Canvas& c, Sdf sdf, Color color) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Samples at the pixel centre, while the colour callback gets the whole pixel position.
      float d = sdf(x + 0.5f, y + 0.5f);
      if (d < 1.0f) c.Blend(x, y, color(x, y), Smooth(d));
    }
}

void DrawText(Canvas& c, FT_Face face, const std::u32string& text, int pixelSize, int centerX, int baseline,
              Rgba fill, Rgba outline, int outlinePx) {
  // Glyphs that fail to load are skipped both in measuring and in drawing, so the centring still
  // fits what is drawn.
  FT_Set_Pixel_Sizes(face, 0, pixelSize);
  int width = 0;
  for (char32_t ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) continue;
    // Advances come in 1/64 pixel; the shift keeps whole pixels, the same way as the pen below.
    width += static_cast<int>(face->glyph->advance.x >> 6);
  }
  // All outlines go down before any fill, otherwise the outline of one letter would cover the edge
  // of its left neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    int penX = centerX - width / 2;
    for (char32_t ch : text) {
      if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
      FT_GlyphSlot g = face->glyph;
      for (unsigned row = 0; row < g->bitmap.rows; ++row)
        for (unsigned col = 0; col < g->bitmap.width; ++col) {
          float cov = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
          int x = penX + g->bitmap_left + static_cast<int>(col);
          int y = baseline - g->bitmap_top + static_cast<int>(row);
          if (pass == 0) {
            // Stamps a disc of radius outlinePx for every glyph pixel, which thickens the letter
            // evenly in all directions.
            for (int oy = -outlinePx; oy <= outlinePx; ++oy)
              for (int ox = -outlinePx; ox <= outlinePx; ++ox)
                if (ox * ox + oy * oy <= outlinePx * outlinePx) c.Blend(x + ox, y + oy, outline, cov);
          } else {
            // Darkens towards the bottom by up to 18 percent, measured over each glyph's own
            // bitmap rather than the line.
            float shade = 1.0f - 0.18f * static_cast<float>(row) / std::max(1u, g->bitmap.rows);
            c.Blend(x, y, Rgba{fill.r * shade, fill.g * shade, fill.b * shade, fill.a}, cov);
          }
        }
      penX += static_cast<int>(g->advance.x >> 6);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: logogen OUTPUT.png [FONT]\n");
    return 2;
  }
  const char* fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  FT_Library ft;
  FT_Face face;
  // The face is opened only if the library started; index 0 takes the first face of a font
  // collection.
  if (FT_Init_FreeType(&ft) || FT_New_Face(ft, fontPath, 0, &face)) {
    std::fprintf(stderr, "logogen: cannot open the font %s\n", fontPath);
    return 1;
  }
  Canvas c;
  // Drop shadow, then the badge with a vertical candy gradient and a glossy top.
  Fill(
      c, [](float x, float y) { return RoundRect(x, y, 512, 270, 470, 200, 110); },
      [](int, int) {
        return Rgba{0.1f, 0.05f, 0.25f, 0.35f};
      });
  Fill(
      c, [](float x, float y) { return RoundRect(x, y, 512, 256, 470, 200, 110); },
      [](int, int y) {
        // 56 is the badge's top edge (256 - 200) and 400 its height, so t runs from 0 to 1 down
        // the badge.
        float t = static_cast<float>(y - 56) / 400.0f;
        return Rgba{1.0f, 0.55f + 0.25f * (1 - t), 0.15f + 0.2f * t, 1.0f};
      });
  Fill(
      c, [](float x, float y) { return RoundRect(x, y, 512, 256, 450, 180, 95); },
      [](int, int y) {
        float t = static_cast<float>(y - 76) / 360.0f;
        return Rgba{0.27f + 0.2f * t, 0.62f - 0.2f * t, 1.0f, 1.0f};
      });
  Fill(
      c, [](float x, float y) { return RoundRect(x, y, 512, 130, 420, 40, 40); },
      [](int, int) {
        return Rgba{1, 1, 1, 0.22f};
      });
  // The bean mascot on the left: body, belly shine, two big eyes.
  Fill(
      c, [](float x, float y) { return Ellipse(x, y, 190, 265, 95, 130); },
      [](int, int) {
        return Rgba{1.0f, 0.86f, 0.2f, 1};
      });
  Fill(
      c, [](float x, float y) { return Ellipse(x, y, 165, 215, 30, 45); },
      [](int, int) {
        return Rgba{1, 1, 1, 0.35f};
      });
  for (float ex : {160.0f, 222.0f}) {
    Fill(
        c, [ex](float x, float y) { return Ellipse(x, y, ex, 230, 24, 30); },
        [](int, int) {
          return Rgba{1, 1, 1, 1};
        });
    Fill(
        c, [ex](float x, float y) { return Ellipse(x, y, ex + 5, 236, 12, 16); },
        [](int, int) {
          return Rgba{0.1f, 0.1f, 0.2f, 1};
        });
    Fill(
        c, [ex](float x, float y) { return Ellipse(x, y, ex + 9, 229, 4, 5); },
        [](int, int) {
          return Rgba{1, 1, 1, 1};
        });
  }
  // A smile: the lower half of a thick ring.
  Fill(
      c,
      [](float x, float y) {
        // A ring of radius 30 and thickness 12; taking the larger value with 285 - y below cuts
        // away what lies above y = 285.
        float ring = std::abs(std::hypot(x - 192, y - 282) - 30) - 6;
        return y < 285 ? std::max(ring, 285 - y) : ring;
      },
      [](int, int) {
        return Rgba{0.55f, 0.2f, 0.1f, 1};
      });
  // Name and title.
  DrawText(c, face, U"Quorvale", 150, 640, 265, Rgba{1, 1, 1, 1}, Rgba{0.12f, 0.15f, 0.45f, 1}, 9);
  DrawText(c, face, U"豆豆大冲关", 88, 640, 390, Rgba{1.0f, 0.93f, 0.35f, 1}, Rgba{0.55f, 0.2f, 0.05f, 1}, 7);
  // Blend yields weighted averages of colours within 0..1, so the rounded values fit a byte.
  std::vector<uint8_t> bytes(kW * kH * 4);
  for (int i = 0; i < kW * kH; ++i) {
    bytes[i * 4 + 0] = static_cast<uint8_t>(std::lround(c.px[i].r * 255));
    bytes[i * 4 + 1] = static_cast<uint8_t>(std::lround(c.px[i].g * 255));
    bytes[i * 4 + 2] = static_cast<uint8_t>(std::lround(c.px[i].b * 255));
    bytes[i * 4 + 3] = static_cast<uint8_t>(std::lround(c.px[i].a * 255));
  }
  if (!stbi_write_png(argv[1], kW, kH, 4, bytes.data(), kW * 4)) {
    std::fprintf(stderr, "logogen: cannot write %s\n", argv[1]);
    return 1;
  }
  // The face goes first, because closing the library also destroys the faces it still holds.
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  return 0;
}
