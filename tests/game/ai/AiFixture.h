#pragma once
// A scene for the race-AI tests: the runner tests' scene (an in-memory save, a manual clock, the match and
// profile models at their defaults with base role properties, every component type registered) with the
// race-AI components too, its own seed, and helpers for triggers, start rows and computer runners.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Templates.h"
#include "game/ai/GameAiFool.h"
#include "game/ai/RegisterAiComponents.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/runner/RunnerFixture.h"

namespace aitest {

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using runnertest::MsgProbe;

class AiFixture : public runnertest::RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    engine::Random::Seed(7);
    RegisterAiComponents();
  }

  void TearDown() override {
    RunnerFixture::TearDown();
    GameAiModel::Ins().ClearData();
  }

  engine::PhysicsWorld& World() { return S().GetOrAddSystem<engine::PhysicsWorld>(); }

  /// A floor whose top face is at y = 0, centred on `at`.
  Node* Floor(Vec3 at = Vec3(0), Vec3 size = Vec3(60, 1, 400), const char* layer = "Floor") {
    return Box("Floor", Vec3(at.x, at.y - size.y / 2, at.z), size, layer);
  }
  /// A trigger box (layer "Ignore Raycast") carrying a component of type T.
  template <class T>
  T* Volume(Vec3 centre, Vec3 size, Node* parent = nullptr) {
    Node* n = Box("Volume", centre, size, "Ignore Raycast", parent);
    n->GetComponent<engine::BoxCollider>()->SetTrigger(true);
    return n->AddComponent<T>();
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
};

}  // namespace aitest
