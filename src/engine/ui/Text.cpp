/*
 * Turns a label into styled runs and asks a single measurer, shared by every Text, for its
 * preferred size. A measurer installed through SetMeasurer serves all labels from the next
 * PreferredSize call on.
 */
#include "engine/ui/Text.h"

#include "engine/core/FieldVisitor.h"

namespace engine {

namespace {
// Built on first use, so it exists even when SetMeasurer is called during static initialisation.
// It starts empty, which PreferredSize checks.
Text::Measurer& GlobalMeasurer() {
  static Text::Measurer m;
  return m;
}
}  // namespace

std::vector<TextRun> Text::Runs() const {
  if (supportRichText) return RichText::Parse(text, color, fontSize);
  // Empty plain text gives no runs, not one empty run.
  if (text.empty()) return {};
  return {TextRun{text, color, fontSize, false, false}};
}

void Text::SetMeasurer(Measurer measurer) {
  GlobalMeasurer() = std::move(measurer);
}

Vec2 Text::PreferredSize(float maxWidth) const {
  const Measurer& m = GlobalMeasurer();
  return m ? m(*this, maxWidth) : Vec2(0);
}

void Text::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v.Visit("text", text);
  v.Visit("font", font);
  v.Visit("fontSize", fontSize);
  v.Visit("fontStyle", fontStyle);
  v.Visit("alignment", alignment);
  v.Visit("lineSpacing", lineSpacing);
  v.Visit("supportRichText", supportRichText);
  v.Visit("resizeTextForBestFit", resizeTextForBestFit);
  v.Visit("resizeTextMinSize", resizeTextMinSize);
  v.Visit("resizeTextMaxSize", resizeTextMaxSize);
  v.Visit("horizontalOverflow", horizontalOverflow);
  v.Visit("verticalOverflow", verticalOverflow);
}

}  // namespace engine
