// The frame the render system builds: what is culled, how draws are batched and ordered, what the camera
// maps where, and how template fields reach the material. Uses the null backend: no GPU needed.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

struct Fixture : ::testing::Test {
  Scene scene;
  RenderSystem* rs = nullptr;
  Camera* camera = nullptr;
  void SetUp() override {
    rs = &scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Null));
    rs->SetSurfaceSize(800, 600);
    rs->SetDrawUi(false);
    Node* cam = scene.CreateNode("cam");
    camera = cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition(Vec3(0, 0, -10));  // looks along +z
  }
  MeshRenderer* Box(Vec3 pos, Color c = Color(1), bool transparent = false) {
    Node* n = scene.CreateNode("box");
    n->GetTransform().SetPosition(pos);
    auto* r = n->AddComponent<MeshRenderer>();
    r->GetMaterial().color = c;
    r->GetMaterial().transparent = transparent;
    return r;
  }
  const CameraPass& Pass() { return rs->LastFrame().passes.at(0); }
};

using RenderFrameTest = Fixture;

TEST_F(RenderFrameTest, ObjectsOutsideTheViewAreCulledAndTheRestDrawn) {
  Box(Vec3(0, 0, 0));     // in front
  Box(Vec3(0, 0, -20));   // behind the camera
  Box(Vec3(500, 0, 0));   // far to the side
  Box(Vec3(0, 0, 5000));  // past the far plane
  scene.RunFrame(0.016f);
  EXPECT_EQ(rs->LastStats().culled, 3);
  ASSERT_EQ(Pass().batches.size(), 1u);
  EXPECT_EQ(Pass().batches[0].instanceCount, 1u);
}

TEST_F(RenderFrameTest, EqualMeshesBecomeOneInstancedBatchWhateverTheirColour) {
  for (int i = 0; i < 50; ++i) Box(Vec3(i % 10 - 5, i / 10 - 2, 5), Color(i / 50.0f, 0.5f, 0.5f, 1));
  auto* sphere = Box(Vec3(0, 0, 8));
  sphere->SetMesh(MeshBuilder::Shared("sphere"));
  scene.RunFrame(0.016f);
  ASSERT_EQ(Pass().batches.size(), 2u);
  uint32_t total = 0;
  for (const DrawBatch& b : Pass().batches) total += b.instanceCount;
  EXPECT_EQ(total, 51u);
  EXPECT_EQ(rs->LastStats().drawCalls, 2);  // no Skybox on the camera: a plain clear, no sky draw
}

TEST_F(RenderFrameTest, TransparentObjectsDrawAfterOpaqueOnesFromBackToFront) {
  auto* nearGlass = Box(Vec3(0, 0, 2), Color(1, 0, 0, 0.5f), true);
  auto* farGlass = Box(Vec3(0, 0, 20), Color(0, 0, 1, 0.5f), true);
  Box(Vec3(2, 0, 5));
  auto* invisible = Box(Vec3(-2, 0, 5), Color(0, 1, 0, 0.0f), true);
  scene.RunFrame(0.016f);
  const auto& b = Pass().batches;
  // Instances of one batch draw in order, so the two panes may share a batch as long as far comes first.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_FALSE(b[0].transparent);
  EXPECT_TRUE(b[1].transparent);
  EXPECT_FALSE(b[1].depthWrite);
  ASSERT_EQ(b[1].instanceCount, 2u) << "a fully transparent object is skipped";
  const auto& inst = rs->LastFrame().instances;
  EXPECT_EQ(inst[b[1].firstInstance].color, farGlass->GetMaterial().color);
  EXPECT_EQ(inst[b[1].firstInstance + 1].color, nearGlass->GetMaterial().color);
  (void)invisible;
}

TEST_F(RenderFrameTest, DisabledAndInactiveRenderersAndMaskedLayersAreNotDrawn) {
  Box(Vec3(0, 0, 0))->SetEnabled(false);
  Box(Vec3(1, 0, 0))->GetNode()->SetActive(false);
  auto* layered = Box(Vec3(-1, 0, 0));
  layered->GetNode()->SetLayer(5);
  camera->cullingMask = ~(1u << 5);
  scene.RunFrame(0.016f);
  EXPECT_TRUE(Pass().batches.empty());
}

TEST_F(RenderFrameTest, CamerasDrawInDepthOrderAndBlobShadowsFollowTheGroundProbe) {
  Node* second = scene.CreateNode("ui cam");
  auto* top = second->AddComponent<Camera>();
  top->depth = 5;
  top->clearFlags = CameraClear::DepthOnly;
  camera->depth = 1;
  Node* runner = scene.CreateNode("runner");
  runner->GetTransform().SetPosition(Vec3(0, 3, 0));
  runner->AddComponent<BlobShadow>();
  rs->SetGroundProbe([](const Vec3&) { return std::optional<float>(0.5f); });
  scene.RunFrame(0.016f);
  ASSERT_EQ(rs->LastFrame().passes.size(), 2u);
  EXPECT_EQ(rs->LastFrame().passes[1].clear, CameraClear::DepthOnly);
  const CameraPass& p = rs->LastFrame().passes[0];
  ASSERT_EQ(p.batches.size(), 1u);
  const Mat4& m = rs->LastFrame().instances[p.batches[0].firstInstance].model;
  EXPECT_NEAR(m[3].y, 0.53f, 1e-4f) << "the disc lies on the probed ground, just above it";
  EXPECT_TRUE(p.batches[0].transparent);
}

TEST(CameraMath, LeftHandedViewPutsWorldRightOnScreenRightAndRoundTrips) {
  Scene scene;
  Node* n = scene.CreateNode("cam");
  auto* cam = n->AddComponent<Camera>();
  n->GetTransform().SetPosition(Vec3(0, 0, -10));
  const Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 0), 800, 600);
  EXPECT_NEAR(centre.x, 400, 1e-3);
  EXPECT_NEAR(centre.y, 300, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  EXPECT_GT(cam->WorldToScreenPoint(Vec3(1, 0, 0), 800, 600).x, 400);  // +x is to the right
  EXPECT_GT(cam->WorldToScreenPoint(Vec3(0, 1, 0), 800, 600).y, 300);  // +y is up (bottom-left origin)
  const Ray ray = cam->ScreenPointToRay(Vec2(600, 150), 800, 600);
  const Vec3 hit = ray.GetPoint((10.0f - ray.origin.z + -10.0f + 10.0f) / ray.direction.z);
  const Vec3 back = cam->WorldToScreenPoint(hit, 800, 600);
  EXPECT_NEAR(back.x, 600, 0.05);
  EXPECT_NEAR(back.y, 150, 0.05);
  // Orthographic: orthographicSize is half the view height in metres.
  cam->orthographic = true;
  cam->orthographicSize = 5;
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 5, 0), 800, 600).y, 600, 1e-3);
  // A camera turned 90 degrees to the right looks along +x.
  n->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  cam->orthographic = false;
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(10, 0, -10), 800, 600).x, 400, 1e-3);
}

TEST(MaterialProps, SpeedScrollsTheTextureOffsetWithTimeAndAlphaIsTheColoursAlpha) {
  Material m;
  m.textureOffset = Vec2(0.25f, 0);
  EXPECT_EQ(m.AnimatedOffset(3.0), Vec2(0.25f, 0));
  m.SetFloat("_Speed", 0.5f);
  EXPECT_NEAR(m.AnimatedOffset(1.0).y, 0.5f, 1e-6);
  EXPECT_NEAR(m.AnimatedOffset(3.0).y, 0.5f, 1e-6) << "wrapped to one repeat";
  EXPECT_FLOAT_EQ(m.GetFloat("_Other", 7.0f), 7.0f);
  m.SetAlpha(0.3f);
  EXPECT_FLOAT_EQ(m.color.a, 0.3f);
}

// A visitor that writes a few fields, as the template loader does.
struct Writer : FieldVisitor {
  std::string mesh = "sphere";
  void Visit(std::string_view n, bool& v) override {
    if (n == "Transparent") v = true;
  }
  void Visit(std::string_view, int&) override {}
  void Visit(std::string_view n, float& v) override {
    if (n == "Speed") v = 2.0f;
  }
  void Visit(std::string_view n, std::string& v) override {
    if (n == "Mesh") v = mesh;
    if (n == "Texture") v = "Texture/Skins/1000/1000001001";
  }
  void Visit(std::string_view, Vec2&) override {}
  void Visit(std::string_view, Vec3&) override {}
  void Visit(std::string_view n, Vec4& v) override {
    if (n == "Color") v = Color(1, 0, 0, 0.5f);
  }
  void Visit(std::string_view, std::vector<int>&) override {}
  void Visit(std::string_view, std::vector<float>&) override {}
  void Visit(std::string_view, std::vector<std::string>&) override {}
  void Visit(std::string_view, std::vector<Vec3>&) override {}
  void VisitRef(std::string_view, RefSlot&) override {}
};

TEST(RenderComponents, AreRegisteredAndTemplateFieldsReachMeshAndMaterial) {
  RegisterRenderComponents();
  RegisterRenderComponents();  // twice is fine
  for (const char* name :
       {"Camera", "Light", "Skybox", "MeshRenderer", "BlobShadow", "ParticleBurst", "RunnerModel"})
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
  MeshRenderer r;
  Writer w;
  r.VisitFields(w);
  EXPECT_EQ(r.GetMesh(), MeshBuilder::Shared("sphere"));
  EXPECT_TRUE(r.GetMaterial().transparent);
  EXPECT_FLOAT_EQ(r.GetMaterial().GetFloat("_Speed"), 2.0f);
  EXPECT_EQ(r.GetMaterial().mainTexture, "Texture/Skins/1000/1000001001");
  EXPECT_FLOAT_EQ(r.GetAlpha(), 0.5f);
  w.mesh = "donut";
  EXPECT_THROW(r.VisitFields(w), std::invalid_argument);
}

// Renderers start on a material shared by all made alike (no allocation per woken pooled object): a write
// through any accessor must land in the writer's own copy, never in what the others read.
TEST(RenderComponents, RenderersMadeAlikeLookAlikeAndEachOwnsWhatItChanges) {
  const auto look = [](const MeshRenderer& r) -> const Material& { return r.GetMaterial(); };
  Writer w;
  MeshRenderer a, b, plain;
  a.VisitFields(w);
  b.VisitFields(w);
  EXPECT_TRUE(look(a) == look(b));
  EXPECT_EQ(look(plain).color, Color(1, 1, 1, 1));

  a.GetMaterial().color = Color(0, 1, 0, 1);
  b.SetAlpha(0.25f);
  EXPECT_EQ(look(a).color, Color(0, 1, 0, 1));
  EXPECT_EQ(look(b).color, Color(1, 0, 0, 0.25f));
  MeshRenderer later;
  later.VisitFields(w);
  EXPECT_EQ(look(later).color, Color(1, 0, 0, 0.5f)) << "the template's look is untouched by the writes";
  EXPECT_EQ(look(MeshRenderer()).color, Color(1, 1, 1, 1));
  a.VisitFields(w);
  EXPECT_EQ(look(a).color, Color(1, 0, 0, 0.5f)) << "fields read again land in the renderer's own material";

  // Handing a renderer's material to another shares it, as it always did.
  MeshRenderer owner, borrower;
  borrower.SetSharedMaterial(owner.SharedMaterial());
  borrower.GetMaterial().emission = 0.7f;
  EXPECT_FLOAT_EQ(look(owner).emission, 0.7f);
  EXPECT_FLOAT_EQ(look(MeshRenderer()).emission, 0.0f);
}

}  // namespace
}  // namespace engine
