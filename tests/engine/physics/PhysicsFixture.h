#pragma once
// A scene with a physics world and helpers to put boxes, spheres and capsules in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Writes every contact hook it receives as "<hook> <other node>" into a shared log.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;  // enter and stay records, in order
  std::string Who() const { return GetNode()->Name(); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CollisionEnter", c.collider);
    collisions.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override {
    Add("CollisionStay", c.collider);
    collisions.push_back(c);
  }
  void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider); }
  void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", &c); }
  void OnTriggerStay(Collider& c) override { Add("TriggerStay", &c); }
  void OnTriggerExit(Collider& c) override { Add("TriggerExit", &c); }

 private:
  void Add(const char* hook, Collider* other) {
    if (log) log->push_back(Who() + " " + hook + " " + other->GetNode()->Name());
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() { Time::SetTimeScale(1.0f); }

  PhysicsWorld& World() { return scene.GetOrAddSystem<PhysicsWorld>(); }

  Node* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
    Node* n = scene.CreateNode(name);
    n->SetLayer(layer);
    n->GetTransform().SetPosition(pos);
    n->AddComponent<BoxCollider>()->SetSize(size);
    return n;
  }
  Node* Floor(const std::string& name = "floor") { return Box(name, Vec3(0, -0.5f, 0), Vec3(40, 1, 40), 3); }

  // A dynamic body with one collider; the body is added after the collider to show order does not matter.
  template <class C = SphereCollider>
  RigidBody* Body(const std::string& name, const Vec3& pos, float mass = 1.0f) {
    Node* n = scene.CreateNode(name);
    n->GetTransform().SetPosition(pos);
    n->AddComponent<C>();
    auto* b = n->AddComponent<RigidBody>();
    b->SetMass(mass);
    return b;
  }

  ContactLog* Listen(Node* n) {
    auto* l = n->AddComponent<ContactLog>();
    l->log = &log;
    return l;
  }

  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }

  // Log lines for one node, in order.
  std::vector<std::string> LogOf(const std::string& who) const {
    std::vector<std::string> out;
    for (const auto& l : log)
      if (l.rfind(who + " ", 0) == 0) out.push_back(l.substr(who.size() + 1));
    return out;
  }
  // The log with consecutive repeats folded ("TriggerStay x" once), which is what sequences are about.
  std::vector<std::string> Folded(const std::string& who) const {
    std::vector<std::string> out;
    for (const auto& l : LogOf(who))
      if (out.empty() || out.back() != l) out.push_back(l);
    return out;
  }

  std::vector<std::string> log;  // before the scene: hooks may write to it until the scene is gone
  Scene scene;
};

}  // namespace engine::test
