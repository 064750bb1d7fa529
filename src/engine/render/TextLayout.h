#pragma once
// TextLayout: places the glyphs of styled runs (see engine::RichText) in a rectangle: UTF-8 decoding,
// word wrap (between words for Latin text, between any two characters for CJK text), explicit newlines,
// line heights from the largest size on each line, the nine alignments, and vertical truncation.
//
// Sizes and positions are in canvas units with y up; glyphs are rasterised at size x pixelScale pixels so
// that text stays crisp however the canvas is scaled to the screen.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

struct LaidGlyph {
  Vec2 min{0, 0}, max{0, 0};  // canvas units, y up
  Vec4 uv{0, 0, 0, 0};        // sheet coordinates, (u0, v0) top-left
  Color color{1, 1, 1, 1};
};

struct TextLayoutSettings {
  UiRect rect;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;  // drop lines below the rect (the first line always stays)
  float lineSpacing = 1.0f;
  float pixelScale = 1.0f;  // screen pixels per canvas unit
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  Vec2 size{0, 0};  // width of the widest line and total height, canvas units
  int lines = 0;
};

class TextLayout {
 public:
  static TextLayoutResult Build(Font& font, const std::vector<TextRun>& runs,
                                const TextLayoutSettings& settings);
  /// Next code point of a UTF-8 string at `pos` (advanced); invalid bytes decode as U+FFFD.
  static char32_t DecodeUtf8(std::string_view s, size_t& pos);
};

}  // namespace engine
