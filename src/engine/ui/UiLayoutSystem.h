#pragma once
// UiLayoutSystem: the layout phase of the frame (see Scene.h). Every root canvas has its layout groups and
// content size fitters rebuilt after the late hooks and before drawing, whether or not anything is drawn,
// so a headless run (tests, bots, simulations) sees the same widget rectangles as a window. Any Canvas
// adds it to its scene when it is created.
#include "engine/core/EngineSystem.h"

namespace engine {

class UiLayoutSystem final : public EngineSystem {
 public:
  void OnLayout(Scene& scene) override;
  /// Layout passes run so far (tests).
  int Passes() const { return passes_; }

 private:
  int passes_ = 0;
};

}  // namespace engine
