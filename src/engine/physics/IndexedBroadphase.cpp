#include "engine/physics/IndexedBroadphase.h"

#include <LinearMath/btAabbUtil2.h>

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
}

void IndexedBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo,
                                btBroadphaseRayCallback& rayCallback, const btVector3& aabbMin,
                                const btVector3& aabbMax) {
  if (!gridRays_ || !aabbMin.isZero() || !aabbMax.isZero()) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    return;
  }
  for (btDbvtProxy* proxy : grid_.Near(rayFrom, rayTo)) {
    // The test btDbvt::rayTestInternal puts a leaf to, on the same numbers.
    const btDbvtVolume& v = proxy->leaf->volume;
    const btVector3 bounds[2] = {v.Mins() - aabbMax, v.Maxs() - aabbMin};
    btScalar tmin = 1.0f;
    if (btRayAabb2(rayFrom, rayCallback.m_rayDirectionInverse, rayCallback.m_signs, bounds, tmin, 0.0f,
                   rayCallback.m_lambda_max))
      rayCallback.process(proxy);
  }
}

}  // namespace engine
