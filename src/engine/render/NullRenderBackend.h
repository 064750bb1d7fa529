#pragma once
// NullRenderBackend: the headless backend. Takes every frame, counts what a GPU backend would issue and
// draws nothing; it has no pixels to read back.
#include "engine/render/RenderBackend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
 public:
  std::string Name() const override { return "null"; }
  bool IsNull() const override { return true; }
  RenderStats Render(const RenderFrame& frame) override;
  std::optional<Bitmap> ReadPixels() override { return std::nullopt; }
  void SetOffscreen(int, int) override {}
};

}  // namespace engine
