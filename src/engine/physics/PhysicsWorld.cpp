/*
 * Steps the simulation, answers ray and overlap queries, and takes components in and out of the
 * Bullet mirror. A step pushes scene changes into Bullet, simulates once, carries the result back
 * and then raises contact events. Queries first bring the mirror up to date, then let Bullet find
 * candidates that a collector filters by layer, trigger rule and ignored node. Colliders change
 * owner by being unregistered and registered again, so registering or removing a body re-homes the
 * colliders it affects. The dirty flags on components, the mirror's lists and its count of changed
 * bodies must agree at all times.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SpareList.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsLookup.h"
#include "engine/physics/PhysicsMirror.h"
#include "engine/physics/PoseSync.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

using physics_detail::ColliderOf;
using physics_detail::InfoOf;
using physics_detail::LayerOf;

// Bullet cannot cast an infinite ray.
constexpr float kLongestRay = 1.0e5f;

// Bit n of the mask admits layer n: a mask of 4 (binary 100) lets through layer 2 alone. Triggers
// need the caller's consent as well.
bool Accept(const Collider& c, uint32_t mask, bool hitTriggers) {
  if (!((mask >> LayerOf(c)) & 1u)) return false;
  return hitTriggers || !c.IsTrigger();
}

std::string Fmt(const Vec3& v) {
  return fmt::format("({:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z);
}

std::string LayerLabel(int layer) {
  const std::string& name = Layers::LayerToName(layer);
  return name.empty() ? std::to_string(layer) : name;
}

}  // namespace

// The world in three parts: the Bullet mirror of bodies and colliders, the pose sync between it and the
// nodes, and the contact events after each step.
struct PhysicsWorld::Impl {
  // The sync and the events are built from the mirror and its members, so the mirror has to be
  // declared before them; it is then also destroyed after them.
  explicit Impl(const PhysicsSettings& s)
      : mirror(s), sync(mirror), events(mirror.world, mirror.triggers, mirror.scene) {}
  PhysicsMirror mirror;
  PoseSync sync;
  ContactEvents events;
  int64_t steps = 0;
  std::function<void(float)> beforeBulletStep;
  std::vector<RaycastHit> rayHits;  // RaycastAll's collection, reused
};

PhysicsWorld::PhysicsWorld() : PhysicsWorld(PhysicsSettings::Project()) {}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (scene teardown order) must not call back into it.
  for (Collider* c : impl_->mirror.colliders) {
    impl_->mirror.RemoveOwnObject(*c);
    c->world_ = nullptr;
    c->body_ = nullptr;
    c->dirty_ = false;  // a mark of this world must not block the marks of the next one
  }
  for (RigidBody* b : impl_->mirror.bodies) {
    // The component owns the btRigidBody and may live on, so the object must leave the Bullet
    // world while that world still exists.
    if (b->body_ && b->body_->isInWorld()) impl_->mirror.world.removeRigidBody(b->body_.get());
    b->world_ = nullptr;
    b->dirty_ = false;
  }
}

void PhysicsWorld::OnFixedStep(Scene&, float fixedDeltaTime) {
  Step(fixedDeltaTime);
}

// The order matters: scene changes go in before the observer and the simulation, and poses come
// back before contact events are raised. A zero or negative time does nothing and is not counted
// as a step.
void PhysicsWorld::Step(float seconds) {
  Impl& m = *impl_;
  if (seconds <= 0.0f) return;
  m.sync.BeforeStep(*this);
  if (m.beforeBulletStep) m.beforeBulletStep(seconds);
  m.mirror.triggers.BeginStep();
  // With zero substeps Bullet skips its own time accumulator and advances exactly once by the
  // given seconds, so one call here is one simulation step.
  m.mirror.world.stepSimulation(seconds, 0, seconds);
  m.sync.AfterStep(seconds);
  // Counted before the events go out, so code they call that reads StepCount gets a number that
  // includes this step.
  ++m.steps;
  m.events.AfterStep();
}

const PhysicsSettings& PhysicsWorld::Settings() const {
  return impl_->mirror.settings;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  impl_->mirror.settings.SetLayersCollide(a, b, collide);
  // Pairs already in the cache were admitted under the old matrix: drop them so the filter runs again.
  auto* cache = impl_->mirror.broadphase.getOverlappingPairCache();
  btCollisionObjectArray& objects = impl_->mirror.world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle())
      cache->cleanProxyFromPairs(proxy, &impl_->mirror.dispatcher);
  // Sleeping objects are woken, so that a body at rest on a layer that no longer collides starts
  // to fall instead of staying where it was.
  for (int i = 0; i < objects.size(); ++i) objects[i]->activate(true);
  // Re-adding every object makes the broadphase find the pairs again.
  std::vector<btCollisionObject*> all(objects.size());
  // The group and mask live in the broadphase proxy, which is destroyed when the object is
  // removed, so they are saved first. The objects are copied too, because removing and adding
  // reorders Bullet's own array during the loop.
  std::vector<std::pair<int, int>> filters(objects.size());
  for (int i = 0; i < objects.size(); ++i) {
    all[static_cast<size_t>(i)] = objects[i];
    filters[static_cast<size_t>(i)] = {objects[i]->getBroadphaseHandle()->m_collisionFilterGroup,
                                       objects[i]->getBroadphaseHandle()->m_collisionFilterMask};
  }
  for (size_t i = 0; i < all.size(); ++i) {
    // Rigid bodies go through their own calls because the dynamics world keeps further lists for
    // them besides the general object array.
    if (auto* rb = btRigidBody::upcast(all[i])) {
      impl_->mirror.world.removeRigidBody(rb);
      impl_->mirror.world.addRigidBody(rb, filters[i].first, filters[i].second);
    } else {
      impl_->mirror.world.removeCollisionObject(all[i]);
      impl_->mirror.world.addCollisionObject(all[i], filters[i].first, filters[i].second);
    }
  }
}

Vec3 PhysicsWorld::Gravity() const {
  return impl_->mirror.settings.gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->mirror.settings.gravity = g;
  impl_->mirror.world.setGravity(bt::ToBt(g));
  // Bullet stores gravity per body, so the world's new value does not reach bodies already added.
  // Those with gravity switched off are left alone, and dynamic ones are woken, since a sleeping
  // body would not respond.
  for (RigidBody* b : impl_->mirror.bodies)
    if (b->body_ && b->useGravity_) {
      b->body_->setGravity(bt::ToBt(g));
      if (!b->isKinematic_) b->body_->activate(true);
    }
}

namespace {

// Receives Bullet's ray hits and turns the accepted ones into RaycastHits. Filtering happens
// twice: needsCollision drops whole objects early, and addSingleResult decides for the single
// collider that was hit, which for a compound body is known only then.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  /// With `all`, every hit is appended to it; without, the closest is kept.
  RayCollector(uint32_t mask, bool hitTriggers, std::vector<RaycastHit>* all, const btVector3& from,
               const btVector3& to, const Node* ignore = nullptr)
      : mask_(mask), hitTriggers_(hitTriggers), all_(all), from_(from), to_(to), ignore_(ignore) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    if (info->collider)
      return Accept(*info->collider, mask_, hitTriggers_) && !Ignored(*info->collider->GetNode());
    // A body's colliders are checked one by one in addSingleResult; all of them sit under the body's node.
    return info->body != nullptr && !Ignored(*info->body->GetNode());
  }

  // The returned fraction tells Bullet how much of the ray is still of interest. A refused hit
  // returns it unchanged, so an ignored collider does not hide what lies behind it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const auto* info = InfoOf(r.m_collisionObject);
    // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 means that no
    // shape information came with the hit.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = ColliderOf(info, child);
    if (!c || !Accept(*c, mask_, hitTriggers_) || Ignored(*c->GetNode())) return m_closestHitFraction;
    // At equal fractions the lower instance id wins, whatever order Bullet reports in. If id 12 is
    // held at 0.5 and id 7 arrives at 0.5, id 7 replaces it; the other way round, id 12 is
    // refused.
    if (!all_ && found_ &&
        (r.m_hitFraction > best_.fraction ||
         (r.m_hitFraction == best_.fraction && c->InstanceId() > best_.id)))
      return m_closestHitFraction;
    // Bullet may give the normal in the object's local space; it is a direction, so only the
    // rotation is applied and not the position.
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
      all_->push_back(hit);
      // The limit stays at its starting value in this mode, so Bullet goes on reporting hits along
      // the whole ray.
      return m_closestHitFraction;
    }
    found_ = true;
    // Holds the exact fraction, while the limit handed to Bullet is one step larger. A hit that
    // slips in through that margin but lies farther away is refused by the comparison above.
    best_ = {r.m_hitFraction, c->InstanceId()};
    closest = hit;
    // Bullet reports only hits nearer than this: keep hits at the same distance coming, for the tie-break.
    m_closestHitFraction = std::nextafter(r.m_hitFraction, btScalar(2));
    return m_closestHitFraction;
  }

  bool Found() const { return found_; }
  RaycastHit closest;  // the winner (closest mode)

 private:
  bool Ignored(const Node& n) const { return ignore_ && (&n == ignore_ || n.IsChildOf(ignore_)); }

  uint32_t mask_;
  bool hitTriggers_;
  std::vector<RaycastHit>* all_;
  btVector3 from_, to_;
  const Node* ignore_;
  bool found_ = false;
  struct {
    btScalar fraction = 1;
    uint64_t id = 0;
  } best_;
};

// Gathers each collider touching the probe once. A body's object passes needsCollision whatever
// its colliders' layers are; the layer and trigger rules are then applied to the child that
// produced the contact.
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
    // Bullet also reports points that are close but still apart, with a positive distance. Exactly
    // zero counts as touching.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may swap the two objects for its algorithms, so the probe can arrive on either side.
    const bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
    // For a compound, the wrapper of the child reports the child's index.
    const int child = probeFirst ? index1 : index0;
    Collider* c = ColliderOf(InfoOf(other->getCollisionObject()), child);
    // One collider can yield several contact points, hence the search before adding.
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

// An explicit choice by the caller overrides the world's setting; only UseGlobal falls back to it.
bool HitTriggers(const PhysicsSettings& s, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? s.queriesHitTriggers
                                                 : q == QueryTriggerInteraction::Collide;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, const Node* ignore) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN fails as well as zero and negative values. It also
  // keeps the division by len below from dividing by zero.
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  // Both calls bring in what changed since the last step, new colliders and moved nodes, so a
  // query between steps does not answer from old poses.
  impl_->mirror.SyncFreshColliders(*this);
  impl_->sync.SyncTransforms();
  const float dist = std::min(maxDistance, kLongestRay);
  const btVector3 from = bt::ToBt(origin);
  // The direction is normalised first, so its length has no effect on the reach: direction (0, 0,
  // 2) with maxDistance 10 ends 10 units from the origin. An infinite distance has already been
  // cut to kLongestRay.
  const btVector3 to = bt::ToBt(origin + direction / len * dist);
  RayCollector cb(layerMask, HitTriggers(impl_->mirror.settings, triggers), nullptr, from, to, ignore);
  impl_->mirror.world.rayTest(from, to, cb);
  if (!cb.Found()) return false;
  // On a miss the caller's hit is left untouched, so it should be read only after a true result.
  if (hit) *hit = cb.closest;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return {};
  impl_->mirror.SyncFreshColliders(*this);
  impl_->sync.SyncTransforms();
  const float dist = std::min(maxDistance, kLongestRay);
  const btVector3 from = bt::ToBt(origin);
  const btVector3 to = bt::ToBt(origin + direction / len * dist);
  std::vector<RaycastHit>& hits = impl_->rayHits;
  hits.clear();
  RayCollector cb(layerMask, HitTriggers(impl_->mirror.settings, triggers), &hits, from, to);
  impl_->mirror.world.rayTest(from, to, cb);
  // Nearest first, the older collider first at equal distances; a stable insertion sort (a ray passes a
  // handful of colliders, and std::stable_sort would allocate its buffer every time).
  auto before = [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->InstanceId() < b.collider->InstanceId();
  };
  // Distances 5, 2, 4 become 2, 5, 4 after the first pass and 2, 4, 5 after the second. An element
  // moves only past ones that it strictly precedes, which keeps the sort stable.
  for (size_t i = 1; i < hits.size(); ++i) {
    const RaycastHit h = hits[i];
    size_t j = i;
    for (; j > 0 && before(h, hits[j - 1]); --j) hits[j] = hits[j - 1];
    hits[j] = h;
  }
  // Returns a copy, as moving the buffer out would give away the capacity kept for the next call.
  return std::vector<RaycastHit>(hits.begin(), hits.end());
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit* hit, uint32_t layerMask,
                            QueryTriggerInteraction triggers, const Node* ignore) {
  const Vec3 d = end - start;
  // The segment's own length serves as the maximum distance. Equal start and end points give
  // length zero, which Raycast answers with false.
  return Raycast(start, d, hit, glm::length(d), layerMask, triggers, ignore);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  if (!(radius > 0.0f)) return {};
  impl_->mirror.SyncFreshColliders(*this);
  impl_->sync.SyncTransforms();
  btSphereShape sphere(radius);
  // The probe lives on the stack and is not added to the world; contactTest only compares it with
  // the objects there.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::ToBt(center)));
  OverlapCollector cb(&probe, layerMask, HitTriggers(impl_->mirror.settings, triggers));
  impl_->mirror.world.contactTest(&probe, cb);
  // Sorting by instance id makes the result independent of the order in which Bullet visits
  // objects.
  std::sort(cb.found.begin(), cb.found.end(),
            [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
  // A member of a local object is not moved implicitly on return, so without std::move the list
  // would be copied.
  return std::move(cb.found);
}

const std::vector<RigidBody*>& PhysicsWorld::Bodies() const {
  return impl_->mirror.bodies;
}
const std::vector<Collider*>& PhysicsWorld::Colliders() const {
  return impl_->mirror.colliders;
}
int64_t PhysicsWorld::StepCount() const {
  return impl_->steps;
}
size_t PhysicsWorld::ContactPairCount() const {
  return impl_->events.Tracker().Count();
}
void PhysicsWorld::SetBeforeBulletStep(std::function<void(float)> observer) {
  impl_->beforeBulletStep = std::move(observer);
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
  return impl_->mirror.world;
}

std::string PhysicsWorld::Describe() const {
  const PhysicsMirror& m = impl_->mirror;
  std::string out = fmt::format("physics: {} bodies, {} colliders, {} contact pairs, {} steps, gravity {}\n",
                                m.bodies.size(), m.colliders.size(), impl_->events.Tracker().Count(),
                                impl_->steps, Fmt(m.settings.gravity));
  out += "bodies:\n";
  for (const RigidBody* b : m.bodies) {
    const Transform& t = b->GetNode()->GetTransform();
    out += fmt::format("  {} [{}] mass {:.3f} {}{}{} pos {} vel {} colliders {}\n", b->GetNode()->Path(),
                       LayerLabel(b->GetNode()->Layer()), b->mass_, b->isKinematic_ ? "kinematic" : "dynamic",
                       b->useGravity_ ? "" : " no-gravity", b->IsSleeping() ? " sleeping" : "",
                       Fmt(t.Position()), Fmt(b->Velocity()), b->colliders_.size() + b->triggers_.size());
  }
  out += "colliders:\n";
  for (const Collider* c : m.colliders) {
    const RigidBody* body = c->AttachedRigidBody();
    out += fmt::format("  {} {} [{}]{} {} centre {}\n", c->GetNode()->Path(), c->TypeName(),
                       LayerLabel(LayerOf(*c)), c->isTrigger_ ? " trigger" : "",
                       body ? "on " + body->GetNode()->Path() : std::string("static"), Fmt(c->WorldCenter()));
  }
  out += "contacts:\n";
  for (const ContactPairTracker::Pair& p : impl_->events.Tracker().Pairs()) {
    const Collider* a = p.ends.a.Get();
    const Collider* b = p.ends.b.Get();
    // A pair with an end that no longer resolves to a collider is left out of the listing.
    if (!a || !b) continue;
    out += fmt::format("  {} {} <-> {}\n", p.trigger ? "trigger" : "collision", a->GetNode()->Path(),
                       b->GetNode()->Path());
  }
  return out;
}

void PhysicsWorld::Register(RigidBody& b) {
  PhysicsMirror& m = impl_->mirror;
  // A body that already belongs to a world, this one or another, is left as it is, so a second
  // call does not add it twice.
  if (b.world_) return;
  b.world_ = this;
  m.scene = &b.GetScene();
  m.scene->TrackMovedTransforms(true);
  m.bodies.push_back(&b);
  m.SetBodyOf(*b.GetNode(), &b);
  // Each +1 here is matched by the -1 in Unregister; an early return added between them would
  // unbalance the node's watch count.
  Transform::AddWatch(*b.GetNode(), +1);
  b.colliders_.clear();
  b.triggers_.clear();
  m.LendMemberList(b.colliders_);  // (few bodies carry triggers: their list is grown when one comes)
  b.appliedMass_ = -1.0f;
  m.RebuildBody(b);
  // Colliders already in the world below this body (static, or on an outer body) now belong to it.
  std::vector<Collider*> below = TakeSpare(m.spareList);
  b.GetNode()->CollectComponentsInChildren(below);
  for (Collider* c : below) {
    if (c->world_ != this || c->body_ == &b) continue;
    // A collider below a nearer, inner body keeps that body; only those whose nearest body is now
    // this one are moved.
    if (m.FindBody(*c, this) != &b) continue;
    // Register ignores a collider that still has a world, so it must be taken out first. The round
    // trip also reports it to the contact events as having left and puts it back on the fresh
    // list.
    Unregister(*c);
    Register(*c);
  }
  GiveBack(m.spareList, below);
}

void PhysicsWorld::Unregister(RigidBody& b) {
  PhysicsMirror& m = impl_->mirror;
  if (b.world_ != this) return;
  if (b.body_) {
    // The Bullet object is destroyed at the end of this method, so its velocities are saved in the
    // component while they can still be read.
    b.velocity_ = bt::ToVec(b.body_->getLinearVelocity());
    b.angularVelocity_ = bt::ToVec(b.body_->getAngularVelocity());
    if (b.body_->isInWorld()) m.world.removeRigidBody(b.body_.get());
  }
  // The count must match the number of registered bodies whose flag is set, so a marked body that
  // leaves takes its mark along.
  if (b.dirty_) {
    b.dirty_ = false;
    --m.changedBodies;
  }
  b.world_ = nullptr;  // from here its colliders detach without rebuilding it
  std::erase(m.bodies, &b);
  m.ForgetBody(*b.GetNode());
  Transform::AddWatch(*b.GetNode(), -1);
  // Works on a copy, because unregistering a member detaches it from the body whose lists are
  // being walked.
  std::vector<Collider*> members = TakeSpare(m.spareList);
  members.insert(members.end(), b.colliders_.begin(), b.colliders_.end());
  members.insert(members.end(), b.triggers_.begin(), b.triggers_.end());
  for (Collider* c : members) {
    Unregister(*c);
    // Still enabled on an active node: it stays in the world, static or on an outer body.
    if (c->IsActiveAndEnabled()) Register(*c);
  }
  GiveBack(m.spareList, members);
  m.KeepMemberList(b.colliders_);
  m.KeepMemberList(b.triggers_);
  // The rigid body refers to the compound shape, so it is released before the shape. Both go only
  // after the members have been detached.
  b.body_.reset();
  b.compound_.reset();
}

void PhysicsWorld::Register(Collider& c) {
  PhysicsMirror& m = impl_->mirror;
  if (c.world_) return;
  c.world_ = this;
  m.scene = &c.GetScene();
  m.scene->TrackMovedTransforms(true);
  m.colliders.push_back(&c);
  m.CollidersOf(*c.GetNode()).push_back(&c);
  Transform::AddWatch(*c.GetNode(), +1);
  m.fresh.push_back(&c);
  // The nearest body on the node or above takes the collider into its shape; when there is none,
  // it becomes a static object of its own.
  m.Attach(c, m.FindBody(c, this));
}

// Drops the collider from the lookup by node, and the whole entry once no other collider of that
// node is left. The node is the key, so it must still be reachable from the collider here.
void PhysicsWorld::Forget(Collider& c) {
  PhysicsMirror& m = impl_->mirror;
  if (auto it = m.collidersByNode.find(c.GetNode()); it != m.collidersByNode.end()) {
    std::erase(it->second, &c);
    if (it->second.empty()) m.ForgetColliders(*c.GetNode());
  }
}

void PhysicsWorld::MarkChanged(Collider& c) {
  // The flag admits a collider to the list once, however many setters run before the next step.
  // Marks on a collider outside this world are ignored.
  if (c.world_ != this || c.dirty_) return;
  c.dirty_ = true;
  impl_->mirror.dirty.push_back(&c);
}

void PhysicsWorld::MarkChanged(RigidBody& b) {
  if (b.world_ != this || b.dirty_) return;
  b.dirty_ = true;
  ++impl_->mirror.changedBodies;
}

void PhysicsWorld::Unregister(Collider& c) {
  PhysicsMirror& m = impl_->mirror;
  if (c.world_ != this) return;
  // Detaching comes first, while the collider still carries its world and its place in the lists.
  m.Detach(c);
  std::erase(m.colliders, &c);
  // An emptied entry stays while the collider is only switched off (obstacles switch theirs off and on all
  // round: keeping the entry spares its allocation each time); Forget removes it with the collider.
  if (auto it = m.collidersByNode.find(c.GetNode()); it != m.collidersByNode.end())
    std::erase(it->second, &c);
  Transform::AddWatch(*c.GetNode(), -1);
  // The fresh and dirty lists hold raw pointers, so a departing collider has to be erased from
  // both, or a later sync would follow a pointer to a destroyed object. The dirty list is searched
  // only when the flag says the collider is in it.
  std::erase(m.fresh, &c);
  if (c.dirty_) {
    std::erase(m.dirty, &c);
    c.dirty_ = false;
  }
  c.world_ = nullptr;
  impl_->events.ColliderLeft(c);
}

}  // namespace engine
