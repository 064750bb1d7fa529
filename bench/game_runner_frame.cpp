// One frame of a full race round on level 1: 24 runners (the player on autopilot, 23 computer runners on
// their start slots), the level's physics, the runners' animators and rigs, the follow camera, drawn by the
// headless renderer (culling and batching run, nothing reaches a GPU).
//   BM_RoundFrameHeadless   one frame at 60 fps, mid-course (aim: under 0.3 ms median)
//   BM_RoundFrameGl         the same drawn by OpenGL off-screen at 1280 x 720 (needs a display: run under
//                           xvfb-run -a -s "-screen 0 1280x720x24"); with QV_SCREENSHOT_DIR set it first
//                           writes level1-start.png (runners on their slots) and level1-course.png
//                           (mid-course) into that folder.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "BenchGlWindow.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Skybox.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/ai/RegisterAiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameCameraFollow.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/runner/RegisterRunnerComponents.h"

namespace {

using engine::Node;
using engine::Vec3;

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetLevel(engine::LogLevel::Warn);
  const char* assets = std::getenv("QV_ASSETS");
  engine::ResourceStore::Instance().SetRoot(assets && *assets ? assets : "assets");
  engine::Layers::Load(
      (engine::ResourceStore::Instance().Root() / "Settings" / "TagsAndLayers.json").string());
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
  engine::Clock::SetSource(std::make_shared<engine::ManualClock>());
  engine::Random::Seed(1);
  engine::RegisterPhysicsComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterRenderComponents();
  RegisterGameCoreComponents();
  RegisterMatchComponents();
  RegisterRunnerComponents();
  RegisterAiComponents();
  GameMineModel::Ins().InitData();
}

/// Level 1 with 24 runners on their slots, the camera behind the player, the round not yet started.
void BuildRound(engine::Scene& scene) {
  engine::Input::SetScreenSize(1280, 720);
  GameModel& model = GameModel::Ins();
  model.LevelCurrent = 1;
  model.SetAiCountAndRandom();
  Node* sun = scene.CreateNode("Directional Light");
  sun->AddComponent<engine::Light>();
  sun->GetTransform().SetEulerAngles(Vec3(50, -30, 0));
  Node* cam = scene.CreateNode("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>()->fieldOfView = 60;
  cam->AddComponent<engine::Skybox>();
  Node* level = engine::Templates::Instantiate("Maps/1", scene.CreateNode("world"));
  Node* roles = scene.CreateNode("Roles");
  Node* player = engine::Templates::Instantiate("Prefab/Roles/Role", roles);
  player->AddComponent<GameRoleContorll>();
  const int playerSlot = 14;
  GameMineModel::Ins().RolePosIndex = playerSlot;
  for (int s = 0, n = 0; s < 24; ++s) {
    if (s == playerSlot) continue;
    Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", roles);
    ai->SetName(std::to_string(n));
    const RandomSkinData& look = model.AiRandomSkin[n++];
    ai->Find("model")->GetComponent<GameRoleShowCamera>()->ShowRole(look.RoleId, look.SkinId, look.ColorId);
    ai->SetParent(level->Find("cAndR/" + std::to_string(s / 6)), false);
    ai->GetTransform().SetLocalPosition(Vec3((s % 6) * 5.0f - 12.0f, -278.47f, 0));
  }
  MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
  cam->AddComponent<GameCameraFollow>()->Target = player;
  scene.RunFrame(1.0f / 60);
  scene.RunFrame(1.0f / 60);
}

void StartRound(engine::Scene& scene) {
  GameRoleContorll::SetAutoplay(true);
  MsgManager::Ins().ExecuteMsg(MSG::OnRoleCanBehaviour);
  for (int i = 0; i < 60 * 8; ++i) scene.RunFrame(1.0f / 60);  // past the conveyor and the first gap
}

void BM_RoundFrameHeadless(benchmark::State& state) {
  Prepare();
  engine::Scene scene;
  scene.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Null));
  BuildRound(scene);
  StartRound(scene);
  for (auto _ : state) scene.RunFrame(1.0f / 60);
  state.counters["bodies"] = static_cast<double>(scene.GetSystem<engine::PhysicsWorld>()->Bodies().size());
  MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
  GameRoleContorll::SetAutoplay(false);
}
BENCHMARK(BM_RoundFrameHeadless)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RoundFrameGl(benchmark::State& state) {
  Prepare();
  static BenchGlWindow window;
  if (!window.ok) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
    return;
  }
  engine::Scene scene;
  auto& rs = scene.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Gl));
  rs.SetOffscreen(1280, 720);
  BuildRound(scene);
  const char* dir = std::getenv("QV_SCREENSHOT_DIR");
  if (dir && *dir) {
    scene.RunFrame(1.0f / 60);
    rs.Screenshot(std::string(dir) + "/level1-start.png");
  }
  StartRound(scene);
  if (dir && *dir) {
    scene.RunFrame(1.0f / 60);
    rs.Screenshot(std::string(dir) + "/level1-course.png");
  }
  for (auto _ : state) {
    scene.RunFrame(1.0f / 60);
    glFinish();
  }
  MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
  GameRoleContorll::SetAutoplay(false);
}
BENCHMARK(BM_RoundFrameGl)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
