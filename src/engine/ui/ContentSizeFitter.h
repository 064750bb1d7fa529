#pragma once
// ContentSizeFitter: sizes its own rect to its min or preferred size (see LayoutUtility), per axis, when
// the layout is rebuilt. Typical use: the content of a scroll view with a vertical layout group.
#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter final : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
