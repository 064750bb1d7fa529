// The race AI's cost on level 1 with 23 computer runners running the course (the player's runner standing).
//   BM_AllThinkOneFrame     one frame's worth of AI work when all 23 runners think in the same frame: the
//   think
//                           step's probes plus the behaviour, the block probes and the ground probe of each
//                           (the worst frame; runners think every 0.1-0.5 s, so a typical frame has a fifth
//                           of them thinking). Aim: well under 0.3 ms.
//   BM_RaceFrame            a whole headless frame at 60 fps mid-race (physics step, every behaviour, the
//                           AI's own think cadence), for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ai/GameAiFool.h"
#include "game/ai/RaceAiBrain.h"
#include "game/ai/RegisterAiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleContorll.h"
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
  engine::RegisterPhysicsComponents();
  engine::RegisterAnimationComponents();
  engine::RegisterRenderComponents();
  RegisterGameCoreComponents();
  RegisterMatchComponents();
  RegisterRunnerComponents();
  RegisterAiComponents();
  GameMineModel::Ins().InitData();
}

/// Level 1 with the player's runner and 23 computer runners, 8 s into the race (spread over the course).
struct Race {
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
  std::vector<GameAiFool*> runners;

  Race() {
    Prepare();
    engine::Random::Seed(5);
    GameModel& model = GameModel::Ins();
    model.ResetForTests();
    model.LevelCurrent = 20;  // 24 runners
    model.SetAiCountAndRandom();
    model.LevelCurrent = 1;
    GameMineModel::Ins().RolePosIndex = 3;
    engine::Templates::Instantiate("Maps/1", scene->CreateNode("world"));
    Node* roles = scene->CreateNode("Roles");
    engine::Templates::Instantiate("Prefab/Roles/Role", roles)->AddComponent<GameRoleContorll>();
    for (int n = 0; n < model.MaxAiLoadCount - 1; ++n) {
      Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", roles);
      ai->SetName(std::to_string(n));
      auto* c = ai->AddComponent<GameAiFool>();
      c->Id = n;
      model.AllAiTrans.emplace_back(ai);
      runners.push_back(c);
    }
    MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
    scene->RunFrame(1.0f / 60);
    MsgManager::Ins().ExecuteMsg(MSG::OnRoleCanBehaviour);
    for (int f = 0; f < 60 * 8; ++f) scene->RunFrame(1.0f / 60);
  }
  ~Race() {
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    scene.reset();
  }
};

void BM_AllThinkOneFrame(benchmark::State& state) {
  Race race;
  engine::PhysicsWorld& world = *race.scene->GetSystem<engine::PhysicsWorld>();
  const Node* goal = race.scene->FindNode("win");
  std::vector<RaceAiView> views;
  for (GameAiFool* ai : race.runners)
    views.push_back(RaceAiView{ai->GetNode(), ai->Centre(), ai->Speed, ai->AddSpeed()});
  for (auto _ : state) {
    for (size_t i = 0; i < race.runners.size(); ++i) {
      GameAiFool& ai = *race.runners[i];
      ai.Brain._changeTime2 = 0;  // think now
      benchmark::DoNotOptimize(ai.Brain.Tick(&world, views[i], goal, 1.0f / 60, RaceAiBrain::Steer{}));
      benchmark::DoNotOptimize(ai.IsGrounded());
    }
  }
  state.counters["runners"] = static_cast<double>(race.runners.size());
}
BENCHMARK(BM_AllThinkOneFrame)->Unit(benchmark::kMicrosecond);

void BM_RaceFrame(benchmark::State& state) {
  Race race;
  int frames = 0;
  for (auto _ : state) {
    race.scene->RunFrame(1.0f / 60);
    // Keep the race running: after a minute start it again from the slots.
    if (++frames % (60 * 60) == 0) {
      state.PauseTiming();
      MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
