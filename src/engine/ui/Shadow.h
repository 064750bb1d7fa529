#pragma once
// Shadow: draws a copy of its node's graphic (usually a Text) behind it, moved by effectDistance and in
// effectColor. The renderer reads it from the graphic's node (DrawOffsets lists the copies to draw).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1.0f, -1.0f};  // canvas units
  /// The copies' alpha is multiplied by the graphic's own alpha.
  bool useGraphicAlpha = true;

  /// Offsets (canvas units) of the copies drawn behind the graphic, in draw order.
  virtual std::vector<Vec2> DrawOffsets() const { return {effectDistance}; }

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
