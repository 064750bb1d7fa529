#pragma once
// LayoutElement: overrides the sizes a layout group sees for this node (canvas units; negative = not set),
// or takes the node out of its parent's layout.
#include "engine/core/Component.h"

namespace engine {

class LayoutElement final : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
