#include "engine/physics/IndexedBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

btBroadphaseProxy* IndexedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int shapeType, void* userPtr, int collisionFilterGroup,
                                                  int collisionFilterMask, btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
      aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
  grid_.Add(static_cast<btDbvtProxy*>(proxy));
  return proxy;
}

void IndexedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  grid_.Remove(static_cast<btDbvtProxy*>(proxy));
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void IndexedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  grid_.Update(static_cast<btDbvtProxy*>(proxy));
}

void IndexedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Leaves that rested for a while move to the fixed tree there, with their volume trimmed to their bounds
  // (a shrink: the grid's cells still cover them, but tighter cells mean fewer candidates). They are put at
  // the head of the fixed list.
  btDbvtProxy* const oldHead = m_stageRoots[STAGECOUNT];
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p && p != oldHead; p = p->links[1]) grid_.Update(p);
  grid_.Prepare();
  if (candidates_.capacity() < grid_.Size()) candidates_.reserve(grid_.Size() + 16);
}

void IndexedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
  if (!gridRays_ || !aabbMin.isZero() || !aabbMax.isZero()) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    return;
  }
  constexpr float kAlways = -std::numeric_limits<float>::infinity();
  candidates_.clear();
  for (btDbvtProxy* proxy : grid_.Near(rayFrom, rayTo)) {
    // The test btDbvt::rayTestInternal puts a leaf to, on the same numbers.
    const btDbvtVolume& v = proxy->leaf->volume;
    const btVector3 bounds[2] = {v.Mins() - aabbMax, v.Maxs() - aabbMin};
    btScalar tmin = 1.0f;
    if (!btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0.0f,
                    rayCallback.m_lambda_max))
      continue;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    candidates_.push_back(Candidate{object->isStaticObject() ? tmin : kAlways, proxy});
  }
  if (!closest_) {
    for (const Candidate& c : candidates_) rayCallback.process(c.proxy);
    return;
  }
  // Nearest first (insertion sort: a ray has a handful of candidates).
  for (size_t i = 1; i < candidates_.size(); ++i) {
    const Candidate c = candidates_[i];
    size_t j = i;
    for (; j > 0 && candidates_[j - 1].key > c.key; --j) candidates_[j] = candidates_[j - 1];
    candidates_[j] = c;
  }
  // A static shape lies inside its leaf by at least the contact threshold (2 cm), and Bullet's convex cast
  // reports a hit at most 1 cm before the surface: a leaf entered beyond the closest hit holds no hit that
  // the callback would take. The slack covers rounding in both distances, so nothing is skipped on a tie.
  const float reach = std::max({std::fabs(rayFrom.x()), std::fabs(rayFrom.y()), std::fabs(rayFrom.z())});
  const float slack = 1e-5f * (reach + rayCallback.m_lambda_max);
  for (const Candidate& c : candidates_) {
    if (c.key > closest_->m_closestHitFraction * rayCallback.m_lambda_max + slack) break;
    rayCallback.process(c.proxy);
  }
}

}  // namespace engine
