#pragma once
// GlRenderBackend: draws frames with OpenGL 3.3 core or OpenGL ES 3.0, using only what both have (instanced
// draws, vertex array objects, GLSL 3.30 / 3.00 ES with one shader source). Needs a current GL context when
// it is created and whenever it renders (the SDL display makes one, of either flavour); GL headers stay
// inside the .cpp.
//
// One lit shader for all meshes: wrapped diffuse from the sun (soft shading), a sky/ground hemisphere
// ambient and a faint rim, times the material colour and texture. Instances carry their model matrix,
// colour and texture transform, so a batch is one glDrawElementsInstanced.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  /// Throws when the context is missing or lacks what we need (the message says what).
  GlRenderBackend();
  ~GlRenderBackend() override;

  std::string Name() const override { return "gl"; }
  bool IsNull() const override { return false; }
  RenderStats Render(const RenderFrame& frame) override;
  std::optional<Bitmap> ReadPixels() override;
  void SetOffscreen(int width, int height) override;
  /// "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe" or "OpenGL ES 3.2 Mesa ... / llvmpipe": for the log.
  std::string Describe() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
