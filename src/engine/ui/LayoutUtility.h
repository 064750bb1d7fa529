#pragma once
// LayoutUtility: the sizes a node asks of its layout parent, per axis (0 = width, 1 = height), in canvas
// units. Sources, highest priority first: an enabled LayoutElement's values that are set (>= 0); then the
// node's own LayoutGroup (computed from its children) or Text (through Text's measurer); else 0.
namespace engine {

class Node;

class LayoutUtility {
 public:
  static float MinSize(const Node& node, int axis);
  /// Never below MinSize.
  static float PreferredSize(const Node& node, int axis);
  static float FlexibleSize(const Node& node, int axis);
};

}  // namespace engine
