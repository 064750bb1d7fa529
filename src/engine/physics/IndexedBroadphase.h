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
// as the walk would. Leaves are volumes as the tree holds them, including a moving body's volume that still
// stands where the last step's bounds update left it: the walk would miss the part of the body beyond it,
// and so does this.
// The order differs from the walk's (it is the callback's business to pick the closest hit whatever the
// order). With a closest-hit callback named by ClosestHitScope, leaves are tested nearest first and a
// static leaf whose volume begins beyond the closest hit so far is not tested at all: its shape lies at
// least the contact threshold inside its volume, so it cannot hold a nearer hit. Bodies are always tested,
// as Bullet moves them in a step without moving their leaves.
// Casts of a shape (a non-zero box around the ray) go to Bullet's walk.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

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

  /// While alive, the ray queries of this broadphase serve `callback`, a callback that only takes hits
  /// nearer than its m_closestHitFraction: leaves beyond that may be skipped.
  class ClosestHitScope {
   public:
    ClosestHitScope(IndexedBroadphase& bp, const btCollisionWorld::RayResultCallback& callback) : bp_(bp) {
      bp_.closest_ = &callback;
    }
    ~ClosestHitScope() { bp_.closest_ = nullptr; }
    ClosestHitScope(const ClosestHitScope&) = delete;
    ClosestHitScope& operator=(const ClosestHitScope&) = delete;

   private:
    IndexedBroadphase& bp_;
  };

 private:
  struct Candidate {
    float key;  // where the ray enters the leaf's volume; -inf for a body (always tested)
    btDbvtProxy* proxy;
  };

  LeafGrid grid_;
  bool gridRays_ = true;
  const btCollisionWorld::RayResultCallback* closest_ = nullptr;
  std::vector<Candidate> candidates_;
};

}  // namespace engine
