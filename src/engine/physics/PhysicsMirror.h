#pragma once
// PhysicsMirror: the Bullet objects that stand for the scene's bodies and colliders. Internal to the
// physics layer (PhysicsWorld owns one).
//
// A body is one btRigidBody whose shape is its single solid collider, or a compound of them; a static
// collider or a trigger is a collision object of its own (a trigger on a body rides along with it). The
// mirror builds and rebuilds these when components register, leave or change their fields, and keeps the
// lookups from nodes to their bodies and colliders that the pose sync walks.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/IndexedBroadphase.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/TriggerOverlaps.h"

namespace engine {

class Collider;
class Node;
class PhysicsWorld;
class RigidBody;
class Scene;

class PhysicsMirror {
 public:
  explicit PhysicsMirror(const PhysicsSettings& settings);
  PhysicsMirror(const PhysicsMirror&) = delete;
  PhysicsMirror& operator=(const PhysicsMirror&) = delete;

  /// The body of the world `self` that a collider belongs to: the nearest on its node or above.
  RigidBody* FindBody(const Collider& c, const PhysicsWorld* self) const;
  /// Pose of a collider relative to its body's node.
  static void RelativePose(const Collider& c, const RigidBody& b, Vec3& pos, Quat& rot);
  /// Where the Bullet body of `b` stands, from its node's pose.
  btTransform BodyPose(const RigidBody& b) const;

  /// Puts a registered collider into Bullet: into its body's shape, or as an object of its own.
  void Attach(Collider& c, RigidBody* body);
  void Detach(Collider& c);
  void RemoveOwnObject(Collider& c);
  /// Rebuilds the Bullet body from its colliders (shape, centre of mass, fields) and re-adds it.
  void RebuildBody(RigidBody& b);
  /// Applies the body's fields to Bullet; true when the object must be re-added to the world.
  bool ApplyBodyFields(RigidBody& b, bool force);
  void AddBodyToWorld(RigidBody& b);
  /// Rebuilds a collider whose shape parameters changed, keeping its pairs (same collider, same partners).
  void Refresh(Collider& c);

  enum class FieldChange { None, Rehome, Refresh };
  /// What a collider's field changes need (friction and bounciness of an own object are applied at once).
  FieldChange CheckFields(Collider& c);
  void ApplyFieldChanges(const std::vector<Collider*>& list, PhysicsWorld& self);
  /// Colliders added since the last step: code usually sets their fields right after AddComponent, and the
  /// next query must see those values even before a step.
  void SyncFreshColliders(PhysicsWorld& self);

  // Broadphase pair filter: the collision matrix, the body/trigger rules and no pairs inside one body.
  struct PairFilter : btOverlapFilterCallback {
    const PhysicsSettings* settings = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  PhysicsSettings settings;
  PairFilter filter;
  btEmptyShape emptyShape;
  btDefaultCollisionConfiguration config;
  TriggerOverlaps triggers;
  TriggerOverlaps::Dispatcher dispatcher{&config, triggers};
  IndexedBroadphase broadphase;  // Bullet's own, with ray queries answered from a grid of its leaves
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Scene* scene = nullptr;  // the scene of the registered components
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  // The colliders by node: transform writes reach the mirror through the scene's moved-transform journal,
  // whose moved subtrees are looked up here instead of scanning every collider.
  std::unordered_map<const Node*, std::vector<Collider*>> collidersByNode;
  std::unordered_map<const Node*, RigidBody*> bodiesByNode;
  std::vector<Collider*> fresh;  // registered since the last step
  // Objects come and go all round (falling rocks): the map entries and the lists of those that left are kept
  // to be taken again, so registering one allocates nothing once the world has warmed up.
  std::vector<std::unordered_map<const Node*, std::vector<Collider*>>::node_type> spareColliderEntries;
  std::vector<std::unordered_map<const Node*, RigidBody*>::node_type> spareBodyEntries;
  std::vector<Collider*> spareList;                      // a scratch list, lent out by TakeSpare/GiveBack
  std::vector<std::vector<Collider*>> spareMemberLists;  // bodies' collider lists, kept when they leave
  void LendMemberList(std::vector<Collider*>& list);
  void KeepMemberList(std::vector<Collider*>& list);
  std::vector<Collider*>& CollidersOf(const Node& n);
  void ForgetColliders(const Node& n);
  void SetBodyOf(const Node& n, RigidBody* b);
  void ForgetBody(const Node& n);
  std::vector<Collider*> dirty;  // marked by their setters since the last step
  // Bodies marked by their setters since the last step: a count, as they are applied in the bodies' order
  // (a kinematic flip re-adds the body to Bullet, and the order of objects there orders the solver).
  int changedBodies = 0;
  std::vector<Collider*> changed;  // field changes found before a step

 private:
  bool MakeShape(Collider& c);
  void AddOwnObject(Collider& c);
  /// Before an object joins an empty world: the broadphase and the solver start as a new world's do, so
  /// what a level does never depends on the levels the process ran before it (replays of later rounds).
  void FreshStartWhenEmpty();
};

}  // namespace engine
