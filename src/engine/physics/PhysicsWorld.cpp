#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Resting contacts sit a hair apart; Bullet keeps points up to 2 cm away, which would report bodies that
// merely pass close by.
constexpr float kContactDistance = 0.01f;
// Bullet cannot cast an infinite ray.
constexpr float kLongestRay = 1.0e5f;

struct PairKey {
  uint64_t a = 0;  // the older collider's instance id
  uint64_t b = 0;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
  }
};

const PhysicsObjectInfo* InfoOf(const btCollisionObject* o) {
  return o ? static_cast<const PhysicsObjectInfo*>(o->getUserPointer()) : nullptr;
}

// The collider behind a hit on an object; `child` is the compound child index Bullet reports.
Collider* ColliderOf(const PhysicsObjectInfo* info, int child) {
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  if (!info->body) return nullptr;
  const auto& list = info->body->Colliders();
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list[0];
  if (child >= 0 && static_cast<size_t>(child) < list.size()) return list[static_cast<size_t>(child)];
  return nullptr;
}

int LayerOf(const Collider& c) {
  return c.GetNode()->Layer();
}

bool Accept(const Collider& c, uint32_t mask, bool hitTriggers) {
  if (!((mask >> LayerOf(c)) & 1u)) return false;
  return hitTriggers || !c.isTrigger;
}

// Broadphase pair filter: the collision matrix, the body/trigger rules and no pairs inside one body.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsSettings* settings = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const auto* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    if (a->body && a->body == b->body) return false;
    if (!settings->LayersCollide(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->body || b->body;
    return a->dynamic || b->dynamic;
  }
};

struct Contact {
  PairKey key;
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  bool listened = false;  // some node of the pair carries a component that may hear it
  Vec3 impulseOnA{0.0f};
  std::vector<ContactPoint> pointsForA;  // normals towards a
};

enum class EventKind { Enter, Stay, Exit };

struct Event {
  EventKind kind = EventKind::Enter;
  bool trigger = false;
  PairKey key;
  Handle<Collider> a, b;
  Handle<RigidBody> bodyA, bodyB;
  Vec3 impulseOnA{0.0f};
  Vec3 relativeVelocityOfA{0.0f};
  std::vector<ContactPoint> pointsForA;
};

struct Pair {
  Handle<Collider> a, b;
  Handle<RigidBody> bodyA, bodyB;
  bool trigger = false;
};

template <class Fn>
void GuardedHook(Behaviour& b, const char* hook, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error("{} of {} on '{}' failed: {}", hook, b.TypeName(), b.GetNode()->Path(), e.what());
  }
}

std::string Fmt(const Vec3& v) {
  return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z);
}

std::string LayerLabel(int layer) {
  const std::string& name = Layers::LayerToName(layer);
  return name.empty() ? std::to_string(layer) : name;
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(const PhysicsSettings& s) : settings(s) {
    filter.settings = &settings;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(bt::ToBt(settings.gravity));
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    // Static level geometry does not move unless game code moves it, and then Sync updates its bounds.
    world.setForceUpdateAllAabbs(false);
  }

  PhysicsSettings settings;
  PairFilter filter;
  btEmptyShape emptyShape;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  Scene* scene = nullptr;  // the scene of the registered components
  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  // The colliders by node: transform writes reach the mirror through the scene's moved-transform journal,
  // whose moved subtrees are looked up here instead of scanning every collider.
  std::unordered_map<const Node*, std::vector<Collider*>> collidersByNode;
  std::unordered_map<const Node*, RigidBody*> bodiesByNode;
  std::map<PairKey, Pair> pairs;
  std::vector<Collider*> fresh;    // registered since the last step
  std::vector<Collider*> changed;  // field changes found by SyncForStep
  std::vector<Event> queue;
  size_t queueHead = 0;
  bool dispatching = false;
  uint64_t syncedStamp = 0;
  int64_t steps = 0;
  float lastStep = 0.02f;

  // ---- registration ----
  RigidBody* FindBody(const Collider& c, PhysicsWorld* self) const {
    for (const Node* n = c.GetNode(); n; n = n->Parent())
      for (RigidBody* b : n->GetComponents<RigidBody>())
        if (b->world_ == self) return b;
    return nullptr;
  }

  static void RelativePose(const Collider& c, const RigidBody& b, Vec3& pos, Quat& rot) {
    const Transform& bt = b.GetNode()->GetTransform();
    const Quat inv = glm::inverse(bt.Rotation());
    rot = glm::normalize(inv * c.WorldRotation());
    pos = inv * (c.WorldCenter() - bt.Position());
  }

  btTransform BodyPose(const RigidBody& b) const {
    const Transform& t = b.GetNode()->GetTransform();
    const Quat q = t.Rotation();
    return bt::ToBt(t.Position() + q * b.comPos_, glm::normalize(q * b.comRot_));
  }

  bool MakeShape(Collider& c) {
    try {
      c.shape_ = c.CreateShape(c.AbsScale());
    } catch (const std::exception& e) {
      Log::Error("collider on '{}' left out of the physics world: {}", c.GetNode()->Path(), e.what());
      return false;
    }
    c.shape_->setUserPointer(&c);
    c.shapeKey_ = c.ShapeParams();
    c.shapeCenter_ = c.center;
    c.shapeScale_ = c.AbsScale();
    c.shapeTrigger_ = c.isTrigger;
    return true;
  }

  void AddOwnObject(Collider& c) {
    c.info_ = PhysicsObjectInfo{&c, c.body_, LayerOf(c), c.isTrigger, false};
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c.shape_.get());
    obj->setWorldTransform(bt::ToBt(c.WorldCenter(), c.WorldRotation()));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Static objects sleep as Bullet's own static bodies do: their bounds are only refreshed when Sync moves
    // them. A trigger riding on a body stays awake so that it meets static triggers (fall zones) too.
    obj->setActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setFriction(c.friction);
    obj->setRestitution(c.bounciness);
    c.appliedFriction_ = c.friction;
    c.appliedBounciness_ = c.bounciness;
    obj->setUserPointer(&c.info_);
    world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    c.object_ = std::move(obj);
  }

  void RemoveOwnObject(Collider& c) {
    if (!c.object_) return;
    // Bodies asleep on this collider would stay asleep, floating where the floor was: wake whatever it
    // touches before it goes.
    btDispatcher* dispatcher = world.getDispatcher();
    for (int i = 0; dispatcher && i < dispatcher->getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const btCollisionObject* other = m->getBody0() == c.object_.get()   ? m->getBody1()
                                       : m->getBody1() == c.object_.get() ? m->getBody0()
                                                                          : nullptr;
      if (other) const_cast<btCollisionObject*>(other)->activate(true);
    }
    world.removeCollisionObject(c.object_.get());
    c.object_.reset();
  }

  void Attach(Collider& c, RigidBody* body) {
    c.body_ = body;
    c.seenVersion_ = c.GetNode()->GetTransform().WorldVersion();
    if (!MakeShape(c)) return;
    if (body && !c.isTrigger) {
      if (dynamic_cast<const btBvhTriangleMeshShape*>(c.shape_.get()) && !body->isKinematic) {
        Log::Error(
            "MeshCollider on '{}' is under the dynamic body '{}': triangle meshes only work static or "
            "kinematic; the collider is left out",
            c.GetNode()->Path(), body->GetNode()->Path());
        c.shape_.reset();
        c.body_ = nullptr;
        return;
      }
      body->colliders_.push_back(&c);
      RebuildBody(*body);
    } else {
      if (body) body->triggers_.push_back(&c);
      AddOwnObject(c);
    }
  }

  void Detach(Collider& c) {
    RemoveOwnObject(c);
    if (RigidBody* body = c.body_) {
      std::erase(body->triggers_, &c);
      const size_t before = body->colliders_.size();
      std::erase(body->colliders_, &c);
      if (before != body->colliders_.size() && body->world_) RebuildBody(*body);
    }
    c.body_ = nullptr;
    c.shape_.reset();
  }

  // Applies the body's fields to Bullet; returns true when the object must be re-added (kinematic flip).
  bool ApplyBodyFields(RigidBody& b, bool force) {
    btRigidBody& rb = *b.body_;
    bool readd = false;
    const float mass = std::max(b.mass, 1e-7f);
    if (force || b.appliedKinematic_ != b.isKinematic || b.appliedMass_ != mass) {
      if (b.isKinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                             ~btCollisionObject::CF_STATIC_OBJECT);
        rb.setActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
      } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb.getCollisionShape();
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
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
      }
      rb.updateInertiaTensor();
      readd = !force && b.appliedKinematic_ != b.isKinematic;
      b.appliedKinematic_ = b.isKinematic;
      b.appliedMass_ = mass;
      b.info_.dynamic = !b.isKinematic;
    }
    if (force || b.appliedDrag_ != b.drag || b.appliedAngularDrag_ != b.angularDrag) {
      auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(0.0f, d)), 0.0f, 1.0f); };
      rb.setDamping(damping(b.drag), damping(b.angularDrag));
      b.appliedDrag_ = b.drag;
      b.appliedAngularDrag_ = b.angularDrag;
    }
    if (force || b.appliedConstraints_ != b.constraints) {
      const int k = b.constraints;
      rb.setLinearFactor(btVector3((k & kFreezePositionX) ? 0.f : 1.f, (k & kFreezePositionY) ? 0.f : 1.f,
                                   (k & kFreezePositionZ) ? 0.f : 1.f));
      rb.setAngularFactor(btVector3((k & kFreezeRotationX) ? 0.f : 1.f, (k & kFreezeRotationY) ? 0.f : 1.f,
                                    (k & kFreezeRotationZ) ? 0.f : 1.f));
      if (k & kFreezeRotation) {
        // Stop the frozen axes at once, as the factors only act on future impulses.
        btVector3 w = rb.getAngularVelocity() * rb.getAngularFactor();
        rb.setAngularVelocity(w);
      }
      b.appliedConstraints_ = b.constraints;
    }
    if (force || b.appliedGravity_ != b.useGravity) {
      if (b.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world.getGravity());
      } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
      }
      if (!b.isKinematic) rb.activate(true);
      b.appliedGravity_ = b.useGravity;
    }
    const int layer = b.GetNode()->Layer();
    if (b.info_.layer != layer) {
      b.info_.layer = layer;
      readd = true;
    }
    return readd;
  }

  void AddBodyToWorld(RigidBody& b) {
    // The filter callback decides every pair; the groups only keep Bullet's own static/kinematic rules out.
    world.addRigidBody(b.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  void RebuildBody(RigidBody& b) {
    const bool inWorld = b.body_ && b.body_->isInWorld();
    if (inWorld) world.removeRigidBody(b.body_.get());
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &emptyShape;
    b.comPos_ = Vec3(0.0f);
    b.comRot_ = Quat(1, 0, 0, 0);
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
      b.info_ = PhysicsObjectInfo{nullptr, &b, b.GetNode()->Layer(), false, !b.isKinematic};
      ApplyBodyFields(b, true);
    } else {
      b.body_->setCollisionShape(shape);
      b.appliedMass_ = -1.0f;  // recompute the inertia of the new shape
      ApplyBodyFields(b, false);
    }
    if (!b.colliders_.empty()) {
      b.body_->setFriction(b.colliders_[0]->friction);
      b.body_->setRestitution(b.colliders_[0]->bounciness);
    }
    const btTransform pose = BodyPose(b);
    b.body_->setWorldTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    b.seenVersion_ = b.GetNode()->GetTransform().WorldVersion();
    AddBodyToWorld(b);
    b.compound_ = std::move(compound);  // the old compound dies after the body stopped using it
  }

  // ---- pairs and events ----
  static Event ExitOf(const PairKey& key, const Pair& p) {
    Event e;
    e.kind = EventKind::Exit;
    e.trigger = p.trigger;
    e.key = key;
    e.a = p.a;
    e.b = p.b;
    e.bodyA = p.bodyA;
    e.bodyB = p.bodyB;
    return e;
  }

  std::vector<Event> EndPairsOf(const Collider& c) {
    std::vector<Event> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->second.a.Raw() == &c || it->second.b.Raw() == &c) {
        exits.push_back(ExitOf(it->first, it->second));
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
    return exits;
  }

  // Delivers `events` (and empties it): now, or after the records being delivered when inside a hook.
  void Emit(std::vector<Event>& events) {
    // A scene being torn down tells nobody that its contacts end.
    if (events.empty() || (scene && scene->IsTearingDown())) {
      events.clear();
      return;
    }
    if (dispatching) {
      for (auto& e : events) queue.push_back(std::move(e));
      events.clear();
      return;
    }
    queue.swap(events);
    events.clear();
    queueHead = 0;
    Dispatch();
  }

  void Dispatch() {
    dispatching = true;
    // Hooks may queue more (exits of colliders they disable); the index walk picks them up.
    while (queueHead < queue.size()) {
      Event e = std::move(queue[queueHead++]);
      Deliver(e);
    }
    queue.clear();
    queueHead = 0;
    dispatching = false;
  }

  static bool IsPhysicsComponent(const Component& c) {
    // Exact type identity is a pointer compare; it spares a failing dynamic_cast on every collider and body.
    const std::type_info& t = typeid(c);
    return &t == &typeid(BoxCollider) || &t == &typeid(SphereCollider) || &t == &typeid(CapsuleCollider) ||
           &t == &typeid(MeshCollider) || &t == &typeid(RigidBody);
  }

  static bool NodeMayListen(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
      if (!IsPhysicsComponent(*node.ComponentAt(i))) return true;
    return false;
  }

  // False when the nodes of the collider hold nothing but physics components: nobody can hear its contacts,
  // so its records are not even built (level geometry touching runners without scripts).
  static bool MayListen(const Collider& c) {
    const RigidBody* body = c.AttachedRigidBody();
    return NodeMayListen(*c.GetNode()) ||
           (body && body->GetNode() != c.GetNode() && NodeMayListen(*body->GetNode()));
  }

  static void AddReceivers(const Node& node, std::vector<Handle<Behaviour>>& out) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
      Component* c = node.ComponentAt(i);
      if (IsPhysicsComponent(*c)) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->IsRemoved()) out.emplace_back(b);
    }
  }

  static std::vector<Handle<Behaviour>> Receivers(Collider& c, RigidBody* body) {
    std::vector<Handle<Behaviour>> out;
    AddReceivers(*c.GetNode(), out);
    if (body && body->GetNode() != c.GetNode()) AddReceivers(*body->GetNode(), out);
    return out;
  }

  void DeliverSide(const Event& e, Collider& self, RigidBody* selfBody, Collider& other, RigidBody* otherBody,
                   bool flip) {
    const std::vector<Handle<Behaviour>> receivers = Receivers(self, selfBody);
    if (receivers.empty()) return;  // most level geometry listens to nothing
    Collision collision;
    if (!e.trigger) {
      collision.collider = &other;
      collision.node = other.GetNode();
      collision.rigidBody = otherBody;
      collision.thisCollider = &self;
      const float s = flip ? -1.0f : 1.0f;
      collision.impulse = e.impulseOnA * s;
      collision.relativeVelocity = e.relativeVelocityOfA * s;
      collision.contacts = e.pointsForA;
      if (flip)
        for (auto& p : collision.contacts) p.normal = -p.normal;
    }
    for (const auto& h : receivers) {
      Behaviour* b = h.Get();
      // Disabled behaviours still hear contacts (so a hook can enable them); inactive nodes do not.
      if (!b || !b->IsAwake() || b->IsRemoved() || !b->GetNode()->ActiveInHierarchy()) continue;
      if (e.trigger) {
        switch (e.kind) {
          case EventKind::Enter:
            GuardedHook(*b, "OnTriggerEnter", [&] { b->OnTriggerEnter(other); });
            break;
          case EventKind::Stay:
            GuardedHook(*b, "OnTriggerStay", [&] { b->OnTriggerStay(other); });
            break;
          case EventKind::Exit:
            GuardedHook(*b, "OnTriggerExit", [&] { b->OnTriggerExit(other); });
            break;
        }
      } else {
        switch (e.kind) {
          case EventKind::Enter:
            GuardedHook(*b, "OnCollisionEnter", [&] { b->OnCollisionEnter(collision); });
            break;
          case EventKind::Stay:
            GuardedHook(*b, "OnCollisionStay", [&] { b->OnCollisionStay(collision); });
            break;
          case EventKind::Exit:
            GuardedHook(*b, "OnCollisionExit", [&] { b->OnCollisionExit(collision); });
            break;
        }
      }
    }
  }

  bool StillPaired(const Event& e) const {
    auto it = pairs.find(e.key);
    return it != pairs.end() && it->second.a.Raw() == e.a.Raw() && it->second.b.Raw() == e.b.Raw();
  }

  void Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    if (e.kind != EventKind::Exit && !StillPaired(e)) return;
    DeliverSide(e, *a, e.bodyA.Get(), *b, e.bodyB.Get(), false);
    // The first side's hooks may have ended the pair; its exit is queued and the rest of this record dropped.
    if (e.kind != EventKind::Exit && !StillPaired(e)) return;
    a = e.a.Get();
    b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(e, *b, e.bodyB.Get(), *a, e.bodyA.Get(), true);
  }

  // Reused from step to step to spare the allocations.
  std::vector<Event> exitBuffer, enterBuffer, stayBuffer, allBuffer;
  std::vector<Contact> contactBuffer;
  std::unordered_map<PairKey, size_t, PairKeyHash> contactIndex;

  std::vector<Contact>& CollectContacts() {
    std::vector<Contact>& contacts = contactBuffer;
    std::unordered_map<PairKey, size_t, PairKeyHash>& index = contactIndex;
    contacts.clear();
    index.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const int n = m->getNumContacts();
      if (n == 0) continue;
      const auto* info0 = InfoOf(m->getBody0());
      const auto* info1 = InfoOf(m->getBody1());
      if (!info0 || !info1) continue;
      const bool trigger = info0->trigger || info1->trigger;
      const float limit = trigger ? 0.0f : kContactDistance;
      for (int k = 0; k < n; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() > limit) continue;
        Collider* c0 = ColliderOf(info0, p.m_index0);
        Collider* c1 = ColliderOf(info1, p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const bool swap = c1->InstanceId() < c0->InstanceId();
        const PairKey key{std::min(c0->InstanceId(), c1->InstanceId()),
                          std::max(c0->InstanceId(), c1->InstanceId())};
        auto [it, added] = index.try_emplace(key, contacts.size());
        if (added) {
          Contact c;
          c.key = key;
          c.a = swap ? c1 : c0;
          c.b = swap ? c0 : c1;
          c.trigger = trigger;
          c.listened = MayListen(*c.a) || MayListen(*c.b);
          contacts.push_back(std::move(c));
        }
        Contact& c = contacts[it->second];
        if (trigger || !c.listened) continue;
        // normalWorldOnB points from body 1 towards body 0.
        const Vec3 n0 = bt::ToVec(p.m_normalWorldOnB);
        const Vec3 towardsA = swap ? -n0 : n0;
        ContactPoint cp;
        cp.point = bt::ToVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        cp.normal = towardsA;
        cp.separation = p.getDistance();
        cp.impulse = p.getAppliedImpulse();
        c.impulseOnA += towardsA * cp.impulse;
        c.pointsForA.push_back(cp);
      }
    }
    std::sort(contacts.begin(), contacts.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    return contacts;
  }

  static Vec3 PreStepVelocity(const Collider& c) {
    const RigidBody* b = c.AttachedRigidBody();
    return b ? b->preStepVelocity_ : Vec3(0.0f);
  }

  void UpdatePairsAndDispatch() {
    std::vector<Contact>& contacts = CollectContacts();
    std::vector<Event>& exits = exitBuffer;
    std::vector<Event>& enters = enterBuffer;
    std::vector<Event>& stays = stayBuffer;
    exits.clear();
    enters.clear();
    stays.clear();
    std::map<PairKey, Pair> next;
    for (Contact& c : contacts) {
      if (!c.listened) {
        // Bookkeeping only: the pair must still end with exits if a listener appears meanwhile.
        auto old = pairs.find(c.key);
        const bool continuing = old != pairs.end() && old->second.trigger == c.trigger &&
                                old->second.a.Raw() == c.a && old->second.b.Raw() == c.b;
        RigidBody* bodyA = c.a->AttachedRigidBody();
        RigidBody* bodyB = c.b->AttachedRigidBody();
        if (continuing) {
          auto node = pairs.extract(old);
          if (node.mapped().bodyA.Raw() != bodyA) node.mapped().bodyA = Handle<RigidBody>(bodyA);
          if (node.mapped().bodyB.Raw() != bodyB) node.mapped().bodyB = Handle<RigidBody>(bodyB);
          next.insert(std::move(node));
          continue;
        }
        if (old != pairs.end()) {
          exits.push_back(ExitOf(old->first, old->second));
          pairs.erase(old);
        }
        next[c.key] = Pair{Handle<Collider>(c.a), Handle<Collider>(c.b), Handle<RigidBody>(bodyA),
                           Handle<RigidBody>(bodyB), c.trigger};
        continue;
      }
      Event e;
      e.trigger = c.trigger;
      e.key = c.key;
      e.a = Handle<Collider>(c.a);
      e.b = Handle<Collider>(c.b);
      e.bodyA = Handle<RigidBody>(c.a->AttachedRigidBody());
      e.bodyB = Handle<RigidBody>(c.b->AttachedRigidBody());
      e.impulseOnA = c.impulseOnA;
      e.relativeVelocityOfA = PreStepVelocity(*c.a) - PreStepVelocity(*c.b);
      e.pointsForA = std::move(c.pointsForA);
      auto old = pairs.find(c.key);
      const bool continuing = old != pairs.end() && old->second.trigger == c.trigger &&
                              old->second.a.Raw() == c.a && old->second.b.Raw() == c.b;
      if (old != pairs.end() && !continuing) {
        exits.push_back(ExitOf(old->first, old->second));
        pairs.erase(old);
      }
      e.kind = continuing ? EventKind::Stay : EventKind::Enter;
      if (continuing) {
        auto node = pairs.extract(old);  // moves the entry over without a new allocation
        if (node.mapped().bodyA.Raw() != e.bodyA.Raw()) node.mapped().bodyA = e.bodyA;
        if (node.mapped().bodyB.Raw() != e.bodyB.Raw()) node.mapped().bodyB = e.bodyB;
        next.insert(std::move(node));
      } else {
        next[c.key] = Pair{e.a, e.b, e.bodyA, e.bodyB, c.trigger};
      }
      (continuing ? stays : enters).push_back(std::move(e));
    }
    for (auto& [key, p] : pairs) exits.push_back(ExitOf(key, p));  // what is left ended this step
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    pairs = std::move(next);
    std::vector<Event>& all = allBuffer;
    all.clear();
    for (auto* group : {&exits, &enters, &stays})
      for (auto& e : *group) all.push_back(std::move(e));
    Emit(all);
  }

  // ---- synchronisation ----
  void TeleportBody(RigidBody& b) {
    const btTransform pose = BodyPose(b);
    b.body_->setWorldTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    if (!b.isKinematic) b.body_->activate(true);
    world.updateSingleAabb(b.body_.get());
  }

  void SyncColliderPose(Collider& c) {
    if (c.AbsScale() != c.shapeScale_) {
      Refresh(c);
      return;
    }
    if (c.object_) {
      c.object_->setWorldTransform(bt::ToBt(c.WorldCenter(), c.WorldRotation()));
      world.updateSingleAabb(c.object_.get());
      return;
    }
    RigidBody* b = c.body_;
    if (!b || c.GetNode() == b->GetNode()) return;
    // A child collider of a body: only a change of its pose relative to the body matters.
    Vec3 pos;
    Quat rot;
    RelativePose(c, *b, pos, rot);
    const bool single = b->colliders_.size() == 1;
    const Vec3 oldPos = single ? b->comPos_ : c.localPos_;
    const Quat oldRot = single ? b->comRot_ : c.localRot_;
    if (glm::all(glm::lessThan(glm::abs(pos - oldPos), Vec3(1e-5f))) &&
        std::abs(glm::dot(rot, oldRot)) > 1.0f - 1e-7f)
      return;
    if (single) {
      b->comPos_ = pos;
      b->comRot_ = rot;
      TeleportBody(*b);
    } else {
      auto it = std::find(b->colliders_.begin(), b->colliders_.end(), &c);
      c.localPos_ = pos;
      c.localRot_ = rot;
      b->compound_->updateChildTransform(static_cast<int>(it - b->colliders_.begin()), bt::ToBt(pos, rot),
                                         true);
      world.updateSingleAabb(b->body_.get());
    }
  }

  // Rebuilds a collider whose shape parameters changed, keeping its pairs (same collider, same partners).
  void Refresh(Collider& c) {
    RigidBody* body = c.body_;
    if (c.object_) {
      RemoveOwnObject(c);
      if (body) std::erase(body->triggers_, &c);
      c.body_ = nullptr;
      c.shape_.reset();
      Attach(c, body);
      return;
    }
    if (body) {
      std::unique_ptr<btCollisionShape> old = std::move(c.shape_);
      if (!MakeShape(c)) {
        c.shape_ = std::move(old);
        return;
      }
      RebuildBody(*body);  // drops its use of the old shape before `old` dies
    }
  }

  // The colliders in the subtree of a node whose transform was written: their poses follow it. With
  // `fieldChanges`, a static collider is also checked for field changes (and rebuilt by the caller).
  void SyncMovedSubtree(const Node& n, std::vector<Collider*>* fieldChanges) {
    if (auto it = bodiesByNode.find(&n); it != bodiesByNode.end()) {
      RigidBody& b = *it->second;
      const uint64_t v = n.GetTransform().WorldVersion();
      if (b.body_ && v != b.seenVersion_) {
        b.seenVersion_ = v;
        TeleportBody(b);
      }
    }
    if (auto it = collidersByNode.find(&n); it != collidersByNode.end()) {
      const uint64_t v = n.GetTransform().WorldVersion();
      for (Collider* c : it->second) {
        if (v == c->seenVersion_) continue;
        c->seenVersion_ = v;
        if (fieldChanges && !c->body_ && CheckFields(*c) != FieldChange::None) {
          fieldChanges->push_back(c);
          continue;
        }
        if (c->shape_) SyncColliderPose(*c);
      }
    }
    for (size_t i = 0; i < n.ChildCount(); ++i) {
      const Node& child = *n.Child(i);
      if (child.GetTransform().WatchedBelow() > 0) SyncMovedSubtree(child, fieldChanges);
    }
  }

  void SyncJournal(std::vector<Collider*>* fieldChanges) {
    if (!scene) return;
    for (const Handle<Node>& h : scene->TakeMovedTransforms())
      if (const Node* n = h.Get()) SyncMovedSubtree(*n, fieldChanges);
  }

  void SyncTransforms() {
    const uint64_t stamp = Transform::LatestWorldVersion();
    if (stamp == syncedStamp) return;
    SyncJournal(nullptr);
    syncedStamp = Transform::LatestWorldVersion();
  }

  enum class FieldChange { None, Rehome, Refresh };

  FieldChange CheckFields(Collider& c) {
    if (c.isTrigger != c.shapeTrigger_) return FieldChange::Rehome;
    if (!c.shape_) return FieldChange::None;
    if (c.ShapeParams() != c.shapeKey_ || c.center != c.shapeCenter_) return FieldChange::Refresh;
    if (c.object_) {
      if (LayerOf(c) != c.info_.layer) return FieldChange::Refresh;
      if (c.appliedFriction_ != c.friction || c.appliedBounciness_ != c.bounciness) {
        c.object_->setFriction(c.friction);
        c.object_->setRestitution(c.bounciness);
        c.appliedFriction_ = c.friction;
        c.appliedBounciness_ = c.bounciness;
      }
    }
    return FieldChange::None;
  }

  void ApplyFieldChanges(const std::vector<Collider*>& list, PhysicsWorld* self) {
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
      self->Unregister(*c);
      if (c->IsActiveAndEnabled()) self->Register(*c);
    }
    for (Collider* c : refresh)
      if (c->world_ == self && c->shape_) Refresh(*c);
  }

  // Colliders added since the last step: code usually sets their fields right after AddComponent, and the
  // next query must see those values even before a step.
  void SyncFreshColliders(PhysicsWorld* self) {
    if (fresh.empty()) return;
    std::vector<Collider*> list;
    list.swap(fresh);
    ApplyFieldChanges(list, self);
  }

  static constexpr size_t kStaticPollSteps = static_cast<size_t>(PhysicsWorld::kStaticFieldSteps);

  // Before a step: field changes and transform writes in one walk over the bodies and colliders.
  void SyncForStep(PhysicsWorld* self) {
    fresh.clear();
    changed.clear();
    for (RigidBody* b : bodies) {
      if (!b->body_) continue;
      if (ApplyBodyFields(*b, false)) {
        world.removeRigidBody(b->body_.get());
        AddBodyToWorld(*b);
      }
      for (Collider* c : b->colliders_)
        if (CheckFields(*c) != FieldChange::None) changed.push_back(c);
      for (Collider* c : b->triggers_)
        if (CheckFields(*c) != FieldChange::None) changed.push_back(c);
    }
    // Transform writes since the last sync: bodies teleport, colliders follow.
    SyncJournal(&changed);
    // Field changes of static colliders that did not move: an eighth of them per step.
    const size_t phase = static_cast<size_t>(steps) % kStaticPollSteps;
    for (size_t i = phase; i < colliders.size(); i += kStaticPollSteps) {
      Collider& c = *colliders[i];
      if (!c.body_ && CheckFields(c) != FieldChange::None) changed.push_back(&c);
    }
    if (!changed.empty()) {
      std::sort(changed.begin(), changed.end());
      changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
      const std::vector<Collider*> list = changed;
      ApplyFieldChanges(list, self);
    }
    syncedStamp = Transform::LatestWorldVersion();
  }

  void ApplyMoves() {
    for (RigidBody* b : bodies) {
      b->movedThisStep_ = false;
      if (!b->body_ || (!b->hasMovePosition_ && !b->hasMoveRotation_)) continue;
      // The part not given comes from the body, which Sync has just aligned with the node.
      const btTransform current = b->body_->getWorldTransform();
      const Quat bodyRot = bt::ToQuat(current.getRotation());
      const Quat nodeRot =
          b->hasMoveRotation_ ? b->moveRotation_ : glm::normalize(bodyRot * glm::inverse(b->comRot_));
      const Vec3 nodePos =
          b->hasMovePosition_ ? b->movePosition_ : bt::ToVec(current.getOrigin()) - nodeRot * b->comPos_;
      b->hasMovePosition_ = b->hasMoveRotation_ = false;
      const btTransform pose = bt::ToBt(nodePos + nodeRot * b->comPos_, glm::normalize(nodeRot * b->comRot_));
      b->body_->setWorldTransform(pose);
      // A kinematic body keeps its previous interpolation pose: Bullet derives its velocity from the sweep.
      // Both kinds are awake now, so Bullet refreshes their bounds in the step.
      if (!b->isKinematic) {
        b->body_->setInterpolationWorldTransform(pose);
        b->body_->activate(true);
      }
      b->movedThisStep_ = true;
    }
  }

  void WriteBack(float dt) {
    for (RigidBody* b : bodies) {
      if (!b->body_) continue;
      btRigidBody& rb = *b->body_;
      if (b->isKinematic ? !b->movedThisStep_ : !rb.isActive()) continue;
      btTransform pose = rb.getWorldTransform();
      if (!b->isKinematic && b->maxDepenetrationVelocity > 0.0f) {
        // Split impulses push overlapping bodies apart by moving them, not by speeding them up; cap how far.
        const btVector3 before = bt::ToBt(b->preStepPosition_);
        const btVector3 push = pose.getOrigin() - before - rb.getLinearVelocity() * dt;
        const float limit = b->maxDepenetrationVelocity * dt;
        if (push.length() > limit) {
          pose.setOrigin(before + rb.getLinearVelocity() * dt + push * (limit / push.length()));
          rb.setWorldTransform(pose);
        }
      }
      const Quat bodyRot = bt::ToQuat(pose.getRotation());
      const Quat nodeRot = glm::normalize(bodyRot * glm::inverse(b->comRot_));
      const Vec3 nodePos = bt::ToVec(pose.getOrigin()) - nodeRot * b->comPos_;
      Node& node = *b->GetNode();
      Transform& t = node.GetTransform();
      // A top-level node's local pose is its world pose: skip the inverse of the hidden root's matrix.
      const Node* parent = node.Parent();
      const Transform* pt = parent ? &parent->GetTransform() : nullptr;
      if (pt && parent->IsRoot() && pt->LocalPosition() == Vec3(0.0f) &&
          pt->LocalRotation() == Quat(1, 0, 0, 0) && pt->LocalScale() == Vec3(1.0f))
        t.SetLocalPose(nodePos, nodeRot, t.LocalScale());
      else
        t.SetPositionAndRotation(nodePos, nodeRot);
      b->seenVersion_ = t.WorldVersion();
      // Triggers riding on the body follow it now, not one step late.
      if (!b->triggers_.empty()) {
        const std::vector<Collider*> riding = b->triggers_;  // a rebuilt shape re-lists the trigger
        for (Collider* trigger : riding) {
          trigger->seenVersion_ = trigger->GetNode()->GetTransform().WorldVersion();
          SyncColliderPose(*trigger);
        }
      }
    }
    // A body whose node sits under a body that just moved follows it like a transform write.
    for (RigidBody* b : bodies) {
      if (!b->body_) continue;
      const uint64_t v = b->GetNode()->GetTransform().WorldVersion();
      if (v == b->seenVersion_) continue;
      b->seenVersion_ = v;
      TeleportBody(*b);
    }
    // Everything Bullet mirrors now matches the nodes: the poses just written need no sync, and until game
    // code writes a pose, the next sync has nothing to do.
    if (scene) scene->TakeMovedTransforms();
    syncedStamp = Transform::LatestWorldVersion();
  }
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(PhysicsSettings::Project()) {}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (scene teardown order) must not call back into it.
  for (Collider* c : impl_->colliders) {
    impl_->RemoveOwnObject(*c);
    c->world_ = nullptr;
    c->body_ = nullptr;
  }
  for (RigidBody* b : impl_->bodies) {
    if (b->body_ && b->body_->isInWorld()) impl_->world.removeRigidBody(b->body_.get());
    b->world_ = nullptr;
  }
}

void PhysicsWorld::OnFixedStep(Scene&, float fixedDeltaTime) {
  Step(fixedDeltaTime);
}

void PhysicsWorld::Step(float seconds) {
  Impl& m = *impl_;
  if (seconds <= 0.0f) return;
  m.SyncForStep(this);
  m.ApplyMoves();
  for (RigidBody* b : m.bodies)
    if (b->body_) {
      b->preStepVelocity_ = bt::ToVec(b->body_->getLinearVelocity());
      b->preStepPosition_ = bt::ToVec(b->body_->getWorldTransform().getOrigin());
    }
  m.world.stepSimulation(seconds, 0, seconds);
  m.lastStep = seconds;
  m.WriteBack(seconds);
  ++m.steps;
  m.UpdatePairsAndDispatch();
}

const PhysicsSettings& PhysicsWorld::Settings() const {
  return impl_->settings;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  impl_->settings.SetLayersCollide(a, b, collide);
  // Pairs already in the cache were admitted under the old matrix: drop them so the filter runs again.
  auto* cache = impl_->broadphase.getOverlappingPairCache();
  btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle())
      cache->cleanProxyFromPairs(proxy, &impl_->dispatcher);
  for (int i = 0; i < objects.size(); ++i) objects[i]->activate(true);
  // Re-adding every object makes the broadphase find the pairs again.
  std::vector<btCollisionObject*> all(objects.size());
  std::vector<std::pair<int, int>> filters(objects.size());
  for (int i = 0; i < objects.size(); ++i) {
    all[static_cast<size_t>(i)] = objects[i];
    filters[static_cast<size_t>(i)] = {objects[i]->getBroadphaseHandle()->m_collisionFilterGroup,
                                       objects[i]->getBroadphaseHandle()->m_collisionFilterMask};
  }
  for (size_t i = 0; i < all.size(); ++i) {
    if (auto* rb = btRigidBody::upcast(all[i])) {
      impl_->world.removeRigidBody(rb);
      impl_->world.addRigidBody(rb, filters[i].first, filters[i].second);
    } else {
      impl_->world.removeCollisionObject(all[i]);
      impl_->world.addCollisionObject(all[i], filters[i].first, filters[i].second);
    }
  }
}

Vec3 PhysicsWorld::Gravity() const {
  return impl_->settings.gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->settings.gravity = g;
  impl_->world.setGravity(bt::ToBt(g));
  for (RigidBody* b : impl_->bodies)
    if (b->body_ && b->useGravity) {
      b->body_->setGravity(bt::ToBt(g));
      if (!b->isKinematic) b->body_->activate(true);
    }
}

namespace {

class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(uint32_t mask, bool hitTriggers, bool all, const btVector3& from, const btVector3& to)
      : mask_(mask), hitTriggers_(hitTriggers), all_(all), from_(from), to_(to) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    if (info->collider) return Accept(*info->collider, mask_, hitTriggers_);
    return info->body != nullptr;  // a body's colliders are checked one by one in addSingleResult
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const auto* info = InfoOf(r.m_collisionObject);
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(info, child);
    if (!c || !Accept(*c, mask_, hitTriggers_)) return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = bt::ToVec(from_.lerp(to_, r.m_hitFraction));
    hit.normal = glm::normalize(bt::ToVec(normal));
    hit.distance = (to_ - from_).length() * r.m_hitFraction;
    hit.collider = c;
    hit.node = c->GetNode();
    hit.rigidBody = c->AttachedRigidBody();
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      hits.push_back(hit);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    hits.assign(1, hit);
    return r.m_hitFraction;
  }

  std::vector<RaycastHit> hits;

 private:
  uint32_t mask_;
  bool hitTriggers_;
  bool all_;
  btVector3 from_, to_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject* probe, uint32_t mask, bool hitTriggers)
      : probe_(probe), mask_(mask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    if (info->collider) return Accept(*info->collider, mask_, hitTriggers_);
    return info->body != nullptr;
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0;
    const bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    // For a compound, the wrapper of the child reports the child's index.
    const int child = probeFirst ? index1 : index0;
    Collider* c = ColliderOf(InfoOf(other->getCollisionObject()), child);
    if (c && Accept(*c, mask_, hitTriggers_) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject* probe_;
  uint32_t mask_;
  bool hitTriggers_;
};

bool HitTriggers(const PhysicsSettings& s, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? s.queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  impl_->SyncFreshColliders(this);
  impl_->SyncTransforms();
  const float dist = std::min(maxDistance, kLongestRay);
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + direction / len * dist);
  RayCollector cb(layerMask, HitTriggers(impl_->settings, triggers), false, from, to);
  impl_->world.rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  if (hit) *hit = cb.hits.front();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return {};
  impl_->SyncFreshColliders(this);
  impl_->SyncTransforms();
  const float dist = std::min(maxDistance, kLongestRay);
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + direction / len * dist);
  RayCollector cb(layerMask, HitTriggers(impl_->settings, triggers), true, from, to);
  impl_->world.rayTest(from, to, cb);
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->InstanceId() < b.collider->InstanceId();
  });
  return std::move(cb.hits);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, uint32_t layerMask,
                            QueryTriggerInteraction triggers) {
  const Vec3 d = end - start;
  return Raycast(start, d, hit, glm::length(d), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius > 0.0f)) return {};
  impl_->SyncFreshColliders(this);
  impl_->SyncTransforms();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(center)));
  OverlapCollector cb(&probe, layerMask, HitTriggers(impl_->settings, triggers));
  impl_->world.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  return std::move(cb.found);
}

const std::vector<RigidBody*>& PhysicsWorld::Bodies() const {
  return impl_->bodies;
}
const std::vector<Collider*>& PhysicsWorld::Colliders() const {
  return impl_->colliders;
}
int64_t PhysicsWorld::StepCount() const {
  return impl_->steps;
}
size_t PhysicsWorld::ContactPairCount() const {
  return impl_->pairs.size();
}
btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
  return impl_->world;
}

std::string PhysicsWorld::Describe() const {
  const Impl& m = *impl_;
  std::string out =
      fmt::format("physics: {} bodies, {} colliders, {} contact pairs, {} steps, gravity {}\n",
                  m.bodies.size(), m.colliders.size(), m.pairs.size(), m.steps, Fmt(m.settings.gravity));
  out += "bodies:\n";
  for (const RigidBody* b : m.bodies) {
    const Transform& t = b->GetNode()->GetTransform();
    out += fmt::format("  {} [{}] mass {:.3f} {}{}{} pos {} vel {} colliders {}\n", b->GetNode()->Path(),
                       LayerLabel(b->GetNode()->Layer()), b->mass, b->isKinematic ? "kinematic" : "dynamic",
                       b->useGravity ? "" : " no-gravity", b->IsSleeping() ? " sleeping" : "",
                       Fmt(t.Position()), Fmt(b->Velocity()), b->colliders_.size() + b->triggers_.size());
  }
  out += "colliders:\n";
  for (const Collider* c : m.colliders) {
    const RigidBody* body = c->AttachedRigidBody();
    out += fmt::format("  {} {} [{}]{} {} centre {}\n", c->GetNode()->Path(), c->TypeName(),
                       LayerLabel(LayerOf(*c)), c->isTrigger ? " trigger" : "",
                       body ? "on " + body->GetNode()->Path() : std::string("static"), Fmt(c->WorldCenter()));
  }
  out += "contacts:\n";
  for (const auto& [key, p] : m.pairs) {
    const Collider* a = p.a.Get();
    const Collider* b = p.b.Get();
    if (!a || !b) continue;
    out += fmt::format("  {} {} <-> {}\n", p.trigger ? "trigger" : "collision", a->GetNode()->Path(),
                       b->GetNode()->Path());
  }
  return out;
}

void PhysicsWorld::Register(RigidBody& b) {
  Impl& m = *impl_;
  if (b.world_) return;
  b.world_ = this;
  m.scene = &b.GetScene();
  m.scene->TrackMovedTransforms(true);
  m.bodies.push_back(&b);
  m.bodiesByNode[b.GetNode()] = &b;
  Transform::AddWatch(*b.GetNode(), +1);
  b.colliders_.clear();
  b.triggers_.clear();
  b.appliedMass_ = -1.0f;
  m.RebuildBody(b);
  // Colliders already in the world below this body (static, or on an outer body) now belong to it.
  for (Collider* c : b.GetNode()->GetComponentsInChildren<Collider>()) {
    if (c->world_ != this || c->body_ == &b) continue;
    if (m.FindBody(*c, this) != &b) continue;
    Unregister(*c);
    Register(*c);
  }
}

void PhysicsWorld::Unregister(RigidBody& b) {
  Impl& m = *impl_;
  if (b.world_ != this) return;
  if (b.body_) {
    b.velocity_ = bt::ToVec(b.body_->getLinearVelocity());
    b.angularVelocity_ = bt::ToVec(b.body_->getAngularVelocity());
    if (b.body_->isInWorld()) m.world.removeRigidBody(b.body_.get());
  }
  b.world_ = nullptr;  // from here its colliders detach without rebuilding it
  std::erase(m.bodies, &b);
  m.bodiesByNode.erase(b.GetNode());
  Transform::AddWatch(*b.GetNode(), -1);
  std::vector<Collider*> members = b.colliders_;
  members.insert(members.end(), b.triggers_.begin(), b.triggers_.end());
  for (Collider* c : members) {
    Unregister(*c);
    // Still enabled on an active node: it stays in the world, static or on an outer body.
    if (c->IsActiveAndEnabled()) Register(*c);
  }
  b.colliders_.clear();
  b.triggers_.clear();
  b.body_.reset();
  b.compound_.reset();
}

void PhysicsWorld::Register(Collider& c) {
  Impl& m = *impl_;
  if (c.world_) return;
  c.world_ = this;
  m.scene = &c.GetScene();
  m.scene->TrackMovedTransforms(true);
  m.colliders.push_back(&c);
  m.collidersByNode[c.GetNode()].push_back(&c);
  Transform::AddWatch(*c.GetNode(), +1);
  m.fresh.push_back(&c);
  m.Attach(c, m.FindBody(c, this));
}

void PhysicsWorld::Unregister(Collider& c) {
  Impl& m = *impl_;
  if (c.world_ != this) return;
  m.Detach(c);
  std::erase(m.colliders, &c);
  if (auto it = m.collidersByNode.find(c.GetNode()); it != m.collidersByNode.end()) {
    std::erase(it->second, &c);
    if (it->second.empty()) m.collidersByNode.erase(it);
  }
  Transform::AddWatch(*c.GetNode(), -1);
  std::erase(m.fresh, &c);
  c.world_ = nullptr;
  std::vector<Event> exits = m.EndPairsOf(c);
  m.Emit(exits);
}

}  // namespace engine
