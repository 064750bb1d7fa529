#include "engine/physics/PoseSync.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMirror.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void PoseSync::BeforeStep(PhysicsWorld& self) {
  SyncForStep(self);
  ApplyMoves();
  for (RigidBody* b : m_.bodies)
    if (b->body_) {
      b->preStepVelocity_ = bt::ToVec(b->body_->getLinearVelocity());
      b->preStepPosition_ = bt::ToVec(b->body_->getWorldTransform().getOrigin());
    }
}

void PoseSync::AfterStep(float dt) {
  WriteBack(dt);
}

void PoseSync::TeleportBody(RigidBody& b) {
  const btTransform pose = m_.BodyPose(b);
  b.body_->setWorldTransform(pose);
  b.body_->setInterpolationWorldTransform(pose);
  if (!b.isKinematic_) b.body_->activate(true);
  m_.world.updateSingleAabb(b.body_.get());
}

void PoseSync::SyncColliderPose(Collider& c) {
  if (c.AbsScale() != c.shapeScale_) {
    m_.Refresh(c);
    return;
  }
  if (c.object_) {
    c.object_->setWorldTransform(bt::ToBt(c.WorldCenter(), c.WorldRotation()));
    m_.world.updateSingleAabb(c.object_.get());
    return;
  }
  RigidBody* b = c.body_;
  if (!b || c.GetNode() == b->GetNode()) return;
  // A child collider of a body: only a change of its pose relative to the body matters.
  Vec3 pos;
  Quat rot;
  m_.RelativePose(c, *b, pos, rot);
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
    m_.world.updateSingleAabb(b->body_.get());
  }
}

// The colliders in the subtree of a node whose transform was written: their poses follow it. With
// `fieldChanges`, a changed static collider is rebuilt by the caller instead (the rebuild takes the pose).
void PoseSync::SyncMovedSubtree(const Node& n, std::vector<Collider*>* fieldChanges) {
  if (auto it = m_.bodiesByNode.find(&n); it != m_.bodiesByNode.end()) {
    RigidBody& b = *it->second;
    const uint64_t v = n.GetTransform().WorldVersion();
    if (b.body_ && v != b.seenVersion_) {
      b.seenVersion_ = v;
      TeleportBody(b);
    }
  }
  if (auto it = m_.collidersByNode.find(&n); it != m_.collidersByNode.end()) {
    const uint64_t v = n.GetTransform().WorldVersion();
    for (Collider* c : it->second) {
      if (v == c->seenVersion_) continue;
      c->seenVersion_ = v;
      if (fieldChanges && c->dirty_ && !c->body_ && m_.CheckFields(*c) != PhysicsMirror::FieldChange::None) {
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

void PoseSync::SyncJournal(std::vector<Collider*>* fieldChanges) {
  if (!m_.scene) return;
  for (const Handle<Node>& h : m_.scene->TakeMovedTransforms())
    if (const Node* n = h.Get()) SyncMovedSubtree(*n, fieldChanges);
}

void PoseSync::SyncTransforms() {
  const uint64_t stamp = Transform::LatestWorldVersion();
  if (stamp == syncedStamp_) return;
  SyncJournal(nullptr);
  syncedStamp_ = Transform::LatestWorldVersion();
}

// Before a step: the bodies' fields, transform writes, then the colliders their setters marked.
void PoseSync::SyncForStep(PhysicsWorld& self) {
  m_.fresh.clear();
  m_.changed.clear();
  for (size_t i = 0; m_.changedBodies > 0 && i < m_.bodies.size(); ++i) {
    RigidBody& b = *m_.bodies[i];
    if (!b.dirty_) continue;
    b.dirty_ = false;
    --m_.changedBodies;
    if (b.body_ && m_.ApplyBodyFields(b, false)) {
      m_.world.removeRigidBody(b.body_.get());
      m_.AddBodyToWorld(b);
    }
  }
  // Transform writes since the last sync: bodies teleport, colliders follow.
  SyncJournal(&m_.changed);
  for (Collider* c : m_.dirty) {
    c->dirty_ = false;
    if (m_.CheckFields(*c) != PhysicsMirror::FieldChange::None) m_.changed.push_back(c);
  }
  m_.dirty.clear();
  if (!m_.changed.empty()) {
    std::sort(m_.changed.begin(), m_.changed.end());
    m_.changed.erase(std::unique(m_.changed.begin(), m_.changed.end()), m_.changed.end());
    const std::vector<Collider*> list = m_.changed;
    m_.ApplyFieldChanges(list, self);
  }
  syncedStamp_ = Transform::LatestWorldVersion();
}

void PoseSync::ApplyMoves() {
  for (RigidBody* b : m_.bodies) {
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
    if (!b->isKinematic_) {
      b->body_->setInterpolationWorldTransform(pose);
      b->body_->activate(true);
    }
    b->movedThisStep_ = true;
  }
}

void PoseSync::WriteBack(float dt) {
  for (RigidBody* b : m_.bodies) {
    if (!b->body_) continue;
    btRigidBody& rb = *b->body_;
    if (b->isKinematic_ ? !b->movedThisStep_ : !rb.isActive()) continue;
    btTransform pose = rb.getWorldTransform();
    if (!b->isKinematic_ && b->maxDepenetrationVelocity_ > 0.0f) {
      // Split impulses push overlapping bodies apart by moving them, not by speeding them up; cap how far.
      const btVector3 before = bt::ToBt(b->preStepPosition_);
      const btVector3 push = pose.getOrigin() - before - rb.getLinearVelocity() * dt;
      const float limit = b->maxDepenetrationVelocity_ * dt;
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
      riding_ = b->triggers_;  // a rebuilt shape re-lists the trigger
      for (Collider* trigger : riding_) {
        trigger->seenVersion_ = trigger->GetNode()->GetTransform().WorldVersion();
        SyncColliderPose(*trigger);
      }
    }
  }
  // A body whose node sits under a body that just moved follows it like a transform write.
  for (RigidBody* b : m_.bodies) {
    if (!b->body_) continue;
    const uint64_t v = b->GetNode()->GetTransform().WorldVersion();
    if (v == b->seenVersion_) continue;
    b->seenVersion_ = v;
    TeleportBody(*b);
  }
  // Everything Bullet mirrors now matches the nodes: the poses just written need no sync, and until game
  // code writes a pose, the next sync has nothing to do.
  if (m_.scene) m_.scene->TakeMovedTransforms();
  syncedStamp_ = Transform::LatestWorldVersion();
}

}  // namespace engine
