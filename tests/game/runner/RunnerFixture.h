#pragma once
// A scene for the runner tests: an empty save store in memory, a manual clock, a seeded random stream, the
// match and profile models at their defaults with base role properties (speed 8, jump 5, knock-down 2 s for
// every family), every component type registered, and helpers to build floors and a start-row level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/resources/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/RegisterRunnerComponents.h"

namespace runnertest {

using engine::Node;
using engine::Vec3;

/// Counts the posts of some messages and keeps their first integer argument.
class MsgProbe {
 public:
  explicit MsgProbe(std::vector<std::string_view> names) : names_(std::move(names)) {
    for (size_t i = 0; i < names_.size(); ++i) {
      const std::string name(names_[i]);
      MsgManager::Ins().AddMsgListen(names_[i],
                                     CallBack(this, static_cast<int>(i), [this, name](const MsgArgs& a) {
                                       log.push_back(name);
                                       ints.push_back(a.empty() || !a[0].IsInt() ? -999 : a[0].AsInt());
                                     }));
    }
  }
  ~MsgProbe() {
    for (size_t i = 0; i < names_.size(); ++i)
      MsgManager::Ins().RemoveMsgListen(names_[i], CallBack(this, static_cast<int>(i), nullptr));
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& l : log) n += l == name;
    return n;
  }
  std::vector<std::string> log;
  std::vector<int> ints;

 private:
  std::vector<std::string_view> names_;
};

class RunnerFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    clock_ = std::make_shared<engine::ManualClock>(
        engine::DateTime::FromLocal(2026, 6, 15, 12, 0, 0, 0).unixMillis, 0);
    engine::Clock::SetSource(clock_);
    engine::Random::Seed(1);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    engine::Time::SetTimeScale(1);
    GameMineModel& mine = GameMineModel::Ins();
    for (int family = 1; family <= 8; ++family) {
      RolePropConfig c;
      c.Id = std::to_string(family);
      c.Speed = 8;
      c.Jump = 5;
      c.Mass = 1;
      c.ControlTime = 2;
      mine.RoleDefaultProp[c.Id] = c;
    }
    GameAiModel::Ins().ClearData();
    engine::RegisterPhysicsComponents();
    engine::RegisterAnimationComponents();
    engine::RegisterRenderComponents();
    RegisterGameCoreComponents();
    RegisterMatchComponents();
    RegisterRunnerComponents();
    scene_ = std::make_unique<engine::Scene>();
  }

  void TearDown() override {
    scene_.reset();
    GameRoot::CameraObj.Reset();
    GameRoleContorll::HoldStick(std::nullopt);
    GameRoleContorll::SetAutoplay(false);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    engine::Time::SetTimeScale(1);
    engine::Clock::SetSource(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
  }

  engine::Scene& S() { return *scene_; }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame();
      scene_->RunFrame(dt);
      clock_->AdvanceSeconds(dt);
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  /// A static box on the layer `layer` whose top face is at `top`.
  Node* Box(const std::string& name, Vec3 centre, Vec3 size, const char* layer = "Floor",
            Node* parent = nullptr) {
    Node* n = S().CreateNode(name, parent);
    n->SetLayer(engine::Layers::Require(layer));
    n->GetTransform().SetPosition(centre);
    n->AddComponent<engine::BoxCollider>()->SetSize(size);
    return n;
  }
  Node* Floor(float top = 0, Vec3 size = Vec3(200, 1, 400), Vec3 at = Vec3(0)) {
    return Box("Floor", Vec3(at.x, top - size.y / 2, at.z), size);
  }
  Node* Trigger(const std::string& name, Vec3 centre, Vec3 size, const char* layer = "Ignore Raycast") {
    Node* n = Box(name, centre, size, layer);
    n->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    return n;
  }

  /// A level node with the four start rows, the start line at y = `top` and row 0 at z = 0.
  Node* StartRows(float top = 0) {
    Node* level = S().CreateNode("level");
    Node* rows = level->CreateChild("cAndR");
    rows->GetTransform().SetPosition(Vec3(0, 278.47f + top, 0));
    for (int i = 0; i < 4; ++i)
      rows->CreateChild(std::to_string(i))->GetTransform().SetLocalPosition(Vec3(0, 0, 3.0f * i));
    return level;
  }

  /// The player's runner from its template, with its controller, placed on start slot `slot`.
  GameRoleContorll* Player(int slot = 0, Node* container = nullptr) {
    if (!container) container = S().CreateNode("Roles");
    Node* role = engine::Templates::Instantiate("Prefab/Roles/Role", container);
    auto* c = role->AddComponent<GameRoleContorll>();
    GameMineModel::Ins().RolePosIndex = slot;
    MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
    return c;
  }

  /// The round starts: the runner becomes dynamic and the player may steer.
  void Go() { MsgManager::Ins().ExecuteMsg(MSG::OnRoleCanBehaviour); }

  std::unique_ptr<engine::Scene> scene_;
  std::shared_ptr<engine::ManualClock> clock_;
};

}  // namespace runnertest
