#include "engine/physics/ContactEvents.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsLookup.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerOverlaps.h"

namespace engine {

namespace {

using physics_detail::ColliderOf;
using physics_detail::InfoOf;

// Resting contacts sit a hair apart; Bullet keeps points up to 2 cm away, which would report bodies that
// merely pass close by.
constexpr float kContactDistance = 0.01f;

bool IsPhysicsComponent(const Component& c) {
  // Exact type identity is a pointer compare; it spares a failing dynamic_cast on every collider and body.
  const std::type_info& t = typeid(c);
  return &t == &typeid(BoxCollider) || &t == &typeid(SphereCollider) || &t == &typeid(CapsuleCollider) ||
         &t == &typeid(MeshCollider) || &t == &typeid(RigidBody);
}

bool NodeMayListen(const Node& node) {
  for (size_t i = 0; i < node.ComponentCount(); ++i)
    if (!IsPhysicsComponent(*node.ComponentAt(i))) return true;
  return false;
}

// False when the nodes of the collider hold nothing but physics components: nobody can hear its contacts,
// so its records are not even built (level geometry touching runners without scripts).
bool MayListen(const Collider& c) {
  const RigidBody* body = c.AttachedRigidBody();
  return NodeMayListen(*c.GetNode()) ||
         (body && body->GetNode() != c.GetNode() && NodeMayListen(*body->GetNode()));
}

void AddReceivers(const Node& node, std::vector<Handle<Behaviour>>& out) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    if (IsPhysicsComponent(*c)) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->IsRemoved()) out.emplace_back(b);
  }
}

template <class Fn>
void GuardedHook(Behaviour& b, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", hook, b.TypeName(), b.GetNode()->Path(), e.what());
  }
}

}  // namespace

// Room for the pairs of a busy level from the start: the buffers would otherwise grow, step by step, to the
// most pairs seen so far, well into a round.
constexpr size_t kPairsReserved = 256;
// Bullet keeps at most this many points in a manifold.
constexpr size_t kPointsPerPair = 4;

ContactEvents::ContactEvents(btCollisionWorld& world, const TriggerOverlaps& triggers, Scene* const& scene)
    : world_(world), triggers_(triggers), scene_(scene) {
  found_.reserve(kPairsReserved);
  touches_.reserve(kPairsReserved);
  slotOf_.reserve(kPairsReserved);
  impulses_.resize(kPairsReserved);
  // Each slot's points keep their storage: a slot first used on a busy frame would otherwise allocate then.
  touchPoints_.resize(kPairsReserved);
  for (auto& points : touchPoints_) points.reserve(kPointsPerPair);
  updates_.reserve(kPairsReserved);
  queue_.reserve(kPairsReserved);
  points_.reserve(kPairsReserved * kPointsPerPair);
  receivers_.reserve(16);
  collision_.contacts.reserve(kPointsPerPair);
}

ContactEvents::Found& ContactEvents::AddTouch(Collider& c0, Collider& c1, bool trigger, size_t& slots) {
  const bool swap = c1.InstanceId() < c0.InstanceId();
  Collider& a = swap ? c1 : c0;
  Collider& b = swap ? c0 : c1;
  Found f;
  f.touch.key = PairKey{a.InstanceId(), b.InstanceId()};
  f.touch.trigger = trigger;
  f.touch.listened = MayListen(a) || MayListen(b);
  f.touch.ends = PairEnds{Handle<Collider>(&a), Handle<Collider>(&b),
                          Handle<RigidBody>(a.AttachedRigidBody()), Handle<RigidBody>(b.AttachedRigidBody())};
  f.slot = slots++;
  if (touchPoints_.size() < slots) touchPoints_.emplace_back().reserve(kPointsPerPair);
  if (impulses_.size() < slots) impulses_.emplace_back();
  touchPoints_[f.slot].clear();
  impulses_[f.slot] = Vec3(0.0f);
  found_.push_back(std::move(f));
  return found_.back();
}

void ContactEvents::CollectContacts() {
  // Built unsorted, then ordered by key; points and impulses stay in per-touch slots.
  found_.clear();
  size_t slots = 0;
  btDispatcher& dispatcher = *world_.getDispatcher();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const auto* info0 = InfoOf(m->getBody0());
    const auto* info1 = InfoOf(m->getBody1());
    if (!info0 || !info1) continue;
    const bool trigger = info0->trigger || info1->trigger;
    // Tested for overlap, trigger pairs have no manifolds of their own (see TriggerOverlaps).
    if (trigger && triggers_.Enabled()) continue;
    const float limit = trigger ? 0.0f : kContactDistance;
    // A pair's points all come from the manifold of its two objects; a compound body's manifold can hold
    // several pairs (one per child), so the search only looks at the pairs this manifold added.
    const size_t manifoldStart = found_.size();
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() > limit) continue;
      Collider* c0 = ColliderOf(info0, p.m_index0);
      Collider* c1 = ColliderOf(info1, p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c1->InstanceId() < c0->InstanceId();
      const PairKey key{std::min(c0->InstanceId(), c1->InstanceId()),
                        std::max(c0->InstanceId(), c1->InstanceId())};
      size_t at = manifoldStart;
      while (at < found_.size() && !(found_[at].touch.key == key)) ++at;
      if (at == found_.size()) AddTouch(*c0, *c1, trigger, slots);
      const Found& f = found_[at];
      if (trigger || !f.touch.listened) continue;
      // normalWorldOnB points from body 1 towards body 0.
      const Vec3 n0 = bt::ToVec(p.m_normalWorldOnB);
      const Vec3 towardsA = swap ? -n0 : n0;
      ContactPoint cp;
      cp.point = bt::ToVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      cp.normal = towardsA;
      cp.separation = p.getDistance();
      cp.impulse = p.getAppliedImpulse();
      impulses_[f.slot] += towardsA * cp.impulse;
      touchPoints_[f.slot].push_back(cp);
    }
  }
  for (const TriggerOverlaps::Overlap& o : triggers_.Found()) AddTouch(*o.a, *o.b, true, slots);
  std::sort(found_.begin(), found_.end(),
            [](const Found& x, const Found& y) { return x.touch.key < y.touch.key; });
  // A trigger pair met through two routes (a compound's full test) is one touch.
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const Found& x, const Found& y) { return x.touch.key == y.touch.key; }),
               found_.end());
  touches_.clear();
  slotOf_.clear();
  for (Found& f : found_) {
    touches_.push_back(std::move(f.touch));
    slotOf_.push_back(f.slot);
  }
}

Vec3 ContactEvents::PreStepVelocity(const RigidBody* b) {
  return b ? b->preStepVelocity_ : Vec3(0.0f);
}

void ContactEvents::AfterStep() {
  CollectContacts();
  updates_.clear();
  tracker_.Update(touches_, updates_);
  if (updates_.empty()) return;
  if (scene_ && scene_->IsTearingDown()) return;
  const bool nested = dispatching_;
  if (!nested) {
    queue_.clear();
    points_.clear();
    queueHead_ = 0;
  }
  for (const ContactPairTracker::Change& u : updates_) {
    Event e;
    e.change = u.change;
    e.trigger = u.trigger;
    e.key = u.key;
    e.ends = u.ends;
    if (u.touch >= 0 && !u.trigger) {
      const size_t slot = slotOf_[static_cast<size_t>(u.touch)];
      e.impulseOnA = impulses_[slot];
      e.relativeVelocityOfA = PreStepVelocity(u.ends.bodyA.Get()) - PreStepVelocity(u.ends.bodyB.Get());
      e.firstPoint = points_.size();
      e.pointCount = touchPoints_[slot].size();
      points_.insert(points_.end(), touchPoints_[slot].begin(), touchPoints_[slot].end());
    }
    queue_.push_back(std::move(e));
  }
  if (!nested) Emit();
}

void ContactEvents::ColliderLeft(const Collider& c) {
  updates_.clear();
  tracker_.EndPairsOf(c.InstanceId(), updates_);
  // A scene being torn down tells nobody that its contacts end.
  if (updates_.empty() || (scene_ && scene_->IsTearingDown())) return;
  if (!dispatching_) {
    queue_.clear();
    points_.clear();
    queueHead_ = 0;
  }
  for (const ContactPairTracker::Change& u : updates_) {
    Event e;
    e.change = PairChange::Exit;
    e.trigger = u.trigger;
    e.key = u.key;
    e.ends = u.ends;
    queue_.push_back(std::move(e));
  }
  // Inside a hook the exits wait behind the records being delivered; the walk below picks them up.
  if (!dispatching_) Emit();
}

void ContactEvents::Emit() {
  dispatching_ = true;
  // Hooks may queue more (exits of colliders they disable); the index walk picks them up. Records are
  // copied out: a hook that queues more may move the queue.
  while (queueHead_ < queue_.size()) {
    const Event e = queue_[queueHead_++];
    Deliver(e);
  }
  queue_.clear();
  points_.clear();
  queueHead_ = 0;
  dispatching_ = false;
}

void ContactEvents::Deliver(const Event& e) {
  Collider* a = e.ends.a.Get();
  Collider* b = e.ends.b.Get();
  if (!a || !b) return;
  const bool exit = e.change == PairChange::Exit;
  if (!exit && !tracker_.IsAlive(e.key)) return;
  DeliverSide(e, *a, e.ends.bodyA.Get(), *b, e.ends.bodyB.Get(), false);
  // The first side's hooks may have ended the pair; its exit is queued and the rest of this record dropped.
  if (!exit && !tracker_.IsAlive(e.key)) return;
  a = e.ends.a.Get();
  b = e.ends.b.Get();
  if (!a || !b) return;
  DeliverSide(e, *b, e.ends.bodyB.Get(), *a, e.ends.bodyA.Get(), true);
}

void ContactEvents::DeliverSide(const Event& e, Collider& self, RigidBody* selfBody, Collider& other,
                                RigidBody* otherBody, bool flip) {
  receivers_.clear();
  AddReceivers(*self.GetNode(), receivers_);
  if (selfBody && selfBody->GetNode() != self.GetNode()) AddReceivers(*selfBody->GetNode(), receivers_);
  if (receivers_.empty()) return;  // most level geometry listens to nothing
  // Hooks of this side may queue records (never deliver them): the list is walked by index.
  Collision& collision = collision_;
  if (!e.trigger) {
    collision.collider = &other;
    collision.node = other.GetNode();
    collision.rigidBody = otherBody;
    collision.thisCollider = &self;
    const float s = flip ? -1.0f : 1.0f;
    collision.impulse = e.impulseOnA * s;
    collision.relativeVelocity = e.relativeVelocityOfA * s;
    collision.contacts.assign(points_.begin() + static_cast<std::ptrdiff_t>(e.firstPoint),
                              points_.begin() + static_cast<std::ptrdiff_t>(e.firstPoint + e.pointCount));
    if (flip)
      for (auto& p : collision.contacts) p.normal = -p.normal;
  }
  for (size_t i = 0; i < receivers_.size(); ++i) {
    Behaviour* b = receivers_[i].Get();
    // Disabled behaviours still hear contacts (so a hook can enable them); inactive nodes do not.
    if (!b || !b->IsAwake() || b->IsRemoved() || !b->GetNode()->ActiveInHierarchy()) continue;
    if (e.trigger) {
      switch (e.change) {
        case PairChange::Enter:
          GuardedHook(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
          break;
        case PairChange::Stay:
          GuardedHook(*b, "OnTriggerStay", [&] { b->OnTriggerStay(other); });
          break;
        case PairChange::Exit:
          GuardedHook(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
          break;
      }
    } else {
      switch (e.change) {
        case PairChange::Enter:
          GuardedHook(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
          break;
        case PairChange::Stay:
          GuardedHook(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
          break;
        case PairChange::Exit:
          GuardedHook(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
          break;
      }
    }
  }
}

}  // namespace engine
