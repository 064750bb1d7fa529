#pragma once
// CanvasGroup: alpha and input settings for a whole subtree. Alphas multiply down the tree; the subtree
// takes no pointer hits while blocksRaycasts is false anywhere above (hits then fall through to what lies
// below); widgets (Selectable) do not react while interactable is false anywhere above. ignoreParentGroups
// stops the groups above from counting.
#include "engine/core/Component.h"

namespace engine {

class Node;

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }

  /// Combined settings of the enabled groups on `node` and above.
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State Combined(const Node& node);
  /// Applies the enabled groups on `node` to a parent state (used by the tree walkers).
  static State Apply(const Node& node, State parent);

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
