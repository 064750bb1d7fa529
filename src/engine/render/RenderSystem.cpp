/*
 * Turns a scene into a RenderFrame and passes it to the backend. BuildFrame() poses the rigs, then
 * has BuildPass() collect visible meshes, shadows and particles for each camera as items, sort
 * them and merge neighbours into instanced batches; the overlay is painted last. SubmitFrame()
 * hands over the result and must follow BuildFrame(). The frame, item list and statistics are
 * members reused from one frame to the next, so their contents hold only until the next build.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/animation/RigPoser.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Skybox.h"
#include "engine/render/UiPainter.h"

namespace engine {

// One thing to draw in the current pass, with its sort and batch keys beside the instance data.
// `mesh` points at a shared pointer owned by the renderer or by the render system, which saves a
// reference count per item; it must stay put until the batches have taken their copy at the end of
// the pass.
struct RenderSystem::Item {
  uint64_t meshId = 0;
  uint64_t textureId = 0;
  const std::shared_ptr<const Mesh>* mesh = nullptr;
  std::shared_ptr<const Bitmap> texture;
  bool transparent = false;
  bool unlit = false;
  bool depthWrite = true;
  float emission = 0.0f;
  float distance = 0.0f;  // along the view, for transparent ordering
  int group = 0;          // 0 opaque, 1 shadows, 2 transparent
  DrawInstance instance;
};

namespace {

std::shared_ptr<const Bitmap> MakeBlob() {
  constexpr int kSize = 64;
  auto img = std::make_shared<Bitmap>(kSize, kSize, 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Pixel centres mapped to -1..1, so the disc is symmetric: x = 0 gives -0.984 and x = 63
      // gives 0.984.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      uint8_t* p = img->Row(y) + x * 4;
      // White, so the instance colour alone decides the tint; the shape is all in the alpha.
      p[0] = p[1] = p[2] = 255;
      // A smoothstep raised by 1.6 and capped, giving a solid core and a soft edge. Halfway out a
      // = 0.5, the smoothstep is 0.5 and the alpha about 0.8; from r = 1 outwards it is 0.
      p[3] = static_cast<uint8_t>(255.0f * std::min(1.0f, a * a * (3 - 2 * a) * 1.6f));
    }
  return img;
}

// The six clip planes taken from the rows of the view-projection matrix. glm indexes column first,
// hence m[column][row]. The planes are not normalised, which is enough here because only the sign
// of the distance is used.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  // Tests the box corner lying furthest along each plane's normal: if even that one is behind, the
  // whole box is. A box near a frustum edge may pass while being out of view, which costs a draw
  // but never drops a visible object.
  bool Intersects(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 positive(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y,
                          p.z >= 0 ? b.max.z : b.min.z);
      if (p.x * positive.x + p.y * positive.y + p.z * positive.z + p.w < 0) return false;
    }
    return true;
  }
};

// The registry lists components of all scenes, so each walk over it has to filter. The node is
// tested first, before the scene is asked for.
template <class T>
bool InScene(const T* c, const Scene& scene) {
  return c->GetNode() && &c->GetScene() == &scene && c->IsActiveAndEnabled();
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, std::string assetRoot)
    : backend_(std::move(backend)), textures_(std::move(assetRoot)) {
  if (!backend_) throw std::invalid_argument("RenderSystem needs a backend");
  uiPainter_ = std::make_unique<UiPainter>(textures_, !backend_->IsNull());
  blob_ = MakeBlob();
  quad_ = MeshBuilder::Plane(1, 1, 1);
  particleMesh_ = MeshBuilder::Sphere(0.5f, 8, 6);
}

// Defined here, where Item and UiPainter are complete types, as destroying the members needs.
RenderSystem::~RenderSystem() = default;

std::unique_ptr<RenderSystem> RenderSystem::Create(Backend backend, std::string assetRoot) {
  if (backend == Backend::Gl)
    return std::make_unique<RenderSystem>(std::make_unique<GlRenderBackend>(), std::move(assetRoot));
  return std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>(), std::move(assetRoot));
}

// At least 1 x 1, so a zero size cannot reach the aspect ratio. Once this has been called, the
// sizes from Input are no longer used.
void RenderSystem::SetSurfaceSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}
// The off-screen size wins, then the size set by the host, then the one Input reports.
int RenderSystem::SurfaceWidth() const {
  return offW_ > 0 ? offW_ : (width_ > 0 ? width_ : Input::ScreenWidth());
}
int RenderSystem::SurfaceHeight() const {
  return offH_ > 0 ? offH_ : (height_ > 0 ? height_ : Input::ScreenHeight());
}

void RenderSystem::SetOffscreen(int width, int height) {
  backend_->SetOffscreen(width, height);
  offW_ = std::max(0, width);
  offH_ = std::max(0, height);
}

void RenderSystem::OnRender(Scene& scene) {
  BuildFrame(scene);
  SubmitFrame();
}

void RenderSystem::BuildPass(Scene& scene, const Camera& camera, CameraPass& pass) {
  const int w = SurfaceWidth(), h = SurfaceHeight();
  pass.pixelRect = camera.PixelRect(w, h);
  pass.view = camera.ViewMatrix();
  // Width over height of this camera's own rectangle, not of the surface; the floor of 1 avoids
  // dividing by zero for an empty one.
  pass.projection = camera.ProjectionMatrix(pass.pixelRect.z / std::max(pass.pixelRect.w, 1.0f));
  pass.position = camera.GetTransform().Position();
  pass.clear = camera.clearFlags;
  pass.background = camera.backgroundColor;
  const Skybox* sky = camera.GetComponent<Skybox>();
  pass.drawSky = camera.clearFlags == CameraClear::Sky && sky && sky->IsActiveAndEnabled();
  if (sky) {
    pass.skyTop = sky->topColor;
    pass.skyHorizon = sky->horizonColor;
    pass.skyBottom = sky->bottomColor;
  } else {
    pass.skyTop = pass.skyHorizon = pass.skyBottom = camera.backgroundColor;
  }
  // The first enabled light of this scene, in registry order, is the sun. Without one the pass
  // keeps the SunLight defaults.
  for (const Light* l : RenderRegistry::List<Light>()) {
    if (!InScene(l, scene)) continue;
    pass.sun.direction = l->Direction();
    pass.sun.color = l->color;
    pass.sun.intensity = l->intensity;
    pass.sun.softness = l->softness;
    pass.sun.ambient = l->ambient;
    break;
  }

  const Mat4 viewProj = pass.projection * pass.view;
  const Frustum frustum(viewProj);
  const Vec3 camForward = camera.GetTransform().Forward();
  const double t = Time::TimeSinceStart();
  items_.clear();

  for (const MeshRenderer* r : RenderRegistry::List<MeshRenderer>()) {
    if (!InScene(r, scene) || !r->GetMesh()) continue;
    const Node& node = *r->GetNode();
    // The mask with 31 keeps the shift within 32 bits, so layer 33 tests the same bit as layer 1.
    if (!(camera.cullingMask & (1u << (node.Layer() & 31)))) continue;
    // `r` is a pointer to const, which picks the read-only GetMaterial(). The other overload would
    // give every renderer its own material copy just for being drawn.
    const Material& mat = r->GetMaterial();
    if (mat.transparent && mat.color.a <= 0.0f) continue;
    const Mat4& model = node.GetTransform().LocalToWorldMatrix();
    const Bounds wb = r->GetMesh()->LocalBounds().Transformed(model);
    if (!frustum.Intersects(wb)) {
      // Counted per camera: an object outside two cameras' views adds 2.
      ++stats_.culled;
      continue;
    }
    Item it;
    it.mesh = &r->GetMesh();
    it.meshId = r->GetMesh()->Id();
    // Headless runs never read texture files: the null backend would not use them.
    if (!backend_->IsNull() && !mat.mainTexture.empty()) {
      // May come back null; the id then stays 0 and the object is batched as untextured.
      it.texture = textures_.GetForDrawing(mat.mainTexture);
      if (it.texture) it.textureId = it.texture->Id();
    }
    it.transparent = mat.transparent;
    it.unlit = mat.unlit;
    it.depthWrite = !mat.transparent;
    it.emission = mat.emission;
    it.group = mat.transparent ? 2 : 0;
    // Depth along the view direction, measured at the centre of the bounds, so large transparent
    // objects sort by their middle.
    it.distance = glm::dot(wb.Center() - pass.position, camForward);
    it.instance.model = model;
    it.instance.color = mat.color;
    if (!mat.transparent) it.instance.color.a = 1.0f;
    it.instance.uvTransform = Vec4(mat.textureScale, mat.AnimatedOffset(t));
    items_.push_back(it);
  }

  for (const BlobShadow* s : RenderRegistry::List<BlobShadow>()) {
    if (!InScene(s, scene)) continue;
    if (!(camera.cullingMask & (1u << (s->GetNode()->Layer() & 31)))) continue;
    const Vec3 p = s->GetTransform().Position();
    float ground = p.y + s->groundOffset;
    if (groundProbe_) {
      // The probe starts half a unit above the node, so a node standing exactly on the ground
      // still finds it. No ground means no shadow.
      const std::optional<float> g = groundProbe_(p + Vec3(0, 0.5f, 0));
      if (!g) continue;
      ground = *g;
    }
    const float height = std::max(0.0f, p.y + s->groundOffset - ground);
    // Fades and shrinks with height: with a fadeHeight of 4 and the node 1 above ground, k = 0.75
    // and the shadow has 0.9 of its full size. Without a probe the height is 0 and k is 1.
    const float k = std::clamp(1.0f - height / std::max(s->fadeHeight, 0.01f), 0.0f, 1.0f);
    if (k <= 0.0f) continue;
    const float size = s->radius * 2.0f * (0.6f + 0.4f * k);
    Item it;
    it.mesh = &quad_;
    it.meshId = quad_->Id();
    it.texture = blob_;
    it.textureId = blob_->Id();
    it.transparent = true;
    it.unlit = true;
    it.depthWrite = false;
    it.group = 1;
    // Lifted 0.03 above the ground so that the two surfaces do not fight for depth.
    it.instance.model =
        glm::scale(glm::translate(Mat4(1.0f), Vec3(p.x, ground + 0.03f, p.z)), Vec3(size, 1, size));
    it.instance.color = Color(0.05f, 0.07f, 0.2f, s->opacity * k);
    const Bounds wb = quad_->LocalBounds().Transformed(it.instance.model);
    if (!frustum.Intersects(wb)) continue;
    items_.push_back(it);
  }

  for (const ParticleBurst* pb : RenderRegistry::List<ParticleBurst>()) {
    if (!InScene(pb, scene)) continue;
    for (const ParticleBurst::Particle& p : pb->Particles()) {
      // Falls from 1 to 0 over the lifetime, and the size with it down to 30 %: a piece at half
      // its life has 0.65 of its size.
      const float life = std::clamp(1.0f - p.age / std::max(pb->lifetime, 0.01f), 0.0f, 1.0f);
      const float size = p.size * (0.3f + 0.7f * life);
      Item it;
      it.mesh = &particleMesh_;
      it.meshId = particleMesh_->Id();
      // Pieces keep the opaque defaults and share this emission, mesh and lack of texture, so they
      // can merge into one draw call whatever their colours.
      it.emission = 0.2f;
      it.instance.model = glm::scale(glm::translate(Mat4(1.0f), p.position), Vec3(size));
      it.instance.color = p.color;
      items_.push_back(it);
    }
  }

  // Opaque: grouped by state so equal meshes become one instanced draw. Shadows next, then transparent
  // objects back to front.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.group != b.group) return a.group < b.group;
    // For transparent objects distance comes before state, since blending needs the order; they
    // merge only when neighbours happen to match.
    if (a.group == 2 && a.distance != b.distance) return a.distance > b.distance;
    // These keys are the ones the batching below compares. `transparent` and `depthWrite` are not
    // needed here because each group has one value for them.
    if (a.meshId != b.meshId) return a.meshId < b.meshId;
    if (a.textureId != b.textureId) return a.textureId < b.textureId;
    if (a.unlit != b.unlit) return a.unlit < b.unlit;
    return a.emission < b.emission;
  });
  for (Item& it : items_) {
    // Only the last batch is considered, which keeps the sorted order. Colour and uvTransform are
    // left out of the test because they travel with each instance.
    const bool same = !pass.batches.empty() && [&] {
      const DrawBatch& b = pass.batches.back();
      const uint64_t tid = b.texture ? b.texture->Id() : 0;
      return b.mesh->Id() == it.meshId && tid == it.textureId && b.transparent == it.transparent &&
             b.unlit == it.unlit && b.emission == it.emission && b.depthWrite == it.depthWrite;
    }();
    if (!same) {
      DrawBatch b;
      b.mesh = *it.mesh;
      b.texture = it.texture;
      b.transparent = it.transparent;
      b.unlit = it.unlit;
      b.depthWrite = it.depthWrite;
      b.emission = it.emission;
      // An index into the instance list of the whole frame, which the cameras share: if the first
      // pass wrote 120 instances, the second starts at 120.
      b.firstInstance = static_cast<uint32_t>(frame_.instances.size());
      pass.batches.push_back(std::move(b));
    }
    // A model stretched by 2 along x has its normals scaled by 0.5 along x, which keeps them
    // perpendicular to the surface.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(it.instance.model)));
    for (int c = 0; c < 3; ++c) it.instance.normal[c] = Vec4(n[c], 0.0f);
    frame_.instances.push_back(it.instance);
    ++pass.batches.back().instanceCount;
  }
}

void RenderSystem::BuildFrame(Scene& scene) {
  // The runner rigs pose their joints for the frame that shows them.
  RigPoser::PoseAll(scene);
  frame_.passes.clear();
  frame_.instances.clear();
  frame_.width = SurfaceWidth();
  frame_.height = SurfaceHeight();
  // Reset before the passes, which add to the culled count.
  stats_ = RenderStats{};

  std::vector<const Camera*> cameras;
  for (const Camera* c : RenderRegistry::List<Camera>())
    if (InScene(c, scene)) cameras.push_back(c);
  // Lower depth draws first, so higher ones land on top; cameras of equal depth keep their
  // registry order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (const Camera* c : cameras) {
    frame_.passes.emplace_back();
    BuildPass(scene, *c, frame_.passes.back());
  }
  overlay_.Clear();
  if (drawUi_) uiPainter_->Paint(scene, overlay_);
  // Overlay order is paint order: scene UI, then the registered painters, then the immediate
  // commands, which are cleared after one use.
  for (auto& painter : painters_) painter(scene, overlay_);
  overlay_.Append(immediate_);
  immediate_.Clear();
  frame_.overlay = &overlay_;
}

void RenderSystem::SubmitFrame() {
  const int culled = stats_.culled;
  // The backend's numbers replace the whole struct, so the culled count from BuildPass() is
  // carried across.
  stats_ = backend_->Render(frame_);
  stats_.culled = culled;
}

void RenderSystem::Screenshot(const std::string& path) {
  // Reads the last frame rendered, so a frame must have been submitted first; a backend without
  // pixels ends in the exception.
  std::optional<Bitmap> img = backend_->ReadPixels();
  if (!img)
    throw std::runtime_error("screenshot '" + path + "': the " + backend_->Name() +
                             " renderer has no pixels");
  img->WritePng(path);
  Log::Info("screenshot written to {}", path);
}

}  // namespace engine
