#pragma once
// Transform: the pose of a node. Local values are stored; world values are derived from the parent chain
// and cached until the node or an ancestor changes. Positions in metres, angles in degrees.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Node;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(Node& owner) : node_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Node& GetNode() const { return node_; }
  /// The parent's transform, or nullptr for a top-level node (the scene's root node has no pose).
  Transform* Parent() const;

  // Local pose, relative to the parent.
  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }
  /// Local position, rotation and scale at once (one invalidation).
  void SetLocalPose(const Vec3& p, const Quat& q, const Vec3& s);

  // World pose.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  /// World scale as a vector (exact without rotated non-uniform scales in the parent chain).
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f, Vec3(0, 1, 0))); }

  void Translate(const Vec3& delta, Space space = Space::Self);
  /// Rotates by Euler angles (degrees) in local or world axes.
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  /// Direction: rotation only.
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
  /// Vector: rotation and scale.
  Vec3 TransformVector(const Vec3& local) const;

  const Mat4& LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  /// Increases whenever the world pose of this node changes (including through an ancestor). Systems
  /// that mirror poses (physics) compare it with the value they saw last.
  /// (The newest stamp along the ancestor chain: a move stamps only the node moved, not its subtree.)
  uint64_t WorldVersion() const;
  /// The newest WorldVersion() handed out to any transform: unchanged means no pose moved anywhere, which
  /// lets mirrors (physics queries) skip their scan.
  static uint64_t LatestWorldVersion();

  /// Mirrors of poses (the physics world) watch the nodes they mirror: `delta` +1 when one starts, -1 when
  /// it stops. A write to a transform with nothing watched at or below it is left out of the scene's
  /// moved-transform journal, and a mirror's walk over a moved subtree skips the unwatched branches.
  static void AddWatch(Node& node, int delta);
  /// Watched nodes at or below this one.
  int WatchedBelow() const { return watched_; }

 private:
  friend class Node;
  friend class Scene;
  void Invalidate();
  void MarkDirty();
  void Refresh() const;

  Node& node_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};

  mutable bool dirty_ = true;
  mutable Mat4 world_{1.0f};
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  uint64_t version_ = 1;
  bool journaled_ = false;  // noted in the scene's moved-transform journal since it was last taken
  int watched_ = 0;         // watched nodes at or below this one (kept by Node::SetParent when it moves)
};

}  // namespace engine
