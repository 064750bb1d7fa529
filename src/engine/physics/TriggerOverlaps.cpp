#include "engine/physics/TriggerOverlaps.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLookup.h"

namespace engine {

namespace {

using physics_detail::ColliderOf;
using physics_detail::InfoOf;

bool IsTriggerPair(const btBroadphasePair& pair) {
  const auto* a = InfoOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const auto* b = InfoOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  return (a && a->trigger) || (b && b->trigger);
}

// Convex shapes overlap when their cores are closer than their margins add up to (Bullet's own rounded
// shapes: a capsule is a segment with its radius as margin, a box its inner box plus the margin).
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  // Not separated: the cores intersect, or GJK gave up because they just touch.
  if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
  return r.distance <= a.getMargin() + b.getMargin();
}

// One side of a pair: a shape with its world pose and the collider it stands for (a compound child's
// index picks the collider of a body with several).
struct Side {
  const btCollisionObject* object = nullptr;
  const btCollisionShape* shape = nullptr;
  btTransform pose;
  int child = -1;
};

// Bullet's full contact test between two objects, for shapes GJK cannot take (triangle meshes).
struct AnyContact : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* first = nullptr;
  std::function<void(int, int)> touched;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper*, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
    const bool inOrder = w0->getCollisionObject() == first;
    touched(inOrder ? index0 : index1, inOrder ? index1 : index0);
    return 0;
  }
};

class PairTester {
 public:
  PairTester(btCollisionWorld& world, const std::function<void(Collider&, Collider&)>& overlap)
      : world_(world), overlap_(overlap) {}

  void Test(const btCollisionObject& a, const btCollisionObject& b) {
    Walk(Side{&a, a.getCollisionShape(), a.getWorldTransform(), -1}, Side{&b, b.getCollisionShape(), b.getWorldTransform(), -1});
  }

 private:
  void Walk(const Side& a, const Side& b) {
    if (a.shape->isCompound()) {
      const auto& c = static_cast<const btCompoundShape&>(*a.shape);
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        Walk(Side{a.object, c.getChildShape(i), a.pose * c.getChildTransform(i), i}, b);
      return;
    }
    if (b.shape->isCompound()) {
      const auto& c = static_cast<const btCompoundShape&>(*b.shape);
      for (int i = 0; i < c.getNumChildShapes(); ++i)
        Walk(a, Side{b.object, c.getChildShape(i), b.pose * c.getChildTransform(i), i});
      return;
    }
    if (a.shape->isConvex() && b.shape->isConvex()) {
      if (ConvexOverlap(static_cast<const btConvexShape&>(*a.shape), a.pose, static_cast<const btConvexShape&>(*b.shape),
                        b.pose))
        Report(a.object, a.child, b.object, b.child);
      return;
    }
    Fallback(a, b);
  }

  void Fallback(const Side& a, const Side& b) {
    // Once per object pair: Bullet's test walks the compounds itself and names the children.
    if (a.object == fellBack_[0] && b.object == fellBack_[1]) return;
    fellBack_[0] = a.object;
    fellBack_[1] = b.object;
    AnyContact cb;
    cb.first = a.object;
    cb.touched = [&](int ca, int cb2) { Report(a.object, ca, b.object, cb2); };
    world_.contactPairTest(const_cast<btCollisionObject*>(a.object), const_cast<btCollisionObject*>(b.object), cb);
  }

  void Report(const btCollisionObject* oa, int ca, const btCollisionObject* ob, int cb) {
    Collider* a = ColliderOf(InfoOf(oa), ca);
    Collider* b = ColliderOf(InfoOf(ob), cb);
    if (a && b && a != b) overlap_(*a, *b);
  }

  btCollisionWorld& world_;
  const std::function<void(Collider&, Collider&)>& overlap_;
  const btCollisionObject* fellBack_[2] = {nullptr, nullptr};
};

}  // namespace

void TriggerOverlaps::SkipTriggerPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                       const btDispatcherInfo& info) {
  if (IsTriggerPair(pair)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void TriggerOverlaps::Collect(btCollisionWorld& world, const std::function<void(Collider&, Collider&)>& overlap) {
  btOverlappingPairCache* cache = world.getBroadphase()->getOverlappingPairCache();
  const int n = cache->getNumOverlappingPairs();
  btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  for (int i = 0; i < n; ++i) {
    const btBroadphasePair& pair = pairs[i];
    if (!IsTriggerPair(pair)) continue;
    PairTester tester(world, overlap);
    tester.Test(*static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  }
}

}  // namespace engine
