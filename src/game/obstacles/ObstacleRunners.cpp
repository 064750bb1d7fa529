/*
 * Identifies the other side of a contact by node tag or name, looking at both the collider's node
 * and the node of its rigid body.
 */
#include "game/obstacles/ObstacleRunners.h"

#include "engine/core/Node.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace {
bool Tagged(const engine::Node* n, std::string_view tag) {
  if (!n) return false;
  return tag.empty() ? (n->CompareTag("Main") || n->CompareTag("Ai")) : n->CompareTag(tag);
}
}  // namespace

engine::Node* ObstacleRunners::RunnerNode(const engine::Collision& collision, std::string_view tag) {
  // The collider's node is tried first, so it is the one returned when both carry the tag.
  if (Tagged(collision.node, tag)) return collision.node;
  engine::Node* bodyNode = collision.rigidBody ? collision.rigidBody->GetNode() : nullptr;
  return Tagged(bodyNode, tag) ? bodyNode : nullptr;
}

bool ObstacleRunners::IsGhost(const engine::Collision& collision) {
  const engine::Node* n = collision.rigidBody ? collision.rigidBody->GetNode() : collision.node;
  // Either node being named Ghost is enough.
  return (n && n->Name() == "Ghost") || (collision.node && collision.node->Name() == "Ghost");
}
