#pragma once
// ObstacleRunners: how obstacles recognise runners in contact records: the human runner's node is tagged
// "Main", computer runners' "Ai"; either the touching collider's node or its body's node may carry the tag.
#include <string_view>

namespace engine {
class Node;
struct Collision;
}  // namespace engine

class ObstacleRunners {
 public:
  /// The tagged node of the other side, or nullptr when it is not a runner (`tag` empty: "Main" or "Ai").
  static engine::Node* RunnerNode(const engine::Collision& collision, std::string_view tag = {});
  static bool IsRunner(const engine::Collision& collision, std::string_view tag = {}) {
    return RunnerNode(collision, tag) != nullptr;
  }
  /// The name of the other side's body node (or collider node without a body): ghosts are named "Ghost".
  static bool IsGhost(const engine::Collision& collision);
};
