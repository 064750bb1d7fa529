#pragma once
// Text: a UTF-8 label. With supportRichText the raw string keeps its tags and Runs() gives the styled
// pieces (see RichText); otherwise Runs() is the whole string in the label's own style.
// Font sizes are in canvas units. Layout needs font metrics that only the renderer has: it may install a
// measurer with SetMeasurer so that layout groups and content size fitters can size labels.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

/// Where content sits in its rect (also used by layout groups for child alignment).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text final : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
  enum class VerticalOverflow { Truncate = 0, Overflow = 1 };
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

  std::string text;
  /// Font resource path; empty = the default (CJK-capable) font.
  std::string font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool supportRichText = true;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;

  Text() { color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  /// Styled runs of the text in draw order (colour = run colour, before tints and canvas group alpha).
  std::vector<TextRun> Runs() const;

  /// (width, height) in canvas units that `text` needs when wrapped at `maxWidth` (< 0: no wrapping).
  using Measurer = std::function<Vec2(const Text& text, float maxWidth)>;
  static void SetMeasurer(Measurer measurer);
  /// Preferred size from the installed measurer; without one, (0, 0).
  Vec2 PreferredSize(float maxWidth = -1.0f) const;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
