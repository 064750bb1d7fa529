#pragma once
// A scene for the race-AI tests: an in-memory save, a manual clock, a seeded random stream, the match and
// profile models at their defaults with base role properties (speed 8, jump 5 for every family), every
// component type registered, and helpers for static boxes, triggers, start rows and computer runners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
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
#include "game/ai/GameAiFool.h"
#include "game/ai/RegisterAiComponents.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/RegisterRunnerComponents.h"

namespace aitest {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

/// Counts the posts of some messages and keeps their first integer argument.
class MsgProbe {
 public:
  explicit MsgProbe(std::vector<std::string_view> names) : names_(std::move(names)) {
    for (size_t i = 0; i < names_.size(); ++i) {
      const std::string name(names_[i]);
      MsgManager::Ins().AddMsgListen(names_[i], CallBack(this, static_cast<int>(i), [this, name](const MsgArgs& a) {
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

class AiFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    clock_ = std::make_shared<engine::ManualClock>(engine::DateTime::FromLocal(2026, 6, 15, 12, 0, 0, 0).unixMillis, 0);
    engine::Clock::SetSource(clock_);
    engine::Random::Seed(7);
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    GameModel::Ins().ResetForTests();
    GameMineModel& mine = GameMineModel::Ins();
    mine.ResetForTests();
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
    RegisterAiComponents();
    scene_ = std::make_unique<engine::Scene>();
  }

  void TearDown() override {
    scene_.reset();
    GameRoot::CameraObj.Reset();
    engine::Input::Reset();
    engine::Clock::SetSource(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
    GameModel::Ins().ResetForTests();
    GameMineModel::Ins().ResetForTests();
    GameAiModel::Ins().ClearData();
  }

  engine::Scene& S() { return *scene_; }
  engine::PhysicsWorld& World() { return S().GetOrAddSystem<engine::PhysicsWorld>(); }

  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame();
      scene_->RunFrame(dt);
      clock_->AdvanceSeconds(dt);
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

  /// A static box on the layer `layer`.
  Node* Box(const std::string& name, Vec3 centre, Vec3 size, const char* layer = "Floor", Node* parent = nullptr) {
    Node* n = S().CreateNode(name, parent);
    n->SetLayer(engine::Layers::Require(layer));
    n->GetTransform().SetPosition(centre);
    n->AddComponent<engine::BoxCollider>()->size = size;
    return n;
  }
  /// A floor whose top face is at y = 0, centred on `at`.
  Node* Floor(Vec3 at = Vec3(0), Vec3 size = Vec3(60, 1, 400), const char* layer = "Floor") {
    return Box("Floor", Vec3(at.x, at.y - size.y / 2, at.z), size, layer);
  }
  /// A trigger box (layer "Ignore Raycast") carrying a component of type T.
  template <class T>
  T* Volume(Vec3 centre, Vec3 size, Node* parent = nullptr) {
    Node* n = Box("Volume", centre, size, "Ignore Raycast", parent);
    n->GetComponent<engine::BoxCollider>()->isTrigger = true;
    return n->AddComponent<T>();
  }

  /// A level node with four start rows whose start line is at y = 0, row 0 at z = 0 and rows 3 m apart.
  Node* StartRows() {
    Node* level = S().CreateNode("level");
    Node* rows = level->CreateChild("cAndR");
    rows->GetTransform().SetPosition(Vec3(0, 278.47f, 0));
    for (int i = 0; i < 4; ++i) rows->CreateChild(std::to_string(i))->GetTransform().SetLocalPosition(Vec3(0, 0, 3.0f * i));
    return level;
  }

  /// A computer runner from its template with its controller, at `at` (world), id `id`.
  GameAiFool* Runner(int id = 0, Vec3 at = Vec3(0), Node* container = nullptr) {
    Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", container ? container : &S().Root());
    ai->SetName(std::to_string(id));
    ai->GetTransform().SetPosition(at);
    auto* c = ai->AddComponent<GameAiFool>();
    c->Id = id;
    GameModel::Ins().AllAiTrans.emplace_back(ai);
    return c;
  }

  /// The round starts: computer runners become dynamic and move.
  void Go() { MsgManager::Ins().ExecuteMsg(MSG::OnRoleCanBehaviour); }

  std::unique_ptr<engine::Scene> scene_;
  std::shared_ptr<engine::ManualClock> clock_;
};

}  // namespace aitest
