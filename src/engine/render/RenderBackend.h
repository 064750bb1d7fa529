#pragma once
// RenderBackend: what actually draws a frame. The render system turns the scene into a RenderFrame (culled,
// sorted, batched) and hands it over; the GL backend draws it, the null backend only counts it. Chosen once
// at start-up; both take the same frames, so headless runs take the same code paths.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One drawn copy of a mesh.
struct DrawInstance {
  Mat4 model{1.0f};
  Color color{1, 1, 1, 1};
  Vec4 uvTransform{1, 1, 0, 0};  // scale xy, offset zw
  /// Inverse transpose of the model's 3x3 part (columns, w unused): normals stay right under non-uniform
  /// scale without a matrix inverse per vertex in the shader.
  Vec4 normal[3]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

/// Consecutive instances that share mesh and material state: one instanced draw call.
struct DrawBatch {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Bitmap> texture;  // null: untextured
  bool transparent = false;
  bool unlit = false;
  bool depthWrite = true;
  float emission = 0.0f;
  uint32_t firstInstance = 0;
  uint32_t instanceCount = 0;
};

struct SunLight {
  Vec3 direction{0.3f, -1.0f, 0.4f};  // unit, the way the light travels
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  float softness = 0.5f;
  float ambient = 0.45f;
};

struct CameraPass {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 position{0, 0, 0};
  Vec4 pixelRect{0, 0, 1, 1};  // x, y, w, h in pixels, origin bottom-left
  CameraClear clear = CameraClear::Sky;
  bool drawSky = false;
  Color background{0, 0, 0, 1};
  Color skyTop{0, 0, 0, 1}, skyHorizon{0, 0, 0, 1}, skyBottom{0, 0, 0, 1};
  SunLight sun;
  std::vector<DrawBatch> batches;  // opaque first, then transparent back to front
};

struct RenderFrame {
  int width = 1, height = 1;  // surface pixels
  std::vector<CameraPass> passes;
  std::vector<DrawInstance> instances;
  const Canvas2D* overlay = nullptr;  // drawn last, over every camera
};

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;
  int culled = 0;
  int uiCommands = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// "null" or "gl".
  virtual std::string Name() const = 0;
  virtual bool IsNull() const = 0;
  /// Draws (or, for the null backend, accounts for) one frame and returns what it issued.
  virtual RenderStats Render(const RenderFrame& frame) = 0;
  /// Pixels of the last rendered frame, top row first, RGBA; nothing when the backend has no pixels.
  virtual std::optional<Bitmap> ReadPixels() = 0;
  /// Draw into an off-screen buffer of this size instead of the window (0, 0: back to the window).
  virtual void SetOffscreen(int width, int height) = 0;
};

}  // namespace engine
