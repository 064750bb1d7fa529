#pragma once
// IndexedBroadphase: Bullet's dynamic AABB tree broadphase, with ray queries answered from a grid of its
// leaves instead of a walk down its two trees. Internal to the physics layer (PhysicsMirror's broadphase).
//
// Pair finding is Bullet's own, call for call: every override below hands the call to btDbvtBroadphase
// first and only then looks at what changed, so the order pairs are found in, and with it every seeded
// race, is the same as with a plain btDbvtBroadphase.
//
// A ray query gives the same answer as Bullet's walk. The grid (LeafGrid) proposes the leaves near the
// segment; each is put to the test Bullet's walk puts it to (btRayAabb2 on the leaf's own volume, with the
// ray's inverse direction, signs and length as btCollisionWorld computed them), and the leaves that pass
// go to the ray callback's process(), which runs Bullet's narrow test (rayTestSingle) for them, exactly
// as the walk would. Leaves are the volumes the tree holds, also where a body has left its own: a step sizes
// a body's volume for the motion Bullet predicts before solving, and a bounce or a push carries the body
// beyond it. The walk misses the part of the body outside, and so does this.
// Only the order differs from the walk's: the engine's callbacks pick the closest hit (of equal distances,
// the older collider) or sort every hit, whatever the order. (Skipping leaves entered beyond the closest
// hit so far was tried: it spared next to no narrow tests in a race or a hive round, and Bullet's convex
// cast may report a hit up to its tolerance outside a shape, so it is not done.)
// Casts of a shape (a non-zero box around the ray) go to Bullet's walk.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "engine/physics/LeafGrid.h"

namespace engine {

class IndexedBroadphase : public btDbvtBroadphase {
 public:
  IndexedBroadphase() = default;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;

  /// Off: ray queries walk Bullet's trees as a plain btDbvtBroadphase does (tests and benchmarks compare).
  void SetGridRays(bool on) { gridRays_ = on; }
  bool GridRays() const { return gridRays_; }
  const LeafGrid& Grid() const { return grid_; }

 private:
  LeafGrid grid_;
  bool gridRays_ = true;
};

}  // namespace engine
