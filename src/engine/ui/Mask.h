#pragma once
// Mask: clips the node's subtree to the node's rect (its screen-space bounds). The node's own graphic is
// drawn only with showMaskGraphic, but takes pointer hits either way. Hits outside the rect do not reach
// the clipped children.
#include "engine/core/Component.h"

namespace engine {

class Mask final : public Component {
 public:
  bool showMaskGraphic = true;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
