#pragma once
// LayoutRebuilder: runs content size fitters and layout groups top-down (a fitter sizes its node before
// that node's group places the children; children's preferred sizes are computed from their subtrees).
namespace engine {

class Node;
class RectTransform;
class Scene;

class LayoutRebuilder {
 public:
  /// The subtree of `rect` (active nodes only), now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  static void RebuildSubtree(Node& node);
  /// Every active root canvas of the scene.
  static void RebuildAll(Scene& scene);
};

}  // namespace engine
