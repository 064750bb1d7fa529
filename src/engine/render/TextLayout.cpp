/*
 * Turns styled runs into positioned glyph quads in three steps: decode the runs into one flat
 * character array with advances, cut that array into lines, then measure the lines and place them
 * from the top down. Because breaking sees only the flat array, a word may span several runs. Font
 * values arrive in screen pixels and are divided by the pixel scale, which keeps the layout in
 * canvas units.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Char {
  char32_t cp;
  int size;  // canvas units
  Color color;
  bool bold;
  float advance;  // canvas units, including kerning with the previous character
};

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

}  // namespace

// Needs pos < s.size(). The lead byte gives the length and the top bits, and each continuation
// byte adds six more: E4 B8 AD becomes 4, then 0x138, then 0x4E2D.
char32_t TextLayout::DecodeUtf8(std::string_view s, size_t& pos) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(pos);
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || pos + len > s.size()) {
    // Skips just one byte, so the caller's loop moves on and decoding can pick up again at the
    // next valid lead byte.
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int i = 1; i < len; ++i) {
    if ((b(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(pos + i) & 0x3F);
  }
  pos += len;
  return cp;
}

TextLayoutResult TextLayout::Build(Font& font, const std::vector<TextRun>& runs,
                                   const TextLayoutSettings& st) {
  const float scale = std::max(st.pixelScale, 0.01f);
  auto px = [&](int size) { return std::clamp(static_cast<int>(std::lround(size * scale)), 1, 256); };
  std::vector<Char> chars;
  char32_t prev = 0;
  int prevSize = 0;
  for (const TextRun& r : runs) {
    size_t pos = 0;
    while (pos < r.text.size()) {
      const char32_t cp = DecodeUtf8(r.text, pos);
      if (cp == '\r') continue;
      float adv = 0.0f;
      if (cp != '\n') {
        adv = font.Get(cp, px(r.size), r.bold).advance / scale;
        // Kerning applies only between neighbours of equal size, and is folded into the later
        // character's advance.
        if (prev && prevSize == r.size) adv += font.Kerning(prev, cp, px(r.size)) / scale;
      }
      chars.push_back(Char{cp, r.size, r.color, r.bold, adv});
      prev = cp;
      prevSize = r.size;
    }
  }

  // Split into lines [begin, end).
  struct Line {
    size_t begin, end;
    float width = 0, ascent = 0, height = 0;
  };
  std::vector<Line> lines;
  const float maxW = st.rect.width;
  size_t begin = 0;
  // The <= lets empty text through once, so it still yields one line with a height.
  while (begin <= chars.size()) {
    float w = 0;
    size_t i = begin, lastBreak = SIZE_MAX;
    bool forced = false;
    for (; i < chars.size(); ++i) {
      const Char& c = chars[i];
      if (c.cp == '\n') {
        forced = true;
        break;
      }
      // With i > begin each line takes at least one character, so a rect narrower than a glyph
      // cannot stall the loop. Spaces may run past the edge.
      if (st.wrap && i > begin && w + c.advance > maxW + 0.01f && c.cp != ' ') {
        // Goes back to the start of the word. With "ab cd", advances of 10 and a width of 35, c
        // would reach 40, so i returns to 3 and the next line starts at c.
        if (lastBreak != SIZE_MAX && lastBreak > begin) i = lastBreak;
        break;
      }
      w += c.advance;
      if (c.cp == ' ')
        lastBreak = i + 1;
      else if (IsCjk(c.cp))
        lastBreak = i + 1;
      if (i + 1 < chars.size() && IsCjk(chars[i + 1].cp)) lastBreak = i + 1;
    }
    Line line{begin, i};
    lines.push_back(line);
    if (i >= chars.size()) break;
    begin = forced ? i + 1 : i;
    // A wrapped line does not start with the space it broke at.
    while (!forced && begin < chars.size() && chars[begin].cp == ' ') ++begin;
    // Text ending in a newline gets a final empty line: "a\n" makes two.
    if (forced && begin == chars.size()) {
      lines.push_back(Line{begin, begin});
      break;
    }
  }

  TextLayoutResult out;
  float total = 0;
  const int baseSize = runs.empty() ? 14 : runs.front().size;
  for (Line& l : lines) {
    int size = 0;
    float w = 0, trailing = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      size = std::max(size, chars[i].size);
      w += chars[i].advance;
      trailing = chars[i].cp == ' ' ? trailing + chars[i].advance : 0;
    }
    if (size == 0) size = baseSize;
    const FontMetrics m = font.Metrics(px(size));
    // Trailing spaces are left out, so centred and right-aligned lines are placed by their visible
    // text.
    l.width = w - trailing;
    l.ascent = m.ascender / scale;
    l.height = m.lineHeight / scale * st.lineSpacing;
    total += l.height;
  }
  const int h = static_cast<int>(st.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int v = static_cast<int>(st.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const UiRect& r = st.rect;
  // With y up, the block hangs down from top: a rect at y 0 of height 100 with 40 of text starts
  // at 70 when centred.
  float top = v == 0 ? r.y + r.height : v == 1 ? r.y + r.height * 0.5f + total * 0.5f : r.y + total;
  float y = top;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    // Half a unit of overhang is tolerated. Dropped lines still count in total, and so in the
    // alignment and size.y, but not in size.x or lines.
    if (st.truncate && li > 0 && y - l.height < r.y - 0.5f) break;
    const float baseline = y - l.ascent;
    float x = h == 0 ? r.x : h == 1 ? r.x + (r.width - l.width) * 0.5f : r.x + r.width - l.width;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Char& c = chars[i];
      const Glyph& g = font.Get(c.cp, px(c.size), c.bold);
      // Glyphs without a bitmap area emit no quad but still advance x.
      if (g.size.x > 0 && g.size.y > 0) {
        LaidGlyph lg;
        lg.min = Vec2(x + g.bearing.x / scale, baseline + (g.bearing.y - g.size.y) / scale);
        lg.max = lg.min + g.size / scale;
        lg.uv = g.uv;
        lg.color = c.color;
        out.glyphs.push_back(lg);
      }
      x += c.advance;
    }
    out.size.x = std::max(out.size.x, l.width);
    y -= l.height;
    ++out.lines;
  }
  out.size.y = total;
  return out;
}

}  // namespace engine
