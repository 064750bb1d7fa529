#pragma once
// PhysicsWorld: the scene's Bullet world, an engine system owned by the Scene
// (`scene.GetOrAddSystem<PhysicsWorld>()`; RigidBody and Collider components add it on demand).
//
// Each physics step (OnFixedStep, 0.02 s, driven by the scene's fixed-step accumulator):
//   1. push what game code changed into Bullet: transform writes (seen through Transform::WorldVersion;
//      a write teleports, it does not sweep), MovePosition/MoveRotation, and the colliders whose setters
//      (sizes, trigger flag, friction...) or node layer marked them changed since the last step;
//   2. one Bullet step of exactly the fixed step;
//   3. write the simulated poses of awake dynamic bodies (and moved kinematic ones) back to their nodes;
//   4. diff the contact pairs against the previous step and deliver the hooks: first every exit, then
//      every enter, then every stay, each group ordered by the pair's collider instance ids (creation
//      order), so a run replays identically. Each record goes to the behaviours of the collider's node and
//      of its body's node, first for the pair's older collider, then for the newer one.
//
// Collisions need at least one non-kinematic body in the pair; trigger events need at least one body of
// any kind. Layer pairs switched off in the collision matrix produce neither.
//
// Leaving the world (a collider or body disabled, deactivated or destroyed) ends its pairs at once with
// exit hooks: delivered right away, or, when it happens inside a hook, after the hooks already queued.
// Enter/stay records of a collider that left are dropped, never delivered with a dangling pointer.
//
// Inside, the world has three parts (internal headers beside this one): PhysicsMirror builds the Bullet
// objects of bodies and colliders, PoseSync moves poses between them and the nodes, ContactEvents turns
// Bullet's contacts into hooks through the ContactPairTracker, which is plain bookkeeping. Ray queries find
// their candidates on a grid of the broadphase's leaves (IndexedBroadphase), with the answers of Bullet's
// own tree walk.
//
// Queries see transform writes made since the last step. They take a layer mask (bit i = layer i; the
// default skips the ignore-ray-cast layer 2) and say whether triggers are hit.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Node;
class RigidBody;

class PhysicsWorld : public EngineSystem {
 public:
  /// A world with the project's settings (PhysicsSettings::Project()).
  PhysicsWorld();
  explicit PhysicsWorld(const PhysicsSettings& settings);
  ~PhysicsWorld() override;

  void OnFixedStep(Scene& scene, float fixedDeltaTime) override;
  /// One physics step of `seconds` (what OnFixedStep does; benchmarks and tools call it directly).
  void Step(float seconds);

  const PhysicsSettings& Settings() const;
  /// Switches a layer pair of the collision matrix on or off; takes effect at the next step.
  void SetLayersCollide(int layerA, int layerB, bool collide);
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  // Queries. `maxDistance` in metres; `direction` need not be normalised (a zero direction hits nothing).
  // `ignore`: colliders on this node or below it are not hit (a runner's probes that start inside its own
  // capsule); they are skipped inside the cast, before Bullet tests them. The closest hit wins; of hits at
  // the same distance, the older collider (lower instance id), as in RaycastAll's order.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
               float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
               const Node* ignore = nullptr);
  /// Every collider the ray passes through, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The first collider on the segment from `start` to `end`.
  bool Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit = nullptr,
                uint32_t layerMask = kDefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                const Node* ignore = nullptr);
  /// Colliders overlapping the sphere, in creation order.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Introspection.
  const std::vector<RigidBody*>& Bodies() const;
  const std::vector<Collider*>& Colliders() const;
  int64_t StepCount() const;
  /// Contact pairs (collisions and trigger overlaps) alive after the last step.
  size_t ContactPairCount() const;
  /// Bodies, colliders, layers and the contacts of the last step, one per line (the dump-physics view).
  std::string Describe() const;
  /// The Bullet world itself, for tools and benchmarks; do not add or remove objects through it.
  btDiscreteDynamicsWorld& BulletWorld();
  /// Called in every step right before Bullet steps, with the step length (s): everything game code changed
  /// has reached Bullet then. For tools that mirror the world (a benchmark's bare-Bullet replay); empty by
  /// default.
  void SetBeforeBulletStep(std::function<void(float)> observer);

  // Called by the components (OnEnable / OnDisable / OnDestroy).
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  /// The collider is destroyed for good (not merely switched off): its node's lookup entry may go.
  void Forget(Collider& collider);
  /// A registered collider's setter changed it: the next step rebuilds what needs it.
  void MarkChanged(Collider& collider);
  /// A registered body's setter changed it: the next step applies its fields.
  void MarkChanged(RigidBody& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
