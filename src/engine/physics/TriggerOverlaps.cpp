/*
 * Sorts broadphase pairs during Bullet's collision pass: solid pairs go on to Bullet, trigger
 * pairs go to TestPair when the overlap test is enabled. From there Walk splits compounds into
 * single shapes and asks GJK about convex ones, while FullTest handles the rest through Bullet's
 * contact test. Both routes end in Report, which turns objects and child indices into colliders
 * and appends them to found_. That list only grows here, so BeginStep has to run before each pass,
 * or overlaps of earlier steps stay in it.
 */
#include "engine/physics/TriggerOverlaps.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLookup.h"

namespace engine {

namespace {

using physics_detail::ColliderOf;
using physics_detail::InfoOf;

// Unknown is kept apart from Apart so that a GJK failure leads to the full test instead of being
// taken for a gap.
enum class Verdict { Apart, Overlap, Unknown };

// Distance measures between the shapes without their margins, so the margins are added back in the
// comparison. Two spheres of radius 0.5 and 0.25 are points to GJK with a margin sum of 0.75:
// centres 0.7 apart overlap, centres 0.8 apart do not.
Verdict ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                      const btTransform& tb) {
  btGjkEpaSolver2::sResults r;
  if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r))
    return r.distance <= a.getMargin() + b.getMargin() ? Verdict::Overlap : Verdict::Apart;
  // The cores intersect; a GJK that gave up says nothing.
  return r.status == btGjkEpaSolver2::sResults::Penetrating ? Verdict::Overlap : Verdict::Unknown;
}

// Bullet's contact test between two objects, reporting the touching children.
struct AnyContact : btCollisionWorld::ContactResultCallback {
  AnyContact(const btCollisionObject* firstObject, std::vector<std::pair<int, int>>& out)
      : first(firstObject), touched(out) {}
  const btCollisionObject* first;
  std::vector<std::pair<int, int>>& touched;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper*, int, int index1) override {
    // Bullet also reports points that are near but still separated; a positive distance is such a
    // gap and must not count as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may hand the two objects over in swapped order. The indices are put back into the
    // order of the FullTest call, otherwise a child index would be looked up on the wrong object.
    const bool inOrder = w0->getCollisionObject() == first;
    touched.emplace_back(inOrder ? index0 : index1, inOrder ? index1 : index0);
    return 0;
  }
};

}  // namespace

TriggerOverlaps::Dispatcher::Dispatcher(btCollisionConfiguration* config, TriggerOverlaps& triggers)
    : btCollisionDispatcher(config), triggers_(triggers) {
  // Replaces Bullet's default near callback. The dispatcher keeps only a reference to the
  // TriggerOverlaps, which therefore has to outlive it.
  setNearCallback(&Dispatcher::NearCallback);
}

void TriggerOverlaps::Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                               const btDispatcherInfo& info) {
  if (!IsTriggerPair(pair)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // The cast holds because this callback is installed only by Dispatcher's own constructor.
  auto& self = static_cast<Dispatcher&>(dispatcher);
  if (!self.triggers_.enabled_) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // Whether the objects sleep or not: a pair whose bodies both fell asleep still overlaps.
  self.triggers_.TestPair(*o0, *o1);
}

// One trigger side is enough. An object without info counts as solid.
bool TriggerOverlaps::IsTriggerPair(const btBroadphasePair& pair) {
  const auto* a = InfoOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const auto* b = InfoOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  return (a && a->trigger) || (b && b->trigger);
}

void TriggerOverlaps::TestPair(const btCollisionObject& a, const btCollisionObject& b) {
  // The memory of the full test lasts for one pair only; without this reset, the same pair would
  // be skipped when it comes round again in the next step.
  fullTested_[0] = fullTested_[1] = nullptr;
  Walk(Side{&a, a.getCollisionShape(), a.getWorldTransform(), -1},
       Side{&b, b.getCollisionShape(), b.getWorldTransform(), -1});
}

// Opens a's compound first, then b's, so each child of a meets each child of b: 2 children against
// 3 give 6 leaf tests. Child poses are relative to their parent, hence the multiplication by the
// parent's pose. A shape outside a compound keeps child -1.
void TriggerOverlaps::Walk(const Side& a, const Side& b) {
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
    switch (ConvexOverlap(static_cast<const btConvexShape&>(*a.shape), a.pose,
                          static_cast<const btConvexShape&>(*b.shape), b.pose)) {
      case Verdict::Overlap:
        Report(a.object, a.child, b.object, b.child);
        return;
      case Verdict::Apart:
        return;
      case Verdict::Unknown:
        break;
    }
  }
  // Reached by non-convex shapes and by the Unknown verdict. It takes the whole objects, not the
  // two leaves at hand.
  FullTest(*a.object, *b.object);
}

void TriggerOverlaps::FullTest(const btCollisionObject& a, const btCollisionObject& b) {
  // Once per object pair: Bullet's test walks the compounds itself and names the children.
  if (&a == fullTested_[0] && &b == fullTested_[1]) return;
  fullTested_[0] = &a;
  fullTested_[1] = &b;
  if (!world_) return;
  std::vector<std::pair<int, int>> touched;
  AnyContact cb(&a, touched);
  world_->contactPairTest(const_cast<btCollisionObject*>(&a), const_cast<btCollisionObject*>(&b), cb);
  // A child pair with several contact points is reported once per point, and pairs that Walk has
  // already reported can come in again, so readers of Found() must cope with duplicates.
  for (const auto& [ca, cb2] : touched) Report(&a, ca, &b, cb2);
}

void TriggerOverlaps::Report(const btCollisionObject* oa, int ca, const btCollisionObject* ob, int cb) {
  Collider* a = ColliderOf(InfoOf(oa), ca);
  Collider* b = ColliderOf(InfoOf(ob), cb);
  // Drops a pair when either side has no collider, or when both sides resolve to the same one.
  if (a && b && a != b) found_.push_back(Overlap{a, b});
}

}  // namespace engine
