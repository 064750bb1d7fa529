#pragma once
// TriggerOverlaps: which trigger pairs overlap after a step, tested for overlap only. Internal to the
// physics layer.
//
// Bullet would build full contact manifolds for trigger pairs (points, normals, penetration by EPA) only
// for us to throw them away; the pair dispatcher skips them instead (SkipTriggerPairs) and this pass walks
// the broadphase's pairs that involve a trigger and asks one boolean question per collider pair: do they
// overlap now? Convex shapes answer by GJK on their cores plus their margins; a compound answers child by
// child; a triangle mesh (rare for a trigger's partner) falls back to Bullet's own contact test.
// Pairs are tested whether their objects sleep or not, so a trigger pair whose bodies both fall asleep
// stays, and an exit comes at the step the shapes really part.
#include <functional>

class btBroadphasePair;
class btCollisionDispatcher;
class btCollisionWorld;
struct btDispatcherInfo;

namespace engine {

class Collider;

class TriggerOverlaps {
 public:
  /// A dispatcher near-callback: Bullet's default for solid pairs, nothing for pairs with a trigger.
  static void SkipTriggerPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

  /// Calls `overlap(a, b)` once for every collider pair of a trigger pair that overlaps now.
  static void Collect(btCollisionWorld& world, const std::function<void(Collider&, Collider&)>& overlap);
};

}  // namespace engine
