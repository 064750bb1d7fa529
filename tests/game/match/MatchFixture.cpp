/*
 * Builds a small repeatable round for the match tests and records what it posts on the message
 * bus. The constructor registers the component types, resets the process-wide state, fills the
 * scratch folder, and only then assembles the nodes and runs one frame. Tests advance the round
 * through Frames and read the recorded list through Names and Count. The destructor restores the
 * asset root and drops the clock and the save, while the game's models are reset by the next
 * constructor.
 */
#include "MatchFixture.h"

#include <fstream>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/GameHooks.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/GameWindowUi.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"

namespace match_test {

namespace fs = std::filesystem;

MatchFixture::MatchFixture() {
  engine::RegisterUiComponents();
  engine::RegisterPhysicsComponents();
  RegisterGameCoreComponents();
  RegisterMatchComponents();
  engine::Time::Reset();
  engine::Time::SetTimeScale(1.0f);
  engine::Random::Seed(7);
  engine::Clock::SetSource(clock);
  engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
  GameLocalSave::SetLanguage("GameLanguageKey",
                             0);  // texts in simplified Chinese, whatever the machine's locale
  MsgManager::Ins().ClearAll();
  GameModel::Ins().ResetForTests();
  GameMineModel::Ins().ResetForTests();
  GameAiModel::Ins().ClearData();
  GameHooks::Ins().Reset();

  // The real window templates and texts, beside fixture levels and runners.
  engine::ResourceStore& store = engine::ResourceStore::Instance();
  // Read before SetRoot below: it is the source of the copied templates and what the destructor
  // puts back.
  previousRoot_ = store.Root();
  const fs::path real = previousRoot_;
  assets = fs::temp_directory_path() /
           ("qv_match_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Clears what an aborted run left behind, since copy_file fails when its target already exists.
  fs::remove_all(assets);
  for (const char* f : {"Prefab/Ui/LoadingWindow.json", "Prefab/Ui/GameWindowUi.json",
                        "Prefab/Ui/Hud/Sliced.json", "Prefab/Ui/Hud/LoadingPlayer.json",
                        "Configs/language.txt", "Configs/RoleName.txt", "Settings/TagsAndLayers.json"}) {
    fs::create_directories((assets / f).parent_path());
    fs::copy_file(real / f, assets / f);
  }
  // Both runner fixtures ignore gravity, so they stay at the height a test puts them. Apart from
  // the name, only the tag tells player and rival apart.
  WriteAsset("Prefab/Roles/Role.json", R"({"name": "Role", "tag": "Main", "components": [
      {"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "useGravity": false}]})");
  WriteAsset("Prefab/Roles/Ai.json", R"({"name": "Ai", "tag": "Ai", "components": [
      {"type": "SphereCollider", "radius": 0.5}, {"type": "RigidBody", "useGravity": false}]})");
  store.SetRoot(assets);
  store.ClearCache();

  // The start scene's parts the round needs: root with GameRoot, level root, runners, camera, window root.
  root = scene.CreateNode("Main");
  // Switched off while it is built, so that GameRoot has all its node fields before the root
  // becomes active.
  root->SetActive(false);
  engine::Node* world = root->CreateChild("world");
  engine::Node* roles = root->CreateChild("roles");
  camera = root->CreateChild("Main Camera");
  camera->AddComponent<engine::Camera>();
  camera->GetTransform().SetPosition(engine::Vec3(-28.64f, 12.78f, 99.99f));
  camera->GetTransform().SetRotation(engine::EulerToQuat(engine::Vec3(18.22f, 180.0f, 0.0f)));
  engine::Node* podium = root->CreateChild("WinShow");
  for (const char* place : {"1", "2", "3"}) podium->CreateChild(place);
  uiRoot = root->CreateChild("UiRoot");
  uiRoot->AddComponent<engine::RectTransform>();
  uiRoot->AddComponent<engine::Canvas>();
  gameRoot = root->AddComponent<GameRoot>();
  gameRoot->GameScene = world;
  gameRoot->UiRoot = uiRoot;
  gameRoot->WinShowObj = podium;
  gameRoot->RoleContainer = roles;
  gameRoot->MainCamera = camera;
  root->SetActive(true);

  // One listener per known message, told apart by its index under a common key. They are added
  // before the first frame, so posted can already hold messages when the test body starts.
  for (size_t i = 0; i < MSG::All.size(); ++i) {
    const std::string name(MSG::All[i]);
    MsgManager::Ins().AddMsgListen(
        name, CallBack(&recorderKey_, static_cast<int>(i), [this, name](const MsgArgs& a) {
          Posted p{name, {}, engine::Time::TimeSinceStart()};
          // Other argument types are dropped, so positions in ints can differ from those in the
          // message: a text followed by 5 is recorded as {5}.
          for (const MsgValue& v : a)
            if (v.IsInt()) p.ints.push_back(v.AsInt());
          posted.push_back(std::move(p));
        }));
  }
  Frames(1);  // GameRoot's first frame: window root published, handlers registered
}

// The bus is emptied first because the recorders hold this fixture's pointer. The scene is a
// member, so it is destroyed only after this body has run.
MatchFixture::~MatchFixture() {
  MsgManager::Ins().ClearAll();
  engine::ResourceStore::Instance().SetRoot(previousRoot_);
  engine::ResourceStore::Instance().ClearCache();
  engine::Clock::SetSource(nullptr);
  engine::KeyValueStore::SetDefault(nullptr);
  std::error_code ec;
  // The error_code form keeps a failed delete from throwing out of the destructor.
  fs::remove_all(assets, ec);
}

// The clock moves before the frame, so code in the frame already sees its end time. With the
// default step, Frames(20) is one second.
void MatchFixture::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    clock->AdvanceSeconds(dt);
    scene.RunFrame(dt);
  }
}

std::vector<std::string> MatchFixture::Names(const std::vector<std::string>& without) const {
  std::vector<std::string> out;
  for (const Posted& p : posted)
    if (std::find(without.begin(), without.end(), p.name) == without.end()) out.push_back(p.name);
  return out;
}

int MatchFixture::Count(const std::string& name) const {
  return static_cast<int>(
      std::count_if(posted.begin(), posted.end(), [&](const Posted& p) { return p.name == name; }));
}

// The temporary stream closes at the end of its statement, so the text is written out before the
// cache is cleared. Clearing on each write lets a test replace a file it has already loaded.
void MatchFixture::WriteAsset(const std::string& relative, const std::string& text) const {
  const fs::path file = assets / relative;
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
  engine::ResourceStore::Instance().ClearCache();
}

// The front row is at z 60 and the goal at z -140, hence 200 m. The trigger is 2 m deep, so its
// near face is at z -139.
void MatchFixture::WriteRaceLevel(int id) const {
  WriteAsset("Maps/" + std::to_string(id) + ".json", R"({"name": "Level", "children": [
    {"name": "cAndR", "children": [
      {"name": "0", "transform": {"position": [-28, 278.47, 60]}},
      {"name": "1", "transform": {"position": [-28, 278.47, 64]}},
      {"name": "2", "transform": {"position": [-28, 278.47, 68]}},
      {"name": "3", "transform": {"position": [-28, 278.47, 72]}}]},
    {"name": "win", "transform": {"position": [-28, 1, -140]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 4, 2]}, {"type": "GameWinItem"}]}]})");
}

}  // namespace match_test
