#pragma once
// Canvas: the root of a UI tree, drawn over the 3D scene (screen-space overlay). It scales its units to the
// screen: with ScaleWithScreenSize (the default) the reference resolution is fitted to the screen by
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// so match 0 keeps the reference width, 1 keeps the reference height and values between blend them in log
// space. The canvas area is then screen / scale canvas units, centred on the screen, pivot in the middle.
// With ConstantPixelSize the scale is `scaleFactor`.
//
// Several root canvases draw in increasing sortingOrder (ties: scene order); the top-most is hit first.
// A Canvas below another canvas is not a root: it draws in place inside its parent canvas.
// The screen size is engine::Input's (window pixels) unless SetScreenSizeOverride is used.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0 };
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920.0f, 1080.0f};  // canvas units
  float matchWidthOrHeight = 0.0f;             // 0 = width .. 1 = height
  float scaleFactor = 1.0f;                    // ConstantPixelSize only

  /// Screen pixels per canvas unit.
  float ScaleFactor() const;
  /// Canvas area in canvas units.
  Vec2 Size() const;
  /// Screen size in pixels used by this canvas.
  Vec2 ScreenSize() const;
  /// Geometry of the canvas node: rect centred on its origin, mapped onto the screen.
  UiGeometry Geometry() const;
  /// True when no ancestor node carries an enabled Canvas.
  bool IsRootCanvas() const;

  /// Tests and off-screen renders: use this size instead of the Input's screen size. (0,0) clears it.
  void SetScreenSizeOverride(Vec2 pixels) { screenOverride_ = pixels; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  /// Joins the scene's layout phase (UiLayoutSystem), and leaves it.
  void Awake() override;
  void OnDestroy() override;

 private:
  Vec2 screenOverride_{0, 0};
};

}  // namespace engine
