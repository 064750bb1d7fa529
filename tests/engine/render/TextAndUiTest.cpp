// Text layout with the CJK font and the UI painter's output (sprites, nine-slice, fills, clipping, alpha).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Font* FontOrSkip() {
  try {
    return &Font::Default();
  } catch (const std::exception&) {
    return nullptr;
  }
}

TextLayoutResult Lay(Font& f, const std::string& s, float width, TextAnchor a = TextAnchor::UpperLeft,
                     int size = 20) {
  TextLayoutSettings st;
  st.rect = UiRect{0, 0, width, 400};
  st.alignment = a;
  st.truncate = false;
  return TextLayout::Build(f, RichText::Parse(s, Color(1), size), st);
}

TEST(TextLayoutTest, ChineseWrapsBetweenAnyCharactersAndEnglishBetweenWords) {
  Font* f = FontOrSkip();
  if (!f) GTEST_SKIP() << "no CJK font on this machine (install fonts-wqy-microhei or set QV_FONT)";
  // Ten CJK characters of size 20 in a 100-unit box: about five per line, never wider than the box.
  const TextLayoutResult zh = Lay(*f, "冲向终点冲向终点冲向", 100);
  EXPECT_EQ(zh.glyphs.size(), 10u);
  EXPECT_GE(zh.lines, 2);
  for (const LaidGlyph& g : zh.glyphs) EXPECT_LE(g.max.x, 100.5f);
  // Words are not cut: "goal!" stays on one line.
  const TextLayoutResult en = Lay(*f, "Race to the goal!", 80);
  EXPECT_GE(en.lines, 2);
  float goalLine = 1e9f;
  int goalGlyphs = 0;
  for (const LaidGlyph& g : en.glyphs)
    if (g.min.y < goalLine - 1) goalLine = g.min.y;
  for (const LaidGlyph& g : en.glyphs)
    if (std::abs(g.min.y - goalLine) < 8) ++goalGlyphs;
  EXPECT_GE(goalGlyphs, 4) << "the last line holds the whole last word";
  // An explicit newline makes a line even when it would fit.
  EXPECT_EQ(Lay(*f, "a\nb", 500).lines, 2);
  // Traditional characters have glyphs too (no empty boxes of zero size).
  EXPECT_EQ(Lay(*f, "準備好了嗎", 500).glyphs.size(), 5u);
}

TEST(TextLayoutTest, AlignmentAndRichSizesPlaceGlyphs) {
  Font* f = FontOrSkip();
  if (!f) GTEST_SKIP() << "no CJK font on this machine";
  const TextLayoutResult right = Lay(*f, "GO", 300, TextAnchor::UpperRight);
  ASSERT_EQ(right.glyphs.size(), 2u);
  EXPECT_NEAR(right.glyphs.back().max.x, 300, 4);
  const TextLayoutResult centre = Lay(*f, "GO", 300, TextAnchor::MiddleCenter);
  const float mid = (centre.glyphs.front().min.x + centre.glyphs.back().max.x) / 2;
  EXPECT_NEAR(mid, 150, 3);
  EXPECT_NEAR((centre.glyphs.front().min.y + centre.glyphs.front().max.y) / 2, 200, 12);
  const TextLayoutResult rich = Lay(*f, "a<size=60>A</size><color=#ff0000>b</color>", 500);
  ASSERT_EQ(rich.glyphs.size(), 3u);
  EXPECT_GT(rich.glyphs[1].max.y - rich.glyphs[1].min.y,
            2.0f * (rich.glyphs[0].max.y - rich.glyphs[0].min.y));
  EXPECT_EQ(rich.glyphs[2].color, Color(1, 0, 0, 1));
}

TEST(FontSetting, ABadFontSettingIsAnErrorThatNamesTheSetting) {
  ::setenv("QV_FONT", "/nonexistent/font.ttf", 1);
  try {
    Font::DefaultLocation();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("QV_FONT"), std::string::npos);
  }
  ::unsetenv("QV_FONT");
}

struct UiScene {
  Scene scene;
  Node* canvas;
  UiScene() {
    Input::SetScreenSize(1920, 1080);
    canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(*canvas);
  }
  Node* Add(Node* parent, Vec2 pos, Vec2 size) {
    Node* n = scene.CreateNode("n", parent);
    RectTransform& rt = RectTransform::Of(*n);
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return n;
  }
};

TEST(UiPainterTest, SlicedFilledClippedAndFadedImagesBecomeTheRightQuads) {
  UiScene ui;
  TextureCache textures("assets");
  UiPainter painter(textures, true);
  // Nine-slice: nine quads from the atlas sprite.
  auto* sliced = ui.Add(ui.canvas, Vec2(0, 0), Vec2(400, 200))->AddComponent<Image>();
  sliced->sprite = "Atlas/commonAtlas/btn_green";
  sliced->type = Image::Type::Sliced;
  Canvas2D out;
  painter.Paint(ui.scene, out);
  ASSERT_EQ(out.Commands().size(), 1u);
  EXPECT_EQ(out.Indices().size(), 9u * 6u);
  ASSERT_NE(out.Commands()[0].texture, nullptr) << "sprite sheet resolved from assets/Atlas/commonAtlas";
  // Corner quads keep the sprite's border size on screen (canvas 1920 wide on a 1920 screen: 1:1).
  const Vec2 first = out.Vertices()[0].position, firstTop = out.Vertices()[1].position;
  EXPECT_NEAR(first.x, 960 - 200, 0.5);
  EXPECT_NEAR(firstTop.y - first.y, 36.0f, 0.5) << "bottom border = radius 28 + lip 8";

  // Half a horizontal fill covers the left half only.
  sliced->type = Image::Type::Filled;
  sliced->fillMethod = Image::FillMethod::Horizontal;
  sliced->fillAmount = 0.5f;
  out.Clear();
  painter.Paint(ui.scene, out);
  float maxX = 0;
  for (const auto& v : out.Vertices()) maxX = std::max(maxX, v.position.x);
  EXPECT_NEAR(maxX, 960, 0.5);

  // A canvas group's alpha and a RectMask2D's clip reach the child's quads.
  Node* mask = ui.Add(ui.canvas, Vec2(0, 300), Vec2(100, 100));
  mask->AddComponent<RectMask2D>();
  mask->AddComponent<CanvasGroup>()->alpha = 0.25f;
  ui.Add(mask, Vec2(0, 0), Vec2(500, 500))->AddComponent<Image>();
  out.Clear();
  painter.Paint(ui.scene, out);
  ASSERT_EQ(out.Commands().size(), 2u);
  const Canvas2D::Command& clipped = out.Commands()[1];
  EXPECT_NEAR(clipped.clip.z, 100, 0.5);
  EXPECT_NEAR(clipped.clip.w, 100, 0.5);
  EXPECT_NEAR(out.Vertices()[out.Indices()[clipped.firstIndex]].color.a, 0.25f, 1e-5);
}

TEST(UiPainterTest, HeadlessPainterReadsNoFilesButEmitsTheSameQuads) {
  UiScene ui;
  TextureCache textures("/nonexistent");
  UiPainter painter(textures, false);
  auto* img = ui.Add(ui.canvas, Vec2(0, 0), Vec2(100, 100))->AddComponent<Image>();
  img->sprite = "Atlas/commonAtlas/coin";
  Canvas2D out;
  painter.Paint(ui.scene, out);
  ASSERT_EQ(out.Commands().size(), 1u);
  EXPECT_EQ(out.Commands()[0].texture, Canvas2D::White());
  EXPECT_EQ(out.Indices().size(), 6u);
}

TEST(UiPainterTest, AMissingImageDrawsTheLoudPlaceholderNotAPlainPanel) {
  // A texture and a sprite that do not exist: the cache says so (nullptr from Get, for the checks that
  // need to know), while drawing gets the magenta and black check.
  TextureCache textures("/nonexistent");
  EXPECT_EQ(textures.Get("Texture/Skins/1000/nothing"), nullptr);
  const auto drawn = textures.GetForDrawing("Texture/Skins/1000/nothing");
  ASSERT_EQ(drawn, TextureCache::Placeholder());
  const uint8_t* corner = drawn->Row(0);
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(corner[1], 0);
  EXPECT_EQ(corner[2], 255);
  const uint8_t* next = drawn->Row(0) + 4 * 4;  // the next 4-pixel square is black
  EXPECT_EQ(next[0] + next[1] + next[2], 0);

  UiScene ui;
  UiPainter painter(textures, true);
  auto* img = ui.Add(ui.canvas, Vec2(0, 0), Vec2(100, 100))->AddComponent<Image>();
  img->sprite = "Atlas/commonAtlas/no-such-sprite";
  Canvas2D out;
  painter.Paint(ui.scene, out);
  ASSERT_EQ(out.Commands().size(), 1u);
  EXPECT_EQ(out.Commands()[0].texture, TextureCache::Placeholder());
}

}  // namespace
}  // namespace engine
