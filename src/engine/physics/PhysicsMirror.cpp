/*
 * Keeps a Bullet world in step with the colliders and bodies on the nodes. A solid collider under
 * a body becomes part of that body's shape, and the body is rebuilt whenever its set of shapes
 * changes; a trigger, or a collider without a body, gets a static object of its own. Values last
 * handed to Bullet are kept beside the live fields, and comparing the two decides whether a change
 * is applied in place, needs a new shape or needs a new registration. Bullet holds plain pointers
 * to shapes, objects and info records, so users are always detached before what they point to is
 * destroyed.
 */
#include "engine/physics/PhysicsMirror.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SpareList.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLookup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics_detail::InfoOf;
using physics_detail::LayerOf;

// Two solid objects pair only if one is dynamic, so a kinematic lift and a static wall never do. A
// trigger needs a body on either side: a static trigger meets a kinematic body, but not a bare
// static collider.
bool PhysicsMirror::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const auto* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!a || !b) return false;
  // A trigger riding on a body carries that body in its info, so this also keeps it from reporting
  // its own carrier.
  if (a->body && a->body == b->body) return false;
  if (!settings->LayersCollide(a->layer, b->layer)) return false;
  if (a->trigger || b->trigger) return a->body || b->body;
  return a->dynamic || b->dynamic;
}

PhysicsMirror::PhysicsMirror(const PhysicsSettings& s) : settings(s) {
  filter.settings = &settings;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  triggers.SetWorld(&world);
  triggers.SetEnabled(settings.triggerOverlapTests);
  world.setGravity(bt::ToBt(settings.gravity));
  world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Static level geometry does not move unless game code moves it, and then the pose sync updates its bounds.
  world.setForceUpdateAllAabbs(false);
  // The reserved capacity is also the limit: entries are parked only while there is room, so these
  // lists never reallocate.
  constexpr size_t kSpares = 32;
  spareColliderEntries.reserve(kSpares);
  spareBodyEntries.reserve(kSpares);
  spareList.reserve(kSpares);
  spareMemberLists.reserve(kSpares);
}

void PhysicsMirror::LendMemberList(std::vector<Collider*>& list) {
  // A list that already has a buffer keeps it; swapping would park nothing and lose the spare.
  if (list.capacity() > 0 || spareMemberLists.empty()) return;
  list.swap(spareMemberLists.back());
  spareMemberLists.pop_back();
}

void PhysicsMirror::KeepMemberList(std::vector<Collider*>& list) {
  // Clearing keeps the capacity, and that buffer is what gets parked. The swap leaves the caller
  // with an empty list that has none.
  list.clear();
  if (list.capacity() == 0 || spareMemberLists.size() == spareMemberLists.capacity()) return;
  spareMemberLists.emplace_back().swap(list);
}

std::vector<Collider*>& PhysicsMirror::CollidersOf(const Node& n) {
  if (auto it = collidersByNode.find(&n); it != collidersByNode.end()) return it->second;
  if (spareColliderEntries.empty()) return collidersByNode[&n];
  // A map node taken out earlier is given a new key and put back, which saves an allocation. The
  // key may only be changed while the node is outside the map, and the list is cleared because it
  // can still hold the former node's colliders.
  auto entry = std::move(spareColliderEntries.back());
  spareColliderEntries.pop_back();
  entry.key() = &n;
  entry.mapped().clear();
  return collidersByNode.insert(std::move(entry)).position->second;
}

void PhysicsMirror::ForgetColliders(const Node& n) {
  // For an unknown node the handle is empty and nothing happens; with the spares full, the handle
  // frees the entry as it goes out of scope.
  auto entry = collidersByNode.extract(&n);
  if (!entry.empty() && spareColliderEntries.size() < spareColliderEntries.capacity())
    spareColliderEntries.push_back(std::move(entry));
}

void PhysicsMirror::SetBodyOf(const Node& n, RigidBody* b) {
  if (auto it = bodiesByNode.find(&n); it != bodiesByNode.end()) {
    it->second = b;
  } else if (spareBodyEntries.empty()) {
    bodiesByNode.emplace(&n, b);
  } else {
    auto entry = std::move(spareBodyEntries.back());
    spareBodyEntries.pop_back();
    entry.key() = &n;
    entry.mapped() = b;
    bodiesByNode.insert(std::move(entry));
  }
}

void PhysicsMirror::ForgetBody(const Node& n) {
  auto entry = bodiesByNode.extract(&n);
  if (!entry.empty() && spareBodyEntries.size() < spareBodyEntries.capacity())
    spareBodyEntries.push_back(std::move(entry));
}

RigidBody* PhysicsMirror::FindBody(const Collider& c, const PhysicsWorld* self) const {
  // The walk starts at the collider's own node and goes up, so the nearest usable body wins.
  // Removed bodies and those not registered with this world are passed over, and null means the
  // collider stands alone.
  for (const Node* n = c.GetNode(); n; n = n->Parent())
    for (size_t i = 0; i < n->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<RigidBody*>(n->ComponentAt(i)); b && !b->IsRemoved() && b->world_ == self)
        return b;
  return nullptr;
}

// Solves world = body position + body rotation * pos for pos, and likewise for the rotation. With
// the body at (10, 0, 0) turned 90 degrees about y and the collider's centre at (10, 0, -2), pos
// is (2, 0, 0). The body's scale takes no part, as the shape already contains it.
void PhysicsMirror::RelativePose(const Collider& c, const RigidBody& b, Vec3& pos, Quat& rot) {
  const Transform& bt = b.GetNode()->GetTransform();
  const Quat inv = glm::inverse(bt.Rotation());
  rot = glm::normalize(inv * c.WorldRotation());
  pos = inv * (c.WorldCenter() - bt.Position());
}

// Bullet's body frame sits at the offset RebuildBody chose, not necessarily at the node. Whoever
// sets the body's transform from the node must go through this offset.
btTransform PhysicsMirror::BodyPose(const RigidBody& b) const {
  const Transform& t = b.GetNode()->GetTransform();
  const Quat q = t.Rotation();
  return bt::ToBt(t.Position() + q * b.comPos_, glm::normalize(q * b.comRot_));
}

bool PhysicsMirror::MakeShape(Collider& c) {
  try {
    // CreateShape throws before the assignment, so on failure the previous shape and the
    // remembered values below are untouched; Refresh relies on that.
    c.shape_ = c.CreateShape(c.AbsScale());
  } catch (const std::exception& e) {
    Log::Error("collider on '{}' left out of the physics world: {}", c.GetNode()->Path(), e.what());
    return false;
  }
  c.shape_->setUserPointer(&c);
  // What the shape was built from, for CheckFields to compare with the live fields.
  c.shapeKey_ = c.ShapeParams();
  c.shapeCenter_ = c.center_;
  c.shapeScale_ = c.AbsScale();
  c.shapeTrigger_ = c.isTrigger_;
  return true;
}

void PhysicsMirror::AddOwnObject(Collider& c) {
  // Filled before the object enters the world, since the pair filter reads it through the user
  // pointer. The last value is false because such an object is never dynamic, even when it rides
  // on a body.
  c.info_ = PhysicsObjectInfo{&c, c.body_, LayerOf(c), c.isTrigger_, false};
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape_.get());
  obj->setWorldTransform(bt::ToBt(c.WorldCenter(), c.WorldRotation()));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // Static objects sleep as Bullet's own static bodies do: their bounds are only refreshed when Sync moves
  // them. A trigger riding on a body stays awake so that it meets static triggers (fall zones) too.
  obj->setActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  obj->setFriction(c.friction_);
  obj->setRestitution(c.bounciness_);
  c.appliedFriction_ = c.friction_;
  c.appliedBounciness_ = c.bounciness_;
  obj->setUserPointer(&c.info_);
  FreshStartWhenEmpty();
  world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  c.object_ = std::move(obj);
}

void PhysicsMirror::RemoveOwnObject(Collider& c) {
  if (!c.object_) return;
  // Bodies asleep on this collider would stay asleep, floating where the floor was: wake whatever it
  // touches before it goes.
  btDispatcher* d = world.getDispatcher();
  for (int i = 0; d && i < d->getNumManifolds(); ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == c.object_.get()   ? m->getBody1()
                                     : m->getBody1() == c.object_.get() ? m->getBody0()
                                                                        : nullptr;
    if (other) const_cast<btCollisionObject*>(other)->activate(true);
  }
  // The world keeps a plain pointer, so the object must leave it before being destroyed.
  world.removeCollisionObject(c.object_.get());
  c.object_.reset();
}

// Expects a collider without an object and not yet in any of the body's lists. If the shape cannot
// be made, it stays out of the lists and the world, though body_ remains set.
void PhysicsMirror::Attach(Collider& c, RigidBody* body) {
  c.body_ = body;
  c.seenVersion_ = c.GetNode()->GetTransform().WorldVersion();
  if (!MakeShape(c)) return;
  if (body && !c.isTrigger_) {
    if (dynamic_cast<const btBvhTriangleMeshShape*>(c.shape_.get()) && !body->isKinematic_) {
      Log::Error(
          "MeshCollider on '{}' is under the dynamic body '{}': triangle meshes only work static or "
          "kinematic; the collider is left out",
          c.GetNode()->Path(), body->GetNode()->Path());
      c.shape_.reset();
      c.body_ = nullptr;
      return;
    }
    // The position in this list becomes the compound's child index, by which ColliderOf finds the
    // collider behind a hit. List and compound must therefore keep the same order.
    body->colliders_.push_back(&c);
    RebuildBody(*body);
  } else {
    if (body) body->triggers_.push_back(&c);
    AddOwnObject(c);
  }
}

void PhysicsMirror::Detach(Collider& c) {
  RemoveOwnObject(c);
  if (RigidBody* body = c.body_) {
    std::erase(body->triggers_, &c);
    // Only the loss of a solid part changes the body's shape; a trigger leaves the size unchanged
    // and spares the rebuild.
    const size_t before = body->colliders_.size();
    std::erase(body->colliders_, &c);
    if (before != body->colliders_.size() && body->world_) RebuildBody(*body);
  }
  c.body_ = nullptr;
  // Must follow the rebuild: until then the body uses this shape, directly or as a child of its
  // compound.
  c.shape_.reset();
}

// Applies the body's fields to Bullet; returns true when the object must be re-added (kinematic flip).
bool PhysicsMirror::ApplyBodyFields(RigidBody& b, bool force) {
  btRigidBody& rb = *b.body_;
  bool readd = false;
  // Bullet takes a mass of zero to mean static, so a dynamic body gets at least this much. The
  // remembered mass is the clamped one, which is why RebuildBody's -1 never matches and always
  // forces this block.
  const float mass = std::max(b.mass_, 1e-7f);
  if (force || b.appliedKinematic_ != b.isKinematic_ || b.appliedMass_ != mass) {
    if (b.isKinematic_) {
      rb.setMassProps(0.0f, btVector3(0, 0, 0));
      // Setting a zero mass also raises the static flag, which has to be cleared again for a
      // kinematic body.
      rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                           ~btCollisionObject::CF_STATIC_OBJECT);
      rb.setActivationState(DISABLE_DEACTIVATION);
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      const btCollisionShape* shape = rb.getCollisionShape();
      // Without solid colliders there is no volume to derive an inertia from, so each axis gets a
      // tenth of the mass: 1 for a mass of 10.
      if (shape == &emptyShape)
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
      else
        shape->calculateLocalInertia(mass, inertia);
      rb.setMassProps(mass, inertia);
      rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      if (!force && b.appliedKinematic_) {
        // A kinematic body turning dynamic starts from rest, not from the speed of its last sweep.
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
      }
      // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic would
      // otherwise never sleep again.
      rb.forceActivationState(ACTIVE_TAG);
      rb.activate(true);
    }
    rb.updateInertiaTensor();
    // Must be worked out before the remembered flag is overwritten. A forced pass happens before
    // the body is first added, so it asks for nothing here.
    readd = !force && b.appliedKinematic_ != b.isKinematic_;
    b.appliedKinematic_ = b.isKinematic_;
    b.appliedMass_ = mass;
    b.info_.dynamic = !b.isKinematic_;
  }
  if (force || b.appliedDrag_ != b.drag_ || b.appliedAngularDrag_ != b.angularDrag_) {
    // Bullet scales the velocity by (1 - damping) to the power of the time step, so this gives a
    // decay of exp(-drag * time). A drag of 1 becomes 0.632 and leaves about 37% of the speed
    // after one second; negative drag counts as none.
    auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(0.0f, d)), 0.0f, 1.0f); };
    rb.setDamping(damping(b.drag_), damping(b.angularDrag_));
    b.appliedDrag_ = b.drag_;
    b.appliedAngularDrag_ = b.angularDrag_;
  }
  if (force || b.appliedConstraints_ != b.constraints_) {
    const int k = b.constraints_;
    rb.setLinearFactor(btVector3((k & kFreezePositionX) ? 0.f : 1.f, (k & kFreezePositionY) ? 0.f : 1.f,
                                 (k & kFreezePositionZ) ? 0.f : 1.f));
    rb.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0.f : 1.f, (k & kFreezeRotationY) ? 0.f : 1.f,
                                  (k & kFreezeRotationZ) ? 0.f : 1.f));
    if (k & kFreezeRotation) {
      // Stop the frozen axes at once, as the factors only act on future impulses.
      btVector3 w = rb.getAngularVelocity() * rb.getAngularFactor();
      rb.setAngularVelocity(w);
    }
    b.appliedConstraints_ = b.constraints_;
  }
  if (force || b.appliedGravity_ != b.useGravity_) {
    if (b.useGravity_) {
      rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(world.getGravity());
    } else {
      // The flag is needed besides the zero gravity, because Bullet sets the world's gravity on a
      // body each time it is added, and every rebuild adds it again.
      rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb.setGravity(btVector3(0, 0, 0));
    }
    if (!b.isKinematic_) rb.activate(true);
    b.appliedGravity_ = b.useGravity_;
  }
  const int layer = b.GetNode()->Layer();
  // Existing pairs were let through or refused by the old layer; only adding the body anew makes
  // Bullet ask the filter again.
  if (b.info_.layer != layer) {
    b.info_.layer = layer;
    readd = true;
  }
  return readd;
}

void PhysicsMirror::FreshStartWhenEmpty() {
  if (world.getNumCollisionObjects() != 0) return;
  // Bullet keeps counters, proxy ids and the tree's shape from objects long gone; the pair order, and so
  // the order contacts are solved in, follows them.
  broadphase.resetPool(&dispatcher);
  solver.reset();
}

void PhysicsMirror::AddBodyToWorld(RigidBody& b) {
  FreshStartWhenEmpty();
  // The filter callback decides every pair; the groups only keep Bullet's own static/kinematic rules out.
  world.addRigidBody(b.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Builds the body's shape from its colliders and creates the Bullet body on first use. It is out
// of the world throughout, so contacts and pairs of the old shape go with it, and the result of
// ApplyBodyFields can be ignored as the body is added again anyway.
void PhysicsMirror::RebuildBody(RigidBody& b) {
  const bool inWorld = b.body_ && b.body_->isInWorld();
  if (inWorld) world.removeRigidBody(b.body_.get());
  std::unique_ptr<btCompoundShape> compound;
  btCollisionShape* shape = &emptyShape;
  b.comPos_ = Vec3(0.0f);
  b.comRot_ = Quat(1, 0, 0, 0);
  // A single collider is used without a compound, and the body frame moves onto it: a box 0.5
  // above the node gives comPos_ (0, 0.5, 0) and a zero local position. With several, the frame
  // stays at the node, which Bullet then takes as the centre of mass.
  if (b.colliders_.size() == 1) {
    Collider& c = *b.colliders_[0];
    RelativePose(c, b, b.comPos_, b.comRot_);
    c.localPos_ = Vec3(0.0f);
    c.localRot_ = Quat(1, 0, 0, 0);
    shape = c.shape_.get();
  } else if (b.colliders_.size() > 1) {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders_.size()));
    for (Collider* c : b.colliders_) {
      RelativePose(*c, b, c->localPos_, c->localRot_);
      compound->addChildShape(bt::ToBt(c->localPos_, c->localRot_), c->shape_.get());
    }
    shape = compound.get();
  }
  if (!b.body_) {
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, shape);
    b.body_ = std::make_unique<btRigidBody>(ci);
    b.body_->setUserPointer(&b.info_);
    b.body_->setLinearVelocity(bt::ToBt(b.velocity_));
    b.body_->setAngularVelocity(bt::ToBt(b.angularVelocity_));
    // Comes before ApplyBodyFields, which compares the layer stored here with the node's.
    b.info_ = PhysicsObjectInfo{nullptr, &b, b.GetNode()->Layer(), false, !b.isKinematic_};
    ApplyBodyFields(b, true);
  } else {
    b.body_->setCollisionShape(shape);
    b.appliedMass_ = -1.0f;  // recompute the inertia of the new shape
    ApplyBodyFields(b, false);
  }
  if (!b.colliders_.empty()) {
    // Bullet has one friction and one bounciness per body, so the first collider's values hold for
    // all of them.
    b.body_->setFriction(b.colliders_[0]->friction_);
    b.body_->setRestitution(b.colliders_[0]->bounciness_);
  }
  const btTransform pose = BodyPose(b);
  b.body_->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two poses; leaving the
  // old one would turn a jump into speed.
  b.body_->setInterpolationWorldTransform(pose);
  b.seenVersion_ = b.GetNode()->GetTransform().WorldVersion();
  AddBodyToWorld(b);
  b.compound_ = std::move(compound);  // the old compound dies after the body stopped using it
}

void PhysicsMirror::Refresh(Collider& c) {
  RigidBody* body = c.body_;
  if (c.object_) {
    RemoveOwnObject(c);
    // Attach enters the collider again, so without this it would be listed twice.
    if (body) std::erase(body->triggers_, &c);
    c.body_ = nullptr;
    c.shape_.reset();
    Attach(c, body);
    return;
  }
  if (body) {
    // The body still points at the old shape, so it is kept alive here and put back if the new one
    // fails.
    std::unique_ptr<btCollisionShape> old = std::move(c.shape_);
    if (!MakeShape(c)) {
      c.shape_ = std::move(old);
      return;
    }
    RebuildBody(*body);  // drops its use of the old shape before `old` dies
  }
}

// The trigger flag comes first because it decides where the collider lives, in a body's shape or
// in an object of its own, and a new shape alone cannot change that. Friction and bounciness are
// set in place, and only on a collider's own object.
PhysicsMirror::FieldChange PhysicsMirror::CheckFields(Collider& c) {
  if (c.isTrigger_ != c.shapeTrigger_) return FieldChange::Rehome;
  if (!c.shape_) return FieldChange::None;
  if (c.ShapeParams() != c.shapeKey_ || c.center_ != c.shapeCenter_) return FieldChange::Refresh;
  if (c.object_) {
    if (LayerOf(c) != c.info_.layer) return FieldChange::Refresh;
    if (c.appliedFriction_ != c.friction_ || c.appliedBounciness_ != c.bounciness_) {
      c.object_->setFriction(c.friction_);
      c.object_->setRestitution(c.bounciness_);
      c.appliedFriction_ = c.friction_;
      c.appliedBounciness_ = c.bounciness_;
    }
  }
  return FieldChange::None;
}

void PhysicsMirror::ApplyFieldChanges(const std::vector<Collider*>& list, PhysicsWorld& self) {
  // Sorted first and applied afterwards, so that registering does not disturb the walk over the
  // list. Each collider lands in at most one group.
  std::vector<Collider*> rehome, refresh;
  for (Collider* c : list) {
    switch (CheckFields(*c)) {
      case FieldChange::Rehome:
        rehome.push_back(c);
        break;
      case FieldChange::Refresh:
        refresh.push_back(c);
        break;
      case FieldChange::None:
        break;
    }
  }
  for (Collider* c : rehome) {
    self.Unregister(*c);
    if (c->IsActiveAndEnabled()) self.Register(*c);
  }
  // Looked at again because the registrations above may have changed a collider since it was
  // sorted.
  for (Collider* c : refresh)
    if (c->world_ == &self && c->shape_) Refresh(*c);
}

void PhysicsMirror::SyncFreshColliders(PhysicsWorld& self) {
  if (fresh.empty()) return;
  std::vector<Collider*> list = TakeSpare(spareList);
  // The pending list is emptied before any change is applied, so a collider added to it meanwhile
  // waits for the next call instead of altering the list being walked.
  list.swap(fresh);
  ApplyFieldChanges(list, self);
  GiveBack(spareList, list);
}

}  // namespace engine
