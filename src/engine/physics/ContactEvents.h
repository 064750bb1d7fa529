#pragma once
// ContactEvents: after each step, the contacts Bullet found become the hooks of the behaviours involved.
// Internal to the physics layer.
//
// The touching pairs are read into plain records, solid pairs from Bullet's manifolds (points, normals and
// impulses only for pairs someone may hear), trigger pairs from the same manifolds or, with overlap tests
// on, from TriggerOverlaps; the ContactPairTracker
// turns them into exits, enters and stays in key order, and each change goes to the behaviours of the
// collider's node and of its body's node, first for the pair's older collider, then for the newer one. Hooks
// may end pairs (disable or destroy a collider): those exits are queued behind the changes being delivered,
// and the enters and stays of a pair that ended are dropped, never delivered with a dangling pointer.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPairTracker.h"

class btCollisionWorld;

namespace engine {

class Behaviour;
class Collider;
class RigidBody;
class Scene;
class TriggerOverlaps;

class ContactEvents {
 public:
  ContactEvents(btCollisionWorld& world, const TriggerOverlaps& triggers, Scene* const& scene);

  /// Reads the contacts of the step just taken and delivers what changed.
  void AfterStep();
  /// The collider left the world: its pairs end with exits, now or (inside a hook) after the queued ones.
  void ColliderLeft(const Collider& c);

  const ContactPairTracker& Tracker() const { return tracker_; }

 private:
  struct Event {
    PairChange change = PairChange::Enter;
    bool trigger = false;
    PairKey key;
    PairEnds ends;
    Vec3 impulseOnA{0.0f};
    Vec3 relativeVelocityOfA{0.0f};
    // The contact points of a collision record: a range of points_ (normals towards a).
    size_t firstPoint = 0;
    size_t pointCount = 0;
  };

  struct Found {
    ContactPairTracker::Touch touch;
    size_t slot = 0;  // where its points and impulse are
  };

  void CollectContacts();
  Found& AddTouch(Collider& c0, Collider& c1, bool trigger, size_t& slots);
  static Vec3 PreStepVelocity(const RigidBody* b);
  void Emit();
  void Deliver(const Event& e);
  void DeliverSide(const Event& e, Collider& self, RigidBody* selfBody, Collider& other, RigidBody* otherBody,
                   bool flip);

  btCollisionWorld& world_;
  const TriggerOverlaps& triggers_;
  Scene* const& scene_;
  ContactPairTracker tracker_;
  // Reused from step to step: nothing here allocates once a round has warmed up.
  std::vector<Found> found_;
  std::vector<ContactPairTracker::Touch> touches_;
  std::vector<size_t> slotOf_;                          // per touch: its slot
  std::vector<Vec3> impulses_;                          // per touch: the total impulse on a
  std::vector<std::vector<ContactPoint>> touchPoints_;  // per touch: its points
  std::vector<ContactPairTracker::Change> updates_;
  std::vector<Event> queue_;
  std::vector<ContactPoint> points_;  // the points of the queued records
  std::vector<Handle<Behaviour>> receivers_;
  Collision collision_;
  size_t queueHead_ = 0;
  bool dispatching_ = false;
};

}  // namespace engine
