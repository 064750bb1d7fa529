#pragma once
// RichText: splits a label's raw string into runs of equal style. Tags understood (nesting allowed):
//   <color=#rrggbb>, <color=#rrggbbaa>, <color=#rgb>, <color=#rgba>, <color=name> (red, brown, ...)
//   ..</color> <size=40> (font size in canvas units) ..</size>      <b>..</b>      <i>..</i>
// A value may be quoted (<color="red">). A tag that is unknown, has a bad value or has no partner is shown
// literally, as text: a closing tag pairs with the nearest open tag of its name, and open tags between
// them that were never closed stay literal ("<b><i>x</b>" shows "<i>x" in bold).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
  std::string text;  // UTF-8
  Color color{1, 1, 1, 1};
  int size = 14;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  /// Runs of `raw` with the given base colour and size; adjacent runs of the same style are merged and
  /// empty runs are dropped.
  static std::vector<TextRun> Parse(std::string_view raw, const Color& baseColor, int baseSize);
  /// The text without its valid tags.
  static std::string StripTags(std::string_view raw);
  /// "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" or a colour name; nullopt when not a colour.
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
