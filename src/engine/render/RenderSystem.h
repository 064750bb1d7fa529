#pragma once
// RenderSystem: draws the scene in the render phase of the frame (see Scene.h). It walks the enabled
// cameras in depth order; for each it culls the mesh renderers against the view frustum, sorts them into
// batches (same mesh, texture and material flags -> one instanced draw), adds blob shadows and particles,
// then draws the 2D overlay (the UI, painted by the UI painter, then immediate quads) over everything.
//
// The backend is chosen once when the system is made: Create(Backend::Gl) needs a current GL context (the
// SDL display makes one), Create(Backend::Null) never touches a GPU. Both get the same frames.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Scene;
class UiPainter;

class RenderSystem final : public EngineSystem {
 public:
  enum class Backend { Null, Gl };
  /// Answers the ground height (metres) below a world point, or nothing when there is no ground.
  using GroundProbe = std::function<std::optional<float>(const Vec3& from)>;
  /// Paints 2D content (the UI) into the overlay each frame, after the 3D passes.
  using OverlayPainter = std::function<void(Scene&, Canvas2D&)>;

  explicit RenderSystem(std::unique_ptr<RenderBackend> backend,
                        std::string assetRoot = TextureCache::DefaultAssetRoot());
  ~RenderSystem() override;
  /// Throws when the GL backend cannot start (no context, too old); the message says why.
  static std::unique_ptr<RenderSystem> Create(Backend backend,
                                              std::string assetRoot = TextureCache::DefaultAssetRoot());

  void OnRender(Scene& scene) override;
  int Order() const override { return 1000; }

  RenderBackend& GetBackend() { return *backend_; }
  bool IsHeadless() const { return backend_->IsNull(); }
  TextureCache& Textures() { return textures_; }

  /// Surface size in pixels. Until set, the screen size of engine::Input is used.
  void SetSurfaceSize(int width, int height);
  int SurfaceWidth() const;
  int SurfaceHeight() const;
  /// Renders into an off-screen buffer of this size from now on (0, 0: back to the window).
  void SetOffscreen(int width, int height);

  void SetGroundProbe(GroundProbe probe) { groundProbe_ = std::move(probe); }
  /// Whether the scene's UI (engine::UiDrawList) is painted (on by default).
  void SetDrawUi(bool on) { drawUi_ = on; }
  /// Extra painters run after the UI, in the order added, each frame.
  void AddOverlayPainter(OverlayPainter painter) { painters_.push_back(std::move(painter)); }
  /// Immediate 2D drawing for this frame (drawn over the UI, cleared after the frame).
  Canvas2D& Immediate() { return immediate_; }

  /// Pixels of the frame just drawn (call after the render phase, before the display presents).
  std::optional<Bitmap> ReadPixels() { return backend_->ReadPixels(); }
  /// Writes the frame just drawn as PNG. Throws naming the file when it cannot be written, or saying that
  /// the headless backend has no pixels.
  void Screenshot(const std::string& path);

  const RenderStats& LastStats() const { return stats_; }
  /// The frame built last (for tests and the console's inspection).
  const RenderFrame& LastFrame() const { return frame_; }
  /// Builds the frame without drawing it (benchmarks measure this as the CPU submission cost).
  void BuildFrame(Scene& scene);
  void SubmitFrame();

 private:
  void BuildPass(Scene& scene, const class Camera& camera, CameraPass& pass);

  std::unique_ptr<RenderBackend> backend_;
  TextureCache textures_;
  RenderFrame frame_;
  RenderStats stats_;
  Canvas2D overlay_;
  Canvas2D immediate_;
  std::unique_ptr<UiPainter> uiPainter_;
  std::vector<OverlayPainter> painters_;
  GroundProbe groundProbe_;
  bool drawUi_ = true;
  int width_ = 0, height_ = 0;
  int offW_ = 0, offH_ = 0;
  std::shared_ptr<const Bitmap> blob_;
  std::shared_ptr<const Mesh> quad_;
  std::shared_ptr<const Mesh> particleMesh_;
  struct Item;
  std::vector<Item> items_;
};

}  // namespace engine
