#pragma once
// A physics scene for the obstacle tests: seeded random stream, layers from the project settings, every
// component type registered, a fixed 60 fps frame, and helpers for floors and runner-like bodies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/resources/ResourceStore.h"
#include "game/core/GameCoreComponents.h"
#include "game/obstacles/RegisterObstacleComponents.h"

namespace obstacletest {

using engine::Node;
using engine::Vec3;

class ObstacleFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::Random::Seed(1);
    engine::Time::SetTimeScale(1);
    engine::Layers::Load(
        (engine::ResourceStore::Instance().Root() / "Settings" / "TagsAndLayers.json").string());
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterGameCoreComponents();
    RegisterObstacleComponents();
    scene_ = std::make_unique<engine::Scene>();
    scene_->GetOrAddSystem<engine::PhysicsWorld>();
  }
  void TearDown() override { scene_.reset(); }

  engine::Scene& S() { return *scene_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_->RunFrame(kDt);
  }
  /// Runs frames until `t` seconds of scene time have passed since the scene started.
  void Until(double t) {
    while (engine::Time::TimeSinceStart() + 1e-6 < t) scene_->RunFrame(kDt);
  }

  Node* Box(const std::string& name, Vec3 centre, Vec3 size, const char* layer = "Floor",
            Node* parent = nullptr) {
    Node* n = S().CreateNode(name, parent);
    n->SetLayer(engine::Layers::Require(layer));
    n->GetTransform().SetPosition(centre);
    n->AddComponent<engine::BoxCollider>()->SetSize(size);
    return n;
  }
  /// A kinematic platform box.
  Node* KinematicBox(const std::string& name, Vec3 centre, Vec3 size, const char* layer = "Floor") {
    Node* n = Box(name, centre, size, layer);
    n->AddComponent<engine::RigidBody>()->SetKinematic(true);
    return n;
  }
  /// A runner-like body: an upright capsule of 1 kg with its rotation frozen, feet at `feet`.
  engine::RigidBody* Runner(const std::string& tag, Vec3 feet, float friction = 0.6f) {
    Node* n = S().CreateNode(tag == "Main" ? "Role" : "0");
    n->SetTag(tag);
    n->GetTransform().SetPosition(feet);
    auto* capsule = n->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.45f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter(Vec3(0, 0.85f, 0));
    capsule->SetFriction(friction);
    auto* body = n->AddComponent<engine::RigidBody>();
    body->SetMass(1);
    body->SetConstraints(engine::kFreezeRotation);
    return body;
  }

  std::unique_ptr<engine::Scene> scene_;
};

}  // namespace obstacletest
