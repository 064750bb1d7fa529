// Frames of the obstacle kit: every template of Prefab/Obstacles set out on a floor, with a few runner
// bodies among them, moving and pushing.
//   BM_ObstacleKitFrameHeadless   one frame at 60 fps with the headless renderer
//   BM_ObstacleKitFrameGl         the same drawn by OpenGL off-screen at 1280 x 720 (needs a display: run
//                                 under xvfb-run -a -s "-screen 0 1280x720x24"); with QV_SCREENSHOT_DIR set
//                                 it first writes obstacles-<page>.png, nine templates per picture.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BenchGlWindow.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Skybox.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"
#include "game/core/GameCoreComponents.h"
#include "game/obstacles/RegisterObstacleComponents.h"

namespace {

using engine::Node;
using engine::Vec3;

constexpr float kSpacing = 16.0f;

// Runs once per process, although both benchmarks and each repetition call it. The random seed is
// therefore not reset between repetitions; each continues the same sequence.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetLevel(engine::LogLevel::Warn);
  // Unset or empty, the variable falls back to "assets", relative to the working directory. The
  // root must be set before the layer file's path is built from it.
  const char* assets = std::getenv("QV_ASSETS");
  engine::ResourceStore::Instance().SetRoot(assets && *assets ? assets : "assets");
  engine::Layers::Load(
      (engine::ResourceStore::Instance().Root() / "Settings" / "TagsAndLayers.json").string());
  engine::Random::Seed(1);
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  RegisterGameCoreComponents();
  RegisterObstacleComponents();
}

// Goes through a set because directory_iterator gives no fixed order; sorted names keep each
// template on the same slot, and in the same picture, from run to run.
std::vector<std::string> TemplateNames() {
  std::set<std::string> names;
  for (const auto& e :
       std::filesystem::directory_iterator(engine::ResourceStore::Instance().Root() / "Prefab" / "Obstacles"))
    if (e.path().extension() == ".json") names.insert(e.path().stem().string());
  return {names.begin(), names.end()};
}

// Nine slots to a page, three by three, with pages 64 apart along x. Slot 13 is page 1, k = 4: x =
// 64 + 16 = 80, z = -16. A page's slots span 32, which leaves 32 between the last column of one
// page and the first of the next.
Vec3 Slot(size_t i) {
  const size_t page = i / 9, k = i % 9;
  return Vec3(static_cast<float>(page) * 4 * kSpacing + static_cast<float>(k % 3) * kSpacing, 0,
              -static_cast<float>(k / 3) * kSpacing);
}

/// Every obstacle template on its own pad, a runner body beside each; returns the number of pages.
size_t BuildKit(engine::Scene& scene) {
  Node* sun = scene.CreateNode("Directional Light");
  sun->AddComponent<engine::Light>();
  sun->GetTransform().SetEulerAngles(Vec3(50, -30, 0));
  Node* cam = scene.CreateNode("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>()->fieldOfView = 55;
  cam->AddComponent<engine::Skybox>();
  const std::vector<std::string> names = TemplateNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const Vec3 at = Slot(i);
    Node* pad = scene.CreateNode("pad" + std::to_string(i));
    pad->SetLayer(engine::Layers::Require("Floor"));
    // Centred at -3.5 with a height scale of 1, the pad has its top at -3 for a unit box, which is
    // where the template's holder is placed. The runner starts at y = 2 and drops onto the kit.
    pad->GetTransform().SetPosition(at + Vec3(0, -3.5f, 0));
    pad->GetTransform().SetLocalScale(Vec3(kSpacing - 1.5f, 1, kSpacing - 1.5f));
    pad->AddComponent<engine::BoxCollider>();
    auto* look = pad->AddComponent<engine::MeshRenderer>();
    look->SetMesh(engine::MeshBuilder::Shared("roundedbox"));
    look->GetMaterial().color =
        (i % 2) ? engine::Color(0.56f, 0.80f, 0.45f, 1) : engine::Color(0.48f, 0.74f, 0.40f, 1);
    Node* holder = scene.CreateNode(names[i]);
    holder->GetTransform().SetPosition(at + Vec3(0, -3, 0));
    engine::Templates::Instantiate("Prefab/Obstacles/" + names[i], holder);
    Node* runner = scene.CreateNode("0");
    runner->SetTag("Ai");
    runner->GetTransform().SetPosition(at + Vec3(-3, 2, 3));
    auto* capsule = runner->AddComponent<engine::CapsuleCollider>();
    // Half the height, 0.85, as the centre puts the capsule's bottom at the node's origin, its
    // feet.
    capsule->SetRadius(0.45f), capsule->SetHeight(1.7f), capsule->SetCenter(Vec3(0, 0.85f, 0));
    // Without frozen rotation a pushed capsule would tip over and roll.
    runner->AddComponent<engine::RigidBody>()->SetConstraints(engine::kFreezeRotation);
    auto* bean = runner->AddComponent<engine::MeshRenderer>();
    bean->SetMesh(engine::MeshBuilder::Shared("bean"));
    bean->GetMaterial().color = engine::Color(0.45f, 0.85f, 0.35f, 1);
  }
  // 1.5 s of game time for the dropped bodies to land before anything is timed or pictured.
  for (int f = 0; f < 90; ++f) scene.RunFrame(1.0f / 60);
  // Rounds up: 9 templates make one page, 10 make two, none make zero.
  return (names.size() + 8) / 9;
}

void AimAtPage(engine::Scene& scene, size_t page) {
  // Slot 4 of a page is its middle, so the aim holds even for a last page that is only partly
  // filled. Page 0 gives the centre (16, -1, -16) and the camera (16, 14, 18).
  const Vec3 centre = Slot(page * 9 + 4) + Vec3(0, -1, 0);
  Node* cam = scene.FindNode("Main Camera");
  cam->GetTransform().SetPosition(centre + Vec3(0, 15, 34));
  // Comes after SetPosition, because the direction is worked out from where the camera stands.
  cam->GetTransform().LookAt(centre);
}

void BM_ObstacleKitFrameHeadless(benchmark::State& state) {
  Prepare();
  engine::Scene scene;
  // Added before BuildKit, which already runs frames.
  scene.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Null));
  BuildKit(scene);
  AimAtPage(scene, 0);
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  state.counters["bodies"] = static_cast<double>(scene.GetSystem<engine::PhysicsWorld>()->Bodies().size());
}
BENCHMARK(BM_ObstacleKitFrameHeadless)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ObstacleKitFrameGl(benchmark::State& state) {
  Prepare();
  // Static, so that repeated calls share one window and context, and so that the context outlives
  // the local `scene` that draws with it.
  static BenchGlWindow window;
  if (!window.ok) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  engine::Scene scene;
  auto& rs = scene.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Gl));
  rs.SetOffscreen(1280, 720);
  const size_t pages = BuildKit(scene);
  const char* dir = std::getenv("QV_SCREENSHOT_DIR");
  if (dir && *dir) {
    for (size_t p = 0; p < pages; ++p) {
      AimAtPage(scene, p);
      // A frame has to be drawn after the camera moves, or the picture would show the previous
      // view. These frames also advance the simulation, so the timed part starts slightly later
      // when pictures are taken.
      scene.RunFrame(1.0f / 60);
      rs.Screenshot(std::string(dir) + "/obstacles-" + std::to_string(p) + ".png");
    }
  }
  // Back to the first page, the view the headless benchmark uses as well.
  AimAtPage(scene, 0);
  for (auto _ : state) {
    scene.RunFrame(1.0f / 60);
    // Waits until the GL commands are complete; without it the time would cover little more than
    // submitting them.
    glFinish();
  }
}
BENCHMARK(BM_ObstacleKitFrameGl)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
