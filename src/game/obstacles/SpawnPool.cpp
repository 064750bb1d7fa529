/*
 * Hands out obstacle copies, reusing old ones where it can. Take looks for an inactive copy with
 * the same template and parent, resets its poses, velocities and timer and wakes it; only when
 * none fits does it call Make. Make notes the nodes and bodies of each new copy in copies_,
 * through handles that are checked for null before use. Prewarm fills the same list ahead of time
 * with copies that are switched off at once.
 */
#include "game/obstacles/SpawnPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "game/obstacles/GameDestroyBall.h"
#include "game/obstacles/ObstacleSpawn.h"

void SpawnPool::Record(engine::Node* node, std::vector<Pose>& poses) {
  const engine::Transform& t = node->GetTransform();
  poses.push_back({engine::Handle<engine::Node>(node), t.LocalPosition(), t.LocalRotation(), t.LocalScale()});
  for (size_t i = 0; i < node->ChildCount(); ++i) Record(node->Child(i), poses);
}

size_t SpawnPool::Size() const {
  return static_cast<size_t>(
      std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.root.Get() != nullptr; }));
}

engine::Node* SpawnPool::Take(const std::string& templatePath, engine::Node* parent, float scale, float life) {
  // Copies whose root no longer exists are dropped first, which is what lets the loop below use
  // root unchecked.
  std::erase_if(copies_, [](const Copy& c) { return c.root.Get() == nullptr; });
  for (Copy& c : copies_) {
    engine::Node* root = c.root.Get();
    if (root->ActiveSelf() || c.parent.Get() != parent || c.templatePath != templatePath) continue;
    auto* timer = root->GetComponent<GameDestroyBall>();
    if (!timer) continue;
    // Still inactive: the bodies re-enter the world where the copy was first made, at rest.
    for (const Pose& p : c.poses)
      if (engine::Node* n = p.node.Get()) n->GetTransform().SetLocalPose(p.position, p.rotation, p.scale);
    // Has to follow the pose loop, which has just put back the root's recorded scale.
    root->GetTransform().SetLocalScale(engine::Vec3(scale));
    for (const auto& b : c.bodies)
      if (engine::RigidBody* body = b.Get()) {
        body->SetVelocity(engine::Vec3(0.0f));
        body->SetAngularVelocity(engine::Vec3(0.0f));
      }
    timer->Time = life;
    root->SetActive(true);
    return root;
  }
  return Make(templatePath, parent, scale, life);
}

engine::Node* SpawnPool::Make(const std::string& templatePath, engine::Node* parent, float scale, float life) {
  engine::Node* copy = ObstacleSpawn::Spawn(templatePath, parent, scale, life);
  copy->GetComponent<GameDestroyBall>()->Keep = true;
  Copy made{templatePath, engine::Handle<engine::Node>(parent), engine::Handle<engine::Node>(copy), {}, {}};
  Record(copy, made.poses);
  for (engine::RigidBody* body : copy->GetComponentsInChildren<engine::RigidBody>(true))
    made.bodies.emplace_back(body);
  copies_.push_back(std::move(made));
  return copy;
}

void SpawnPool::Prewarm(const std::string& templatePath, engine::Node* parent, float scale, size_t count) {
  size_t have = 0;
  for (const Copy& c : copies_)
    if (c.root.Get() && c.parent.Get() == parent && c.templatePath == templatePath) ++have;
  // The life of 0 is only a placeholder: Take sets the timer before it wakes the copy.
  for (; have < count; ++have) Make(templatePath, parent, scale, 0.0f)->SetActive(false);
}

void SpawnPool::PrewarmFor(const std::vector<std::string>& templates, engine::Node* parent, float scale,
                           float interval, float life) {
  // With two or more templates the last one gets no copies: of three, the first two are prewarmed.
  const size_t chosen = templates.size() <= 1 ? templates.size() : templates.size() - 1;
  const size_t count = CopiesNeeded(interval, life);
  for (size_t i = 0; i < chosen; ++i) Prewarm(templates[i], parent, scale, count);
}

size_t SpawnPool::CopiesNeeded(float interval, float life) {
  constexpr float kMost = 16.0f;
  // Written as negations so that NaN also ends here.
  if (!(interval > 0.0f) || !(life > 0.0f)) return 1;
  // An interval of 2 and a life of 5 give ceil(2.5) + 1 = 4. The cap comes before the cast, so
  // even an infinite quotient converts to a valid size.
  return static_cast<size_t>(std::min(std::ceil(life / interval), kMost - 1.0f)) + 1;
}
