/*
 * Converts a scene's UI draw list into textured quads and polygons on a 2D canvas. Paint builds
 * the list, walks it in order, and sends images to DrawImage and labels through LayoutText to
 * DrawGlyphs, with the clip set around each clipped item; the focus frame comes last, so it lies
 * on top. Geometry is worked out in the item's local rect and taken to the screen corner by
 * corner, so rotated and scaled widgets need no special case. Drawing and the global text measurer
 * share one font, held by DefaultFont.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

Color Mul(const Color& a, const Color& b) {
  return a * b;
}

// Length of the transformed local x axis, that is, how many screen units one local unit covers,
// whatever the rotation. The lower bound keeps a collapsed widget from giving a scale of zero.
float PixelScale(const UiGeometry& g) {
  return std::max(1e-3f, glm::length(Vec2(g.toScreen[0])));
}

void DrawImage(Canvas2D& c, const UiDrawItem& item, const engine::Image& img, const Sprite* sp) {
  const UiGeometry& g = item.geometry;
  const UiRect& r = g.rect;
  const std::shared_ptr<const Bitmap> tex = sp ? sp->image : nullptr;
  const Vec4 uv = sp ? sp->uv : Vec4(0, 0, 1, 1);
  // Maps a local point to the sheet with v flipped: the rect's y = r.y edge takes uv.w and the
  // opposite edge uv.y. With uv (0, 0, 1, 1), a point a quarter of the way up gets v = 0.75. A
  // rect without width or height uses fraction 0 instead of dividing by zero.
  auto uvAt = [&](Vec2 local) {
    const float fx = r.width != 0 ? (local.x - r.x) / r.width : 0;
    const float fy = r.height != 0 ? (local.y - r.y) / r.height : 0;
    return Vec2(uv.x + fx * (uv.z - uv.x), uv.w + fy * (uv.y - uv.w));
  };
  if (img.type == engine::Image::Type::Filled && img.FillAmount() < 1.0f) {
    const std::vector<Vec2> poly = img.FillPolygon(r);
    // Fewer than three points enclose no area, so such a fill draws nothing.
    if (poly.size() < 3) return;
    std::vector<Vec2> pts, uvs;
    for (const Vec2& p : poly) {
      pts.push_back(g.ToScreen(p));
      uvs.push_back(uvAt(p));
    }
    c.Polygon(pts, uvs, item.color, tex);
    return;
  }
  // Tiled images with a border take the nine-slice path too; without a sprite or a border, either
  // type is one plain quad.
  const bool sliced = (img.type == engine::Image::Type::Sliced || img.type == engine::Image::Type::Tiled) &&
                      sp && (sp->border.x + sp->border.y + sp->border.z + sp->border.w) > 0;
  if (!sliced) {
    const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}};
    c.QuadCorners(item.corners.data(), uvs, item.color, tex);
    return;
  }
  // Nine-slice: borders keep their size (sprite pixels = canvas units), shrunk when the rect is smaller.
  Vec4 b = sp->border;  // l, b, r, t
  // Both borders of an axis shrink by the same factor until they just fit: 20 + 20 in a rect 30
  // wide gives kx = 0.75, so each becomes 15 and the middle column has no width.
  const float kx = std::min(1.0f, std::abs(r.width) / std::max(b.x + b.z, 1e-3f));
  const float ky = std::min(1.0f, std::abs(r.height) / std::max(b.y + b.w, 1e-3f));
  b.x *= kx;
  b.z *= kx;
  b.y *= ky;
  b.w *= ky;
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  const float du = uv.z - uv.x, dv = uv.w - uv.y;
  // Texture cuts use the sprite's own border, not the shrunk one, so a small rect squeezes the
  // whole corner picture instead of cropping it. A border of 16 in a sprite 64 wide with u from 0
  // to 0.5 cuts at 0.125.
  const float us[4] = {uv.x, uv.x + sp->border.x / sp->size.x * du, uv.z - sp->border.z / sp->size.x * du,
                       uv.z};
  // v runs downwards in the sheet: bottom row of the rect = v1.
  const float vs[4] = {uv.w, uv.w - sp->border.y / sp->size.y * dv, uv.y + sp->border.w / sp->size.y * dv,
                       uv.y};
  for (int yi = 0; yi < 3; ++yi)
    for (int xi = 0; xi < 3; ++xi) {
      if (xi == 1 && yi == 1 && !img.fillCenter) continue;
      const Vec2 corners[4] = {g.ToScreen({xs[xi], ys[yi]}), g.ToScreen({xs[xi], ys[yi + 1]}),
                               g.ToScreen({xs[xi + 1], ys[yi + 1]}), g.ToScreen({xs[xi + 1], ys[yi]})};
      const Vec2 uvs[4] = {
          {us[xi], vs[yi]}, {us[xi], vs[yi + 1]}, {us[xi + 1], vs[yi + 1]}, {us[xi + 1], vs[yi]}};
      c.QuadCorners(corners, uvs, item.color, sp->image);
    }
}

TextLayoutSettings SettingsFor(const Text& t, const UiRect& rect, float pixelScale) {
  TextLayoutSettings s;
  s.rect = rect;
  s.alignment = t.alignment;
  s.wrap = t.horizontalOverflow == Text::HorizontalOverflow::Wrap;
  s.truncate = t.verticalOverflow == Text::VerticalOverflow::Truncate;
  s.lineSpacing = t.lineSpacing;
  s.pixelScale = pixelScale;
  return s;
}

// Scales each run in proportion, so rich-text size differences survive best fit: with fontSize 20
// and size 15, a run of 30 becomes 22.5, rounded to 23. No run drops below 1.
std::vector<TextRun> RunsAtSize(const Text& t, int size) {
  std::vector<TextRun> runs = t.Runs();
  if (size != t.fontSize)
    for (TextRun& r : runs)
      r.size = std::max(1, static_cast<int>(std::lround(r.size * static_cast<float>(size) / t.fontSize)));
  return runs;
}

TextLayoutResult LayoutText(Font& font, const Text& t, const UiRect& rect, float pixelScale) {
  if (!t.resizeTextForBestFit) return TextLayout::Build(font, t.Runs(), SettingsFor(t, rect, pixelScale));
  // Best fit: the largest size between min and max whose layout fits the rect.
  TextLayoutResult best;
  // Each step is a sixth of the range still left, at least 1: from 40 with a minimum of 10 the
  // sizes tried are 40, 35, 31, 28 and so on, then single steps near the end. This keeps the
  // number of layouts low and never jumps past the minimum.
  for (int size = t.resizeTextMaxSize; size >= t.resizeTextMinSize;
       size -= std::max(1, (size - t.resizeTextMinSize) / 6)) {
    TextLayoutSettings s = SettingsFor(t, rect, pixelScale);
    // Truncation is off while measuring, so the size covers the whole text and can be compared
    // with the rect.
    s.truncate = false;
    best = TextLayout::Build(font, RunsAtSize(t, size), s);
    if (best.size.y <= rect.height + 0.5f && best.size.x <= rect.width + 0.5f) return best;
    if (size == t.resizeTextMinSize) break;
  }
  // Nothing fitted: use the minimum size, now with the label's own overflow setting.
  return TextLayout::Build(font, RunsAtSize(t, t.resizeTextMinSize), SettingsFor(t, rect, pixelScale));
}

// The offset is added in local units before ToScreen, so shadows turn and scale with their label.
// A non-null flat colour replaces both the run colours and the tint.
void DrawGlyphs(Canvas2D& c, const UiGeometry& g, const TextLayoutResult& layout, Vec2 offset,
                const Color* flat, const Color& tint, const std::shared_ptr<const Bitmap>& sheet) {
  for (const LaidGlyph& lg : layout.glyphs) {
    const Vec2 a = lg.min + offset, b = lg.max + offset;
    const Vec2 corners[4] = {g.ToScreen({a.x, a.y}), g.ToScreen({a.x, b.y}), g.ToScreen({b.x, b.y}),
                             g.ToScreen({b.x, a.y})};
    const Vec2 uvs[4] = {{lg.uv.x, lg.uv.w}, {lg.uv.x, lg.uv.y}, {lg.uv.z, lg.uv.y}, {lg.uv.z, lg.uv.w}};
    c.QuadCorners(corners, uvs, flat ? *flat : Mul(lg.color, tint), sheet);
  }
}

// The process's font, opened on first use; when there is none the error is logged once and text is skipped.
Font* DefaultFont() {
  // The flag is set before the attempt, so a throw leaves the pointer null for the rest of the
  // process and later calls do not try again.
  static bool tried = false;
  static Font* font = nullptr;
  if (!tried) {
    tried = true;
    try {
      font = &Font::Default();
    } catch (const std::exception& e) {
      Log::Error("text cannot be drawn: {}", e.what());
    }
  }
  return font;
}

}  // namespace

UiPainter::UiPainter(TextureCache& textures, bool loadAssets)
    : textures_(textures), atlas_(textures), loadAssets_(loadAssets) {
  InstallTextMeasurer();
}

void UiPainter::InstallTextMeasurer() {
  // Layouts that size labels must come out the same with and without a window, so a headless tap lands
  // on the widget a real click would. Measuring needs the font, not a GPU.
  // The measurer outlives any painter (it is global): it reaches the font through DefaultFont() only.
  Text::SetMeasurer([](const Text& t, float maxWidth) {
    Font* f = DefaultFont();
    if (!f) return Vec2(0);
    // A negative maxWidth means no limit: the rect becomes very wide and wrapping is switched off
    // below, leaving just the text's own line breaks.
    UiRect rect{0, 0, maxWidth < 0 ? 1e6f : maxWidth, 1e6f};
    TextLayoutSettings s = SettingsFor(t, rect, 1.0f);
    s.wrap = maxWidth >= 0 && s.wrap;
    s.truncate = false;
    return TextLayout::Build(*f, t.Runs(), s).size;
  });
}

Font* UiPainter::GetFont() {
  return DefaultFont();
}

const Sprite& UiPainter::MissingSprite() {
  static const Sprite missing = [] {
    Sprite sp;
    sp.image = TextureCache::Placeholder();
    sp.size = Vec2(static_cast<float>(sp.image->Width()), static_cast<float>(sp.image->Height()));
    return sp;
  }();
  return missing;
}

void UiPainter::Paint(Scene& scene, Canvas2D& c) {
  Font* font = loadAssets_ ? GetFont() : nullptr;
  if (font) font->BeginFrame();
  const UiDrawList list = UiDrawList::Build(scene);
  for (const UiDrawItem& item : list.Items()) {
    // Both alphas must be zero to skip: images are drawn with color, but glyphs take their run
    // colours times tint, so a label may still show when color is transparent.
    if (!item.visible || (item.color.a <= 0.0f && item.tint.a <= 0.0f)) continue;
    // Must stay paired with the PopClip at the end of the body; a continue added between them
    // would leave the clip active for later items.
    if (item.clipped)
      c.PushClip(Vec4(item.clipRect.x, item.clipRect.y, item.clipRect.width, item.clipRect.height));
    if (const auto* img = dynamic_cast<const engine::Image*>(item.graphic)) {
      const Sprite* sp = nullptr;
      if (loadAssets_ && !img->ActiveSprite().empty()) {
        sp = atlas_.Find(img->ActiveSprite());
        // A sprite that is missing (already named in the log) draws as the placeholder, not as a plain
        // panel that would pass for intended.
        if (!sp) sp = &MissingSprite();
      }
      DrawImage(c, item, *img, sp);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      if (font && !text->text.empty()) {
        const float scale = PixelScale(item.geometry);
        const TextLayoutResult layout = LayoutText(*font, *text, item.geometry.rect, scale);
        // Effects are drawn before the text so that they lie beneath it, and they reuse its
        // layout.
        for (const Shadow* fx : item.node->GetComponents<Shadow>()) {
          if (!fx->Enabled()) continue;
          Color col = fx->effectColor;
          if (fx->useGraphicAlpha) col.a *= item.color.a;
          for (const Vec2& off : fx->DrawOffsets())
            DrawGlyphs(c, item.geometry, layout, off, &col, item.tint,
                       std::shared_ptr<const Bitmap>(font->Sheet()));
        }
        DrawGlyphs(c, item.geometry, layout, Vec2(0), nullptr, item.tint,
                   std::shared_ptr<const Bitmap>(font->Sheet()));
      }
    }
    if (item.clipped) c.PopClip();
  }
  // The pad's focus: a light frame with a dark edge inside, readable on bright and dark buttons alike.
  if (const FocusNavigator* nav = scene.GetSystem<FocusNavigator>()) {
    UiRect r;
    if (nav->FocusRect(list, r)) {
      // Line thickness follows the screen height: 1080 gives 3, 720 gives 2, and smaller screens
      // stay at 2.
      const float unit = std::max(2.0f, std::round(static_cast<float>(Input::ScreenHeight()) / 360.0f));
      // Top and bottom bars span the full width and the side bars fit between them, so a
      // translucent colour is not blended twice at the corners.
      auto frame = [&c](UiRect f, float t, Color col) {
        c.Quad(f.Min(), Vec2(f.x + f.width, f.y + t), col);
        c.Quad(Vec2(f.x, f.y + f.height - t), f.Max(), col);
        c.Quad(Vec2(f.x, f.y + t), Vec2(f.x + t, f.y + f.height - t), col);
        c.Quad(Vec2(f.x + f.width - t, f.y + t), Vec2(f.x + f.width, f.y + f.height - t), col);
      };
      // With unit 3, pad is 6: the dark ring covers 9 to 6 outside the widget's rect, and the
      // light one 6 to 1.5.
      const float pad = unit * 2.0f;
      frame(
          UiRect{r.x - pad - unit, r.y - pad - unit, r.width + 2 * (pad + unit), r.height + 2 * (pad + unit)},
          unit, Color(0.12f, 0.10f, 0.20f, 0.9f));
      frame(UiRect{r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad}, unit * 1.5f,
            Color(1.0f, 0.86f, 0.25f, 1.0f));
    }
  }
}

}  // namespace engine
