#pragma once
// Font: a FreeType face and the glyph sheet its glyphs are rasterised into on first use. The sheet is one
// 2048 x 2048 coverage image shared by all sizes; when it fills up it is cleared at the next BeginFrame()
// and glyphs are drawn again (one frame of re-rasterising, no failure).
//
// The default font is the CJK font of the system (fonts-wqy-microhei, face 0), or the file named by the
// environment setting QV_FONT ("path" or "path#faceIndex"), which overrides it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

struct Glyph {
  Vec4 uv{0, 0, 0, 0};   // u0, v0 (top-left), u1, v1 in the sheet
  Vec2 size{0, 0};       // bitmap size in pixels
  Vec2 bearing{0, 0};    // pen to the bitmap's top-left: x right, y up, pixels
  float advance = 0.0f;  // pixels
};

struct FontMetrics {
  float ascender = 0, descender = 0, lineHeight = 0;  // pixels at a size; descender is negative
};

class Font {
 public:
  /// Opens `path`, face `faceIndex` of a collection. Throws naming the file when FreeType cannot open it.
  Font(const std::string& path, int faceIndex);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The default font (see above), opened once. Throws when none is found, naming QV_FONT and the paths
  /// tried.
  static Font& Default();
  /// Where the default font comes from: QV_FONT, else the system CJK font. Throws as Default() does.
  static std::pair<std::string, int> DefaultLocation();

  /// The glyph of a code point at a pixel size (1..256), rasterised on first use. Missing code points give
  /// the face's fallback glyph (usually a box).
  const Glyph& Get(char32_t codepoint, int pixelSize, bool bold = false);
  FontMetrics Metrics(int pixelSize);
  /// Kerning between two code points at a size, pixels (0 when the face has none).
  float Kerning(char32_t left, char32_t right, int pixelSize);

  const std::shared_ptr<Bitmap>& Sheet() const { return sheet_; }
  /// Clears the sheet if it overflowed during the last frame.
  void BeginFrame();
  const std::string& Path() const { return path_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  std::shared_ptr<Bitmap> sheet_;
  std::map<uint64_t, Glyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool overflowed_ = false;
  int currentSize_ = 0;
};

}  // namespace engine
