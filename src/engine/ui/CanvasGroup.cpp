/*
 * Folds the enabled groups on a node and its ancestors into one alpha and two input flags.
 * Combined recurses to the top and calls Apply on the way back down, so a node's groups act on the
 * state of those above.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/UiRoles.h"

namespace engine {

CanvasGroup::State CanvasGroup::Apply(const Node& node, State parent) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    const Component* c = node.ComponentAt(i);
    if (c->IsRemoved() || !c->Enabled() || !(UiRoles::Of(*c) & UiRoles::kCanvasGroup)) continue;
    const auto* g = static_cast<const CanvasGroup*>(c);
    // Discards what was gathered so far: under a parent alpha of 0.5, a group of 0.8 gives 0.8
    // instead of 0.4.
    if (g->ignoreParentGroups) parent = State{};
    parent.alpha *= g->alpha;
    parent.interactable = parent.interactable && g->interactable;
    parent.blocksRaycasts = parent.blocksRaycasts && g->blocksRaycasts;
  }
  return parent;
}

CanvasGroup::State CanvasGroup::Combined(const Node& node) {
  // Outermost group first, without a list of the chain: buttons ask this when they switch on mid-race.
  if (node.IsRoot()) return State{};
  return Apply(node, node.Parent() ? Combined(*node.Parent()) : State{});
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("alpha", alpha);
  v.Visit("interactable", interactable);
  v.Visit("blocksRaycasts", blocksRaycasts);
  v.Visit("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
