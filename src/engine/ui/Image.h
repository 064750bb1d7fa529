#pragma once
// Image: a sprite drawn over the node's rect. `sprite` is a resource path such as
// "Atlas/commonAtlas/btn_green" (atlas folder + sprite name); an empty sprite draws a plain colour quad.
// The renderer resolves the sprite; this class only keeps what to draw and computes fill shapes.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin values per method:
  //   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
  //   Radial90:   corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
  //   Radial180:  edge 0 bottom, 1 left, 2 top, 3 right.
  //   Radial360:  start direction 0 bottom, 1 right, 2 top, 3 left.

  std::string sprite;
  /// When set, drawn instead of `sprite` (the sprite-swap transition uses it).
  std::string overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;  // 0..1, clamped when read
  bool fillClockwise = true;
  bool fillCenter = true;  // sliced: draw the middle part
  /// The renderer (which knows the sprite's size) fits the sprite inside the rect keeping its aspect.
  bool preserveAspect = false;

  const std::string& ActiveSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  float FillAmount() const;
  void SetFillAmount(float amount) { fillAmount = amount; }

  /// The visible part of `rect` for a Filled image as a polygon, counter-clockwise, in the same space as
  /// `rect`; every vertex sees the first one inside the shape, so a triangle fan from the first vertex
  /// draws it (radial fills start at the fill centre). Empty when nothing shows (fill 0); the whole rect
  /// for other types or a full fill. The renderer maps sprite UVs by the position inside `rect`.
  std::vector<Vec2> FillPolygon(const UiRect& rect) const;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
