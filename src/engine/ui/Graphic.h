#pragma once
// Graphic: the base of everything the UI draws (Image, Text). Its rectangle is its node's RectTransform.
// The draw colour is color x the renderer tint (set by widget transitions and toggles, never by game code)
// with the alpha of the canvas groups above multiplied in (see UiDrawList).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Takes pointer hits (the top-most raycast target under the pointer receives the events).
  bool raycastTarget = true;

  float GetAlpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  /// Multiplier that widgets apply on top of `color` (Selectable colour tint, Toggle check mark).
  const Color& RendererTint() const { return tint_; }
  void SetRendererTint(const Color& c) { tint_ = c; }
  void SetRendererTintAlpha(float a) { tint_.a = a; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace engine
