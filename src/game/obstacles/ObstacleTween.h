#pragma once
// ObstacleTween: position tweens of obstacle nodes. A node with a kinematic rigid body is moved through the
// body (MovePosition at the next physics step) so that runners standing on it are carried; any other node
// through its transform. Either way Tweens::Kill(node) kills the tween and it dies with the node.
// Positions in metres, durations in seconds; the ease is linear unless the caller sets another.
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
}

class ObstacleTween {
 public:
  /// To a local position.
  static engine::TweenHandle LocalMove(engine::Node* node, const engine::Vec3& to, float seconds);
  /// To a world height, other coordinates left alone.
  static engine::TweenHandle MoveY(engine::Node* node, float to, float seconds);
};
