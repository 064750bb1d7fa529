/*
 * Counts what a GPU would be asked to draw: one call per batch, per sky and per overlay command,
 * with instances summed over the camera passes.
 */
#include "engine/render/NullRenderBackend.h"

namespace engine {

RenderStats NullRenderBackend::Render(const RenderFrame& frame) {
  RenderStats s;
  for (const CameraPass& pass : frame.passes) {
    s.drawCalls += static_cast<int>(pass.batches.size()) + (pass.drawSky ? 1 : 0);
    for (const DrawBatch& b : pass.batches) s.instances += static_cast<int>(b.instanceCount);
  }
  if (frame.overlay) {
    s.uiCommands = static_cast<int>(frame.overlay->Commands().size());
    s.drawCalls += s.uiCommands;
  }
  return s;
}

}  // namespace engine
