/*
 * Opens a FreeType face and turns its glyphs into coverage pixels on one shared sheet, on demand.
 * Get looks in the glyph map first; on a miss it sets the face size through Metrics, renders the
 * glyph and packs it left to right in rows using the pen fields. A full sheet only raises a flag,
 * and BeginFrame does the clearing, so texture coordinates handed out during a frame stay valid
 * until then.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {
constexpr int kSheet = 2048;
constexpr const char* kSystemFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
};
}  // namespace

struct Font::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
};

Font::Font(const std::string& path, int faceIndex)
    : impl_(std::make_unique<Impl>()), path_(path), sheet_(std::make_shared<Bitmap>(kSheet, kSheet, 1)) {
  if (FT_Init_FreeType(&impl_->lib) != 0) throw std::runtime_error("FreeType cannot start");
  // The destructor does not run when a constructor throws, so the library has to be released by
  // hand here.
  if (FT_New_Face(impl_->lib, path.c_str(), faceIndex, &impl_->face) != 0) {
    FT_Done_FreeType(impl_->lib);
    impl_->lib = nullptr;
    throw std::runtime_error("font '" + path + "' (face " + std::to_string(faceIndex) + ") cannot be opened");
  }
}

Font::~Font() {
  // The face belongs to the library and must go first.
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

std::pair<std::string, int> Font::DefaultLocation() {
  if (const char* env = std::getenv("QV_FONT"); env && *env) {
    std::string spec(env);
    int face = 0;
    // The last '#' splits the setting, so "a#b.ttc#2" means face 2 of "a#b.ttc". Text after it
    // that is not a number gives face 0.
    if (auto hash = spec.rfind('#'); hash != std::string::npos) {
      face = std::atoi(spec.c_str() + hash + 1);
      spec.resize(hash);
    }
    if (!std::filesystem::is_regular_file(spec))
      throw std::runtime_error("font setting QV_FONT names '" + spec + "', which is not a file");
    return {spec, face};
  }
  for (const char* p : kSystemFonts)
    if (std::filesystem::is_regular_file(p)) return {p, 0};
  std::string tried;
  for (const char* p : kSystemFonts) tried += std::string(tried.empty() ? "" : ", ") + p;
  throw std::runtime_error(
      "no CJK font found (tried " + tried +
      "): install fonts-wqy-microhei or set QV_FONT to a .ttf/.ttc file (\"path#face\")");
}

Font& Font::Default() {
  static std::unique_ptr<Font> font;
  // When opening throws, the pointer stays null and the next call tries again.
  if (!font) {
    const auto [path, face] = DefaultLocation();
    font = std::make_unique<Font>(path, face);
  }
  return *font;
}

FontMetrics Font::Metrics(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  if (currentSize_ != pixelSize) {
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
    currentSize_ = pixelSize;
  }
  // FreeType reports these in 1/64 pixel, so 1216 means 19 pixels.
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  return FontMetrics{m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
  if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
  // Called for its side effect: it sets the face's size, on which the scaled kerning depends.
  Metrics(pixelSize);
  FT_Vector k{};
  FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, left), FT_Get_Char_Index(impl_->face, right),
                 FT_KERNING_DEFAULT, &k);
  return k.x / 64.0f;
}

void Font::BeginFrame() {
  if (!overflowed_) return;
  // Glyph references returned by Get die here, and old texture coordinates no longer match the
  // sheet.
  glyphs_.clear();
  std::fill(sheet_->Pixels().begin(), sheet_->Pixels().end(), uint8_t{0});
  sheet_->Touch();
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  overflowed_ = false;
}

const Glyph& Font::Get(char32_t cp, int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 256);
  // The size needs at most 9 bits (256), so it fits between the bold bit and the code point from
  // bit 10 up. Code point 65 at size 16 in bold gives 66560 + 32 + 1 = 66593.
  const uint64_t key =
      (static_cast<uint64_t>(cp) << 10) | (static_cast<uint64_t>(pixelSize) << 1) | (bold ? 1 : 0);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Metrics(pixelSize);
  Glyph g;
  FT_Face face = impl_->face;
  if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) {
    if (bold) FT_GlyphSlot_Embolden(face->glyph);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.advance = face->glyph->advance.x / 64.0f;
    g.bearing =
        Vec2(static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top));
    g.size = Vec2(static_cast<float>(bm.width), static_cast<float>(bm.rows));
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w > 0 && h > 0) {
      // Glyphs keep a one-pixel gap so that linear filtering does not pick up a neighbour. A
      // 20-pixel glyph at pen 2030 reaches 2051 and starts a new row.
      if (penX_ + w + 1 >= kSheet) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
      }
      if (penY_ + h + 1 >= kSheet) {
        // Full: keep drawing this frame with what fits, start over next frame.
        overflowed_ = true;
        // The advance survives, so text keeps its layout while this glyph stays invisible until
        // the sheet is cleared.
        g.size = Vec2(0);
      } else {
        for (int y = 0; y < h; ++y) {
          // Rows are copied singly because the bitmap's pitch can differ from its width.
          const uint8_t* src = bm.buffer + y * bm.pitch;
          std::copy(src, src + w, sheet_->Row(penY_ + y) + penX_);
        }
        g.uv = Vec4(static_cast<float>(penX_) / kSheet, static_cast<float>(penY_) / kSheet,
                    static_cast<float>(penX_ + w) / kSheet, static_cast<float>(penY_ + h) / kSheet);
        penX_ += w + 1;
        rowHeight_ = std::max(rowHeight_, h);
        sheet_->Touch();
      }
    }
  }
  // A glyph that failed to load is stored too, with zero size and advance, so it is not tried
  // again on each call.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
