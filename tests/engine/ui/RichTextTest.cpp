// Rich-text tags become styled runs; anything malformed shows as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Compares parsed runs, each a piece of text with one style, with hand-written lists, and checks
// the plain text left by StripTags. Parse starts from a base colour and size, passed in by the
// test or taken from a Text label's own fields. A well-formed tag pair changes the style inside
// it, and the style before it returns after the closing tag.
const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kBrown{165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1};

struct Case {
  const char* raw;
  std::vector<TextRun> runs;
};

TEST(RichText, TagsSplitTheTextIntoRuns) {
  const Case cases[] = {
      {"plain", {{"plain", kBase, 20}}},
      {"", {}},
      {"a<color=#ff0000>b</color>c", {{"a", kBase, 20}, {"b", kRed, 20}, {"c", kBase, 20}}},
      {"再观看<color=brown><size=60>3</size></color>次即刻获得",
       {{"再观看", kBase, 20}, {"3", kBrown, 60}, {"次即刻获得", kBase, 20}}},
      {"<size=40>x<color=red>y</color>z</size>", {{"x", kBase, 40}, {"y", kRed, 40}, {"z", kBase, 40}}},
      {"<color=\"#F00\">q</color>", {{"q", kRed, 20}}},
      {"<color=#00ff0080>h</color>", {{"h", {0, 1, 0, 128 / 255.0f}, 20}}},
      {"<b>bold <i>both</i></b>", {{"bold ", kBase, 20, true, false}, {"both", kBase, 20, true, true}}},
      // Same style on both sides of an empty tag pair merges into one run.
      {"a<color=red></color>b", {{"ab", kBase, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const auto runs = RichText::Parse(c.raw, kBase, 20);
    // A wrong count must stop the test, since the loop below indexes both lists.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text);
      // Colours are compared by distance, as channels come from divisions such as 128 / 255 for
      // the hex pair 80.
      EXPECT_NEAR(glm::length(runs[i].color - c.runs[i].color), 0.0f, 1e-5f);
      EXPECT_EQ(runs[i].size, c.runs[i].size);
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
      EXPECT_EQ(runs[i].italic, c.runs[i].italic);
    }
  }
}

TEST(RichText, MalformedTagsAreShownLiterally) {
  const struct {
    const char* raw;
    const char* shown;
  } cases[] = {
      {"<color=red>never closed", "<color=red>never closed"},
      {"stray</size> close", "stray</size> close"},
      {"<color=nope>bad colour</color>", "<color=nope>bad colour</color>"},
      {"<size=0>zero</size>", "<size=0>zero</size>"},
      {"<size=big>word</size>", "<size=big>word</size>"},
      {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
      {"a < b and c > d", "a < b and c > d"},
      {"1 <2 <color=red>3</color>", "1 <2 3"},
      // Crossed pairs: </b> closes <b> and leaves the unclosed <i> inside it as text; </i> has no partner.
      {"<b><i>x</b></i>", "<i>x</i>"},
      {"<color=red>open <color=blue>twice</color>", "<color=red>open twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    // A lone less-than sign must not swallow a valid tag after it: in the case starting with 1,
    // the colour pair is still removed.
    EXPECT_EQ(RichText::StripTags(c.raw), c.shown);
  }
  // A literal tag keeps the style around it.
  const auto runs = RichText::Parse("<size=30><color=red>x</size>", kBase, 20);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=red>x");
  // 30, not the base 20: the outer size pair still applies although the tag inside it has no
  // partner.
  EXPECT_EQ(runs[0].size, 30);
}

TEST(RichText, ColourValues) {
  EXPECT_EQ(RichText::ParseColor("#ffffff"), Color(1, 1, 1, 1));
  EXPECT_EQ(RichText::ParseColor("#000"), Color(0, 0, 0, 1));
  // A fourth digit is alpha, 0 here; with three digits alpha is 1.
  EXPECT_EQ(RichText::ParseColor("#0000"), Color(0, 0, 0, 0));
  EXPECT_EQ(RichText::ParseColor("white"), Color(1, 1, 1, 1));
  // Five digits match no form, names are case-sensitive, and hex digits need the leading #.
  for (const char* bad : {"", "#", "#12345", "#gg0000", "Red", "ff0000"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(RichText::ParseColor(bad).has_value());
  }
}

TEST(RichText, LabelsWithoutRichTextKeepTheirTags) {
  Text label;
  label.text = "<color=red>hi</color>";
  label.fontSize = 32;
  label.color = kBrown;
  label.supportRichText = false;
  auto runs = label.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<color=red>hi</color>");
  EXPECT_EQ(runs[0].color, kBrown);
  label.supportRichText = true;
  // Runs is asked again because the first result reflects the flag as it was then.
  runs = label.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "hi");
  EXPECT_EQ(runs[0].size, 32);
}

}  // namespace
