/*
 * Creates linear position tweens that drive a node through its kinematic body if it has one, and
 * through its transform otherwise. Nodes without such a body get the stock tween; the others get a
 * custom tween whose setter decides at each update how to write the position.
 */
#include "game/obstacles/ObstacleTween.h"

#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/obstacles/ObstaclePose.h"

using engine::Node;
using engine::Vec3;

namespace {
// Decided by the component, not by world membership: a mover that hides itself (GameMoveItem) is out of
// the physics world when its tween is made, and back in it when the tween plays.
bool HasKinematicBody(const Node* node) {
  const auto* body = node ? node->GetComponent<engine::RigidBody>() : nullptr;
  return body && body->IsKinematic();
}
}  // namespace

engine::TweenHandle ObstacleTween::LocalMove(Node* node, const Vec3& to, float seconds) {
  if (!HasKinematicBody(node))
    return engine::Tweens::LocalMove(node, to, seconds).SetEase(engine::Ease::Linear);
  // The lambdas outlive this call, so they hold a handle rather than a raw pointer and do nothing
  // once it stops resolving.
  engine::Handle<Node> target(node);
  // A custom tween does not know which node it moves: SetLink ties it to the node's life, and
  // SetTarget lets a kill by node find it.
  return engine::Tweens::To<Vec3>(
             node->GetScene(),
             [target] { return target.Get() ? target.Get()->GetTransform().LocalPosition() : Vec3(0); },
             [target](const Vec3& local) {
               Node* n = target.Get();
               if (!n) return;
               // The tween runs in local space while the body takes world positions; converting at
               // each update keeps the path right under a moving parent.
               const engine::Transform* parent = n->GetTransform().Parent();
               const Vec3 world = parent ? parent->TransformPoint(local) : local;
               if (auto* body = ObstaclePose::KinematicBody(*n))
                 body->MovePosition(world);
               else
                 n->GetTransform().SetLocalPosition(local);
             },
             to, seconds)
      .SetEase(engine::Ease::Linear)
      .SetLink(node)
      .SetTarget(static_cast<const Node*>(node));
}

engine::TweenHandle ObstacleTween::MoveY(Node* node, float to, float seconds) {
  if (!HasKinematicBody(node)) return engine::Tweens::MoveY(node, to, seconds).SetEase(engine::Ease::Linear);
  engine::Handle<Node> target(node);
  return engine::Tweens::To<float>(
             node->GetScene(),
             [target] { return target.Get() ? target.Get()->GetTransform().Position().y : 0.0f; },
             [target](const float& y) {
               Node* n = target.Get();
               if (!n) return;
               // x and z are read afresh at each update, so only the height is imposed and
               // sideways motion from elsewhere is kept.
               Vec3 p = n->GetTransform().Position();
               p.y = y;
               if (auto* body = ObstaclePose::KinematicBody(*n))
                 body->MovePosition(p);
               else
                 n->GetTransform().SetPosition(p);
             },
             to, seconds)
      .SetEase(engine::Ease::Linear)
      .SetLink(node)
      .SetTarget(static_cast<const Node*>(node));
}
