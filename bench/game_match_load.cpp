// Level load to the start of the opening camera move: the HUD opens, "OnLoadNewMap" clears the old level,
// instantiates the course, the player's runner and the computer runners, and one frame later
// "OnBeginCameraEffect" is posted (the 3-second fly-in and the countdown that follow are timed by design,
// not by load cost). The course and runner templates are synthetic stand-ins of the shipped ones' size
// (a 260-node course of 217 meshes and 25 colliders; runners with a capsule body and ten role models),
// because this program links the match layer only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/RegisterMatchComponents.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, because std::ofstream creates no directories. The stream is a
// temporary, so the file is flushed and closed before the function returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Writes the course as JSON text: the start rows under "cAndR", the "win" trigger at z = -300, and
// the floor pieces running from the start towards it.
std::string Course() {
  std::ostringstream o;
  o << R"({"name": "Level", "children": [{"name": "cAndR", "children": [)";
  for (int r = 0; r < 4; ++r)
    o << (r ? "," : "") << R"({"name": ")" << r << R"(", "transform": {"position": [-28, 278.47, )"
      << 60 + 4 * r << "]}}";
  o << R"(]}, {"name": "win", "transform": {"position": [-28, 1, -300]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [40, 4, 2]}, {"type": "GameWinItem"}]},
        {"name": "Floor", "layer": "Floor", "children": [)";
  // Seven columns 3 apart, each piece 1.6 further along -z: piece 8 lies at x = -28 + 3 - 9 = -34,
  // z = 50 - 12.8 = 37.2, and the last, 216, at z = -295.6, just short of the win trigger.
  for (int i = 0; i < 217; ++i) {
    o << (i ? "," : "") << R"({"name": "p)" << i << R"(", "transform": {"position": [)"
      << -28 + (i % 7) * 3 - 9 << ", 0, " << 50 - i * 1.6
      << R"(], "scale": [3, 0.5, 1.6]}, "components": [{"type": "MeshRenderer", "Mesh": "box"})";
    // Every ninth piece is solid: 0, 9, ... 216, which gives the 25 colliders.
    if (i % 9 == 0) o << R"(, {"type": "BoxCollider", "size": [1, 1, 1]})";
    o << "]}";
  }
  o << "]}]}";
  return o.str();
}

// Both arguments go into the JSON unescaped, so they must hold no quotes or backslashes.
std::string Runner(const char* name, const char* tag) {
  std::ostringstream o;
  o << R"({"name": ")" << name << R"(", "tag": ")" << tag << R"(", "components": [
      {"type": "RigidBody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.45, "height": 1.7}],
      "children": [{"name": "model", "children": [)";
  const int roles[] = {1000, 1001, 1002, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
  // Only the first model, 1000, starts active, but all ten are in the template and add to what one
  // runner costs to instantiate.
  for (int i = 0; i < 10; ++i)
    o << (i ? "," : "") << R"({"name": ")" << roles[i] << R"(", "active": )" << (i == 0 ? "true" : "false")
      << R"(, "components": [{"type": "RunnerModel", "RoleId": )" << roles[i] << "}]}";
  o << "]}]}";
  return o.str();
}

// Sets up the process-wide state (resource root, clock, key-value store) together with the scene
// for one benchmark call; the destructor puts back the root and clears the clock and the store.
struct Round {
  Round() {
    engine::RegisterUiComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterGameCoreComponents();
    RegisterMatchComponents();
    engine::Clock::SetSource(std::make_shared<engine::ManualClock>());
    engine::Random::Seed(1);
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    // Kept before SetRoot replaces it: the copies below read from here, and the destructor
    // restores it.
    real = engine::ResourceStore::Instance().Root();
    assets = fs::temp_directory_path() / "qv_bench_match_load";
    // Clears what an interrupted run may have left; copy_file without an overwrite option fails on
    // an existing target.
    fs::remove_all(assets);
    for (const char* f : {"Prefab/Ui/GameWindowUi.json", "Prefab/Ui/Hud/Sliced.json", "Configs/language.txt",
                          "Configs/RoleName.txt", "Settings/TagsAndLayers.json"}) {
      fs::create_directories((assets / f).parent_path());
      fs::copy_file(real / f, assets / f);
    }
    // Must agree with LevelCurrent = 25 below, the level that is loaded.
    Write(assets / "Maps/25.json", Course());
    Write(assets / "Prefab/Roles/Role.json", Runner("Role", "Main"));
    Write(assets / "Prefab/Roles/Ai.json", Runner("Ai", "Ai"));
    engine::ResourceStore::Instance().SetRoot(assets);
    engine::Layers::Load((assets / "Settings/TagsAndLayers.json").string());

    engine::Node* root = scene.CreateNode("Main");
    // Inactive while it is wired up, so that GameRoot is switched on with its scene, role
    // container, camera and UI references already set.
    root->SetActive(false);
    auto* gameRoot = root->AddComponent<GameRoot>();
    gameRoot->GameScene = root->CreateChild("world");
    gameRoot->RoleContainer = root->CreateChild("roles");
    engine::Node* camera = root->CreateChild("Main Camera");
    camera->AddComponent<engine::Camera>();
    gameRoot->MainCamera = camera;
    uiRoot = root->CreateChild("UiRoot");
    uiRoot->AddComponent<engine::RectTransform>();
    uiRoot->AddComponent<engine::Canvas>();
    gameRoot->UiRoot = uiRoot;
    root->SetActive(true);
    // One frame with the finished tree, so that start-up work stays out of the first timed load.
    scene.RunFrame(1.0f / 60.0f);
    GameModel::Ins().LevelCurrent = 25;
    // Called after LevelCurrent is set, since the number of runners depends on the level.
    GameModel::Ins().SetAiCountAndRandom();
  }
  ~Round() {
    // The root moves back before the folder is deleted, so the store never points at a removed
    // path.
    engine::ResourceStore::Instance().SetRoot(real);
    fs::remove_all(assets);
    engine::KeyValueStore::SetDefault(nullptr);
    engine::Clock::SetSource(nullptr);
  }
  engine::Scene scene;
  engine::Node* uiRoot = nullptr;
  fs::path assets;
  fs::path real;
};

void BM_LevelLoadToCameraMove(benchmark::State& state) {
  Round round;
  int moves = 0;
  // Only its address matters: it identifies the listener, so it has to outlive the registration.
  const int key = 0;
  MsgManager::Ins().AddMsgListen(MSG::OnBeginCameraEffect,
                                 CallBack(&key, 0, [&moves](const MsgArgs&) { ++moves; }));
  for (auto _ : state) {
    // The count must rise by exactly one per load: from 4, only 5 passes, while 4 (no post) or 6
    // (a double post) is reported as an error.
    const int before = moves;
    Utils::InstantiateObj("Prefab/Ui/GameWindowUi", round.uiRoot);
    MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap);
    round.scene.RunFrame(1.0f / 60.0f);
    if (moves != before + 1) state.SkipWithError("the opening camera move was not asked for");
    state.PauseTiming();
    MsgManager::Ins().ExecuteMsg(MSG::OnMainRoleFail);  // closes the HUD before the next round opens one
    // Lets the closing take effect while the timer is still paused, so the next load is not
    // charged for it.
    round.scene.RunFrame(1.0f / 60.0f);
    state.ResumeTiming();
  }
  state.counters["runners"] = GameModel::Ins().MaxAiLoadCount;
  state.counters["computerRunners"] = static_cast<double>(GameModel::Ins().AllAiTrans.size());
  // The listener captures `moves` by reference, so it must be gone before this function's locals
  // are.
  MsgManager::Ins().ClearAll();
}
BENCHMARK(BM_LevelLoadToCameraMove)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
