/*
 * Holds a node's local pose and works out its world pose on demand. Setters write local values and
 * call Invalidate, which stamps the node, marks its subtree dirty and may note the move in the
 * scene's journal. World getters go through Refresh, which recomputes a dirty node from its parent
 * and so climbs the chain as far as needed. World setters first convert into the parent's space,
 * so the local values stay the one source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Shared by all transforms, so a later move anywhere has a higher stamp than an earlier one.
uint64_t g_poseStamp = 1;
}

uint64_t Transform::LatestWorldVersion() {
  return g_poseStamp;
}

Transform* Transform::Parent() const {
  // The scene's root node never moves: top-level poses are world poses.
  Node* p = node_.Parent();
  return p && !p->IsRoot() ? &p->GetTransform() : nullptr;
}

void Transform::Invalidate() {
  // Stamped even if the node is already dirty, since MarkDirty returns early then and a mirror
  // would miss the second move.
  version_ = ++g_poseStamp;
  MarkDirty();
  // The flag keeps a node from being noted again for each further write before the journal is
  // taken.
  if (!journaled_ && watched_ > 0) {
    Scene& scene = node_.GetScene();
    if (scene.TracksMovedTransforms()) {
      journaled_ = true;
      scene.NoteMoved(node_);
    }
  }
}

void Transform::MarkDirty() {
  // A clean node always has clean ancestors, so a dirty node's subtree is dirty already: moving a runner
  // several times a frame walks its rig once.
  if (dirty_) return;
  dirty_ = true;
  for (size_t i = 0; i < node_.ChildCount(); ++i) node_.Child(i)->GetTransform().MarkDirty();
}

void Transform::AddWatch(Node& node, int delta) {
  // Ancestors count too, so two watched siblings add 2 to their parent.
  for (Transform* t = &node.GetTransform(); t; t = t->Parent()) t->watched_ += delta;
}

uint64_t Transform::WorldVersion() const {
  uint64_t v = version_;
  // Stamps 5 here, 9 on the parent and 7 above give 9; a later move of any ancestor exceeds that.
  for (const Transform* p = Parent(); p; p = p->Parent()) v = std::max(v, p->version_);
  return v;
}

void Transform::Refresh() const {
  if (!dirty_) return;
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  if (Transform* p = Parent()) {
    // Reading the parent refreshes it first, which keeps the rule that a clean node has clean
    // ancestors.
    world_ = p->LocalToWorldMatrix() * local;
    // Composed apart from the matrix, whose axes also carry scale; normalizing stops rounding
    // drift down the chain.
    worldRotation_ = glm::normalize(p->Rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldPosition_ = Vec3(world_[3]);
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Invalidate();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Invalidate();
}
void Transform::SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  localScale_ = s;
  Invalidate();
}

Vec3 Transform::Position() const {
  Refresh();
  return worldPosition_;
}
Quat Transform::Rotation() const {
  Refresh();
  return worldRotation_;
}
const Mat4& Transform::LocalToWorldMatrix() const {
  Refresh();
  return world_;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale_;
  return s;
}

void Transform::SetPosition(const Vec3& p) {
  // With a parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
  if (Transform* parent = Parent())
    localPosition_ = parent->InverseTransformPoint(p);
  else
    localPosition_ = p;
  Invalidate();
}

void Transform::SetRotation(const Quat& q) {
  if (Transform* parent = Parent())
    localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * q);
  else
    localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (Transform* parent = Parent()) {
    localPosition_ = parent->InverseTransformPoint(p);
    localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
  }
  Invalidate();
}

void Transform::Translate(const Vec3& delta, Space space) {
  // A zero move is no write: the pose stays exactly as it was, and a body on the node is not teleported.
  if (delta == Vec3(0.0f)) return;
  // The offset is turned but not scaled, so it stays in world units under a scaled parent.
  if (space == Space::Self)
    SetPosition(Position() + Rotation() * delta);
  else
    SetPosition(Position() + delta);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  Quat r = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat r = AngleAxis(degrees, axis);
  Vec3 p = Position();
  // Turning x = 3 by 180 degrees about the y axis through x = 1 gives 1 + (-2) = -1.
  SetPositionAndRotation(point + r * (p - point), r * Rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - Position();
  // A target at the node's own position gives no direction, so the rotation is left alone.
  if (glm::length(d) < 1e-9f) return;
  SetRotation(LookRotation(d, up));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorldMatrix() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(LocalToWorldMatrix()) * Vec4(world, 1.0f));
}
Vec3 Transform::TransformVector(const Vec3& local) const {
  // The w of 0 leaves out the translation that TransformPoint's w of 1 brings in.
  return Vec3(LocalToWorldMatrix() * Vec4(local, 0.0f));
}

}  // namespace engine
