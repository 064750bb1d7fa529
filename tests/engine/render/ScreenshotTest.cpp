// Draws a lit scene with a runner through the GL backend into an off-screen buffer and checks the picture
// is a real picture: colours vary, the sky is there and the runner's skin colour is where the runner stands.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "GlTestContext.h"
#include "engine/animation/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RunnerModel.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr int kW = 640, kH = 360;

struct LitScene {
  Scene scene;
  Camera* camera = nullptr;
  Node* runner = nullptr;
  explicit LitScene(Color skin) {
    Node* cam = scene.CreateNode("Main Camera");
    camera = cam->AddComponent<Camera>();
    cam->AddComponent<Skybox>();
    cam->GetTransform().SetPosition(Vec3(0, 2.2f, -5.5f));
    cam->GetTransform().LookAt(Vec3(0, 0.9f, 0));
    Node* sun = scene.CreateNode("Sun");
    sun->AddComponent<Light>();
    sun->GetTransform().SetEulerAngles(Vec3(50, 30, 0));
    Node* floor = scene.CreateNode("Floor");
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->SetMesh(MeshBuilder::Box(Vec3(12, 0.4f, 12)));
    fr->GetMaterial().color = Color(0.95f, 0.9f, 0.75f, 1);
    floor->GetTransform().SetPosition(Vec3(0, -0.2f, 0));
    runner = scene.CreateNode("1000");
    RunnerModel::Build(*runner, 1000);
    // Face the camera; plain skin colour so the test does not depend on texture files.
    runner->GetTransform().SetEulerAngles(Vec3(0, 180, 0));
    auto* mat = runner->Find("body/mat")->GetComponent<MeshRenderer>();
    mat->GetMaterial().mainTexture.clear();
    mat->GetMaterial().color = skin;
  }
};

double ColourVariance(const Bitmap& img) {
  double sum[3] = {}, sq[3] = {};
  const size_t n = static_cast<size_t>(img.Width()) * img.Height();
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      const double v = img.Pixels()[i * 4 + c];
      sum[c] += v;
      sq[c] += v * v;
    }
  double var = 0;
  for (int c = 0; c < 3; ++c) var += sq[c] / n - (sum[c] / n) * (sum[c] / n);
  return var / 3;
}

// Fraction of pixels in a box whose hue is close to `want` (ignores brightness from shading).
double ShareOfColour(const Bitmap& img, Vec2 centre, int half, Color want) {
  const Vec3 w = glm::normalize(Vec3(want));
  int hits = 0, total = 0;
  for (int y = static_cast<int>(centre.y) - half; y <= static_cast<int>(centre.y) + half; ++y)
    for (int x = static_cast<int>(centre.x) - half; x <= static_cast<int>(centre.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
      const uint8_t* p = img.Row(img.Height() - 1 - y) + x * 4;  // centre is in bottom-left pixel space
      const Vec3 c(p[0], p[1], p[2]);
      ++total;
      if (glm::length(c) > 30 && glm::dot(glm::normalize(c), w) > 0.97f) ++hits;
    }
  return total ? static_cast<double>(hits) / total : 0.0;
}

TEST(RenderScreenshot, LitRunnerSceneIsNotBlankAndShowsTheRunnerWhereItStands) {
  std::string why;
  auto ctx = qvtest::GlTestContext::Open(kW, kH, why);
  if (!ctx) GTEST_SKIP() << why;
  const Color skin(0.95f, 0.25f, 0.55f, 1);  // pink, absent from sky and floor
  LitScene s(skin);
  auto& rs = s.scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Gl));
  rs.SetOffscreen(kW, kH);
  s.scene.RunFrame(1.0f / 60);
  std::optional<Bitmap> img = rs.ReadPixels();
  ASSERT_TRUE(img.has_value());
  ASSERT_EQ(img->Width(), kW);
  std::filesystem::create_directories("build/test-output");
  img->WritePng("build/test-output/render_lit_runner.png");

  EXPECT_GT(ColourVariance(*img), 200.0) << "picture is (nearly) flat";
  // Where the runner's belly projects, the skin colour dominates; in an empty corner of sky it does not.
  const Vec3 belly =
      s.camera->WorldToScreenPoint(s.runner->GetTransform().Position() + Vec3(0, 0.7f, 0), kW, kH);
  EXPECT_GT(ShareOfColour(*img, Vec2(belly), 12, skin), 0.5)
      << "runner colour missing at " << belly.x << "," << belly.y;
  EXPECT_LT(ShareOfColour(*img, Vec2(20, kH - 20), 10, skin), 0.01);
  // The sky is drawn at the top: bluish, brighter in blue than in red.
  const uint8_t* top = img->Row(2) + (kW / 2) * 4;
  EXPECT_GT(top[2], top[0] + 40);
  EXPECT_GT(rs.LastStats().drawCalls, 3);
}

TEST(RenderScreenshot, HeadlessBackendHasNoPixelsAndSaysSo) {
  LitScene s(Color(1, 0, 0, 1));
  auto& rs = s.scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Null));
  s.scene.RunFrame(1.0f / 60);
  EXPECT_FALSE(rs.ReadPixels().has_value());
  EXPECT_THROW(rs.Screenshot("build/test-output/never.png"), std::runtime_error);
  // The same frame was still built: the runner's parts and the floor are batched.
  EXPECT_GT(rs.LastFrame().instances.size(), 10u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RenderScreenshot, ShowcaseCourseWithRunnersAndHudDrawsEveryLayer) {
  std::string why;
  auto ctx = qvtest::GlTestContext::Open(1280, 720, why);
  if (!ctx) GTEST_SKIP() << why;
  Scene scene;
  auto& rs = scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Gl));
  rs.SetOffscreen(1280, 720);
  Input::SetScreenSize(1280, 720);
  const RenderShowcase show = RenderShowcase::Build(scene, {8, 160, true});
  for (int i = 0; i < 10; ++i) scene.RunFrame(1.0f / 30);
  std::optional<Bitmap> img = rs.ReadPixels();
  ASSERT_TRUE(img.has_value());
  img->WritePng("build/test-output/render_showcase.png");
  EXPECT_GT(ColourVariance(*img), 500.0);
  // The UI was drawn on top: text glyphs and sprites are separate commands over the 3D passes.
  EXPECT_GE(rs.LastStats().uiCommands, 2);
  EXPECT_GT(rs.LastStats().instances, 160);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RunnerModels, EveryDrawableRoleHasItsPartsAndItsDefaultSkinOnDisk) {
  TextureCache textures("assets");
  Scene scene;
  Node* set = scene.CreateNode("roles");
  RunnerModel::BuildAll(*set);
  ASSERT_EQ(set->ChildCount(), RunnerModel::DrawableRoles().size());
  for (size_t i = 0; i < set->ChildCount(); ++i) {
    Node* model = set->Child(i);
    const int role = std::stoi(model->Name());
    SCOPED_TRACE(model->Name());
    // What the role display needs: a "mat" child with the skin material, and the animator on the model.
    Node* mat = model->FindDeep("mat");
    ASSERT_NE(mat, nullptr);
    ASSERT_NE(mat->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(model->GetComponent<Animator>(), nullptr);
    for (const char* joint : {"body", "armL", "armR", "legL", "legR"})
      EXPECT_NE(model->FindDeep(joint), nullptr) << joint;
    const std::string tex = mat->GetComponent<MeshRenderer>()->GetMaterial().mainTexture;
    EXPECT_EQ(tex, RunnerModel::DefaultTexture(role));
    EXPECT_NE(textures.Get(tex), nullptr) << tex;
    // Limbs share the skin material, so one texture change recolours the whole runner.
    EXPECT_EQ(model->FindDeep("armL")->FindDeep("limb")->GetComponent<MeshRenderer>()->SharedMaterial(),
              mat->GetComponent<MeshRenderer>()->SharedMaterial());
  }
  // Appearance ids with and without a colour part exist for the looks the game draws at random.
  for (const char* id : {"1000/1000003", "1000/1000001002", "1002/1002001003", "8000/8000001"})
    EXPECT_NE(textures.Get(std::string("Texture/Skins/") + id), nullptr) << id;
}

TEST(RenderScreenshot, EveryRoleFamilyLinedUpFacingTheCamera) {
  std::string why;
  auto ctx = qvtest::GlTestContext::Open(1280, 720, why);
  if (!ctx) GTEST_SKIP() << why;
  Scene scene;
  auto& rs = scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Gl));
  rs.SetOffscreen(1280, 720);
  Node* cam = scene.CreateNode("cam");
  auto* camera = cam->AddComponent<Camera>();
  cam->AddComponent<Skybox>();
  cam->GetTransform().SetPosition(Vec3(0, 2.6f, 9.5f));
  cam->GetTransform().LookAt(Vec3(0, 0.9f, 0));
  Node* sun = scene.CreateNode("sun");
  sun->AddComponent<Light>()->intensity = 0.8f;
  sun->GetTransform().SetEulerAngles(Vec3(50, 200, 0));
  Node* floor = scene.CreateNode("floor");
  auto* fr = floor->AddComponent<MeshRenderer>();
  fr->SetMesh(MeshBuilder::RoundedBox(Vec3(20, 0.5f, 6), 0.2f, 2));
  fr->GetMaterial().color = Color(0.55f, 0.8f, 0.98f, 1);
  floor->GetTransform().SetPosition(Vec3(0, -0.25f, 0));
  const auto& roles = RunnerModel::DrawableRoles();
  std::vector<Vec3> feet;
  for (size_t i = 0; i < roles.size(); ++i) {
    Node* r = scene.CreateNode(std::to_string(roles[i]));
    RunnerModel::Build(*r, roles[i]);
    const float x = (static_cast<float>(i) - 4.5f) * 1.45f;
    r->GetTransform().SetPosition(Vec3(-x, 0, 0));
    r->GetComponent<Animator>()->Play(i % 3 == 0 ? "Win" : (i % 3 == 1 ? "Start" : "Locomotion"));
    feet.push_back(Vec3(-x, 0.9f, 0));
  }
  for (int i = 0; i < 20; ++i) scene.RunFrame(1.0f / 30);
  std::optional<Bitmap> img = rs.ReadPixels();
  ASSERT_TRUE(img.has_value());
  img->WritePng("build/test-output/render_roles.png");
  // The gradient sky survives many frames (GL state left by one frame must not hide it in the next).
  const uint8_t* top = img->Row(0) + 20 * 4;
  const uint8_t* low = img->Row(200) + 20 * 4;
  EXPECT_GT(low[0], top[0] + 10) << "sky is flat: the horizon should be lighter than the zenith";
  // Every runner's body is in the picture and is not sky blue or floor blue: something is drawn there.
  for (const Vec3& p : feet) {
    const Vec3 s = camera->WorldToScreenPoint(p, 1280, 720);
    ASSERT_GT(s.x, 0);
    ASSERT_LT(s.x, 1280);
    const uint8_t* px = img->Row(719 - static_cast<int>(s.y)) + static_cast<int>(s.x) * 4;
    const bool skyLike = px[2] > px[0] + 60 && px[2] > 200 && px[1] > 150;
    EXPECT_FALSE(skyLike) << "runner at " << s.x << " looks like background (" << int(px[0]) << ","
                          << int(px[1]) << "," << int(px[2]) << ")";
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RunnerModels, ARunnerModelInATemplateBuildsItsPartsWhenTheTemplateWakes) {
  Scene scene;
  auto& rs = scene.AddSystem(RenderSystem::Create(RenderSystem::Backend::Null));
  rs.SetDrawUi(false);
  Node* cam = scene.CreateNode("cam");
  cam->AddComponent<Camera>();
  cam->GetTransform().SetPosition(Vec3(0, 1, -6));
  scene.BeginAwakeBatch();  // as the template loader does
  Node* role = scene.CreateNode("5000");
  auto* model = role->AddComponent<RunnerModel>();
  model->roleId = 5000;
  EXPECT_EQ(role->Find("body/mat"), nullptr) << "nothing is built before the template wakes";
  scene.EndAwakeBatch();
  ASSERT_NE(role->Find("body/mat"), nullptr);
  ASSERT_NE(role->Find("body/acc/horn"), nullptr) << "family 5 wears its horn";
  scene.RunFrame(1.0f / 60);
  // The new parts are enabled renderers: they reach the frame (bean, eyes, limbs, horn, shadow...).
  EXPECT_GT(rs.LastFrame().instances.size(), 15u);
  role->GetComponent<Animator>()->SetTrigger("Jump");
  scene.RunFrame(1.0f / 60);
  EXPECT_TRUE(role->GetComponent<Animator>()->IsInState("Jump"));
}

}  // namespace
}  // namespace engine
