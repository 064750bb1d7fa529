#pragma once
// Text dumps of the scene for the automation console and for debugging: one node per line, indented by
// depth, with its active flag, tag, layer and components (with their fields).
#include <string>

namespace engine {

class Component;
class Node;
class Scene;

struct SceneDumpOptions {
  bool components = true;
  bool fields = true;
  bool inactive = true;  // include inactive subtrees
};

class SceneDump {
 public:
  static std::string Scene(const engine::Scene& scene, const SceneDumpOptions& options = {});
  static std::string Subtree(const Node& node, const SceneDumpOptions& options = {});
  /// Fields of one component as "name=value" pairs separated by spaces.
  static std::string Fields(Component& component);
};

}  // namespace engine
