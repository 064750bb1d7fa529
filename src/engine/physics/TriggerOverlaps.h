#pragma once
// TriggerOverlaps: which trigger pairs overlap in a step, tested for overlap only. Internal to the physics
// layer.
//
// Bullet would build full contact manifolds for trigger pairs (points, normals, penetration by EPA) only for
// us to throw them away. Instead the world's dispatcher (TriggerOverlaps::Dispatcher) hands every broadphase
// pair that involves a trigger to this class at the moment Bullet would have built its manifold: inside the
// step's collision pass, on the poses and the pair cache of that pass. So a trigger event comes at exactly
// the step it came at when it was read from a manifold; only the work behind it is smaller.
// Each pair asks one boolean question per collider pair: do they overlap? Convex shapes answer by GJK on
// their cores against the sum of their margins (Bullet's own rounded shapes: a capsule is a segment with its
// radius as margin, a box its inner box plus the margin); a compound answers child by child; a triangle mesh
// (rare as a trigger's partner) and the rare GJK failure fall back to Bullet's own contact test.
// Pairs are tested whether their objects sleep or not: a trigger pair whose bodies both fall asleep stays.
//
// Switched by PhysicsSettings::triggerOverlapTests (on by default); off, trigger pairs get Bullet's manifolds
// as solid pairs do and ContactEvents reads them from there. The two agree on every overlap at the poses of
// the pass, but not always on the step a pair ends: a manifold keeps a point that Bullet has not yet dropped
// for a step or two after the shapes part, and the overlap test sees the parting at once. A seeded race
// therefore differs between the two.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

class Collider;

class TriggerOverlaps {
 public:
  /// The world's dispatcher: Bullet's own for solid pairs, the overlap test for pairs with a trigger.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* config, TriggerOverlaps& triggers);
    TriggerOverlaps& Triggers() { return triggers_; }

   private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    TriggerOverlaps& triggers_;
  };

  struct Overlap {
    Collider* a = nullptr;
    Collider* b = nullptr;
  };

  /// Room for a busy level's trigger overlaps from the start (a list grown on busy frames, well into a round,
  /// would allocate there).
  TriggerOverlaps() { found_.reserve(128); }

  /// On: trigger pairs are tested here; off: they get Bullet's manifolds.
  void SetEnabled(bool on) { enabled_ = on; }
  bool Enabled() const { return enabled_; }
  /// Bullet's full test of two objects, for the shapes GJK cannot take: the world whose contact test it is.
  void SetWorld(btCollisionWorld* world) { world_ = world; }
  /// A step begins: the overlaps of the last one are forgotten.
  void BeginStep() { found_.clear(); }
  /// Tests one broadphase pair (the dispatcher calls this for pairs with a trigger).
  void TestPair(const btCollisionObject& a, const btCollisionObject& b);
  /// The collider pairs found overlapping in this step, in the order the pairs were tested; a pair may
  /// appear more than once (a body's children against one trigger through two routes).
  const std::vector<Overlap>& Found() const { return found_; }

  static bool IsTriggerPair(const btBroadphasePair& pair);

 private:
  struct Side {
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    int child = -1;
  };
  void Walk(const Side& a, const Side& b);
  void FullTest(const btCollisionObject& a, const btCollisionObject& b);
  void Report(const btCollisionObject* oa, int ca, const btCollisionObject* ob, int cb);

  bool enabled_ = false;
  btCollisionWorld* world_ = nullptr;
  std::vector<Overlap> found_;  // reused from step to step
  const btCollisionObject* fullTested_[2] = {nullptr, nullptr};
};

}  // namespace engine
