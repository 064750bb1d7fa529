#pragma once
// UiLayoutSystem: the layout phase of the frame (see Scene.h). Every root canvas has its layout groups and
// content size fitters rebuilt after the late hooks and before drawing, whether or not anything is drawn,
// so a headless run (tests, bots, simulations) sees the same widget rectangles as a window. Any Canvas
// adds it to its scene when it is created.
//
// The system keeps the scene's canvases as they are created and destroyed, so the phase visits them
// without walking the whole scene (a course has thousands of nodes and no canvas) and allocates nothing.
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Canvas;

class UiLayoutSystem final : public EngineSystem {
 public:
  void OnLayout(Scene& scene) override;
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  /// Layout passes run so far (tests).
  int Passes() const { return passes_; }

 private:
  int passes_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> roots_;  // reused by each pass
};

}  // namespace engine
