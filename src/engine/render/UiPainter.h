#pragma once
// UiPainter: draws the UI of a scene into the 2D overlay, from the UI draw list (engine::UiDrawList, in
// its draw order, after the 3D cameras): images with atlas sprites (simple, nine-sliced, filled
// horizontally, vertically or radially), text through FreeType (rich-text runs, shadow and outline effects,
// best fit), canvas-group alpha (already in the draw items' colours) and mask clipping.
//
// Headless (no pixels to make) it still walks the same list and emits the same quads, but reads no image
// files and draws no glyphs. In both modes it installs the Text measurer (FreeType metrics of the default
// font), so layouts that size labels come out the same with and without a window.
#include <memory>

#include "engine/render/Canvas2D.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class Font;
class Scene;
class TextureCache;

class UiPainter {
 public:
  /// `loadAssets` false: no sprite or font files are read (the null backend).
  UiPainter(TextureCache& textures, bool loadAssets);
  /// Sizes labels for layout (Text::SetMeasurer) with the font the painter draws with. Every painter
  /// installs it; a run without a renderer (headless) calls it so its layouts come out as a window's.
  static void InstallTextMeasurer();
  void Paint(Scene& scene, Canvas2D& canvas);
  /// The font, or nullptr when none could be opened (the error was logged once, naming QV_FONT).
  Font* GetFont();

 private:
  static const Sprite& MissingSprite();
  TextureCache& textures_;
  SpriteAtlas atlas_;
  bool loadAssets_;
};

}  // namespace engine
