#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/UiRoles.h"

namespace engine {

CanvasGroup::State CanvasGroup::Apply(const Node& node, State parent) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    const Component* c = node.ComponentAt(i);
    if (c->IsRemoved() || !c->Enabled() || !(UiRoles::Of(*c) & UiRoles::kCanvasGroup)) continue;
    const auto* g = static_cast<const CanvasGroup*>(c);
    if (g->ignoreParentGroups) parent = State{};
    parent.alpha *= g->alpha;
    parent.interactable = parent.interactable && g->interactable;
    parent.blocksRaycasts = parent.blocksRaycasts && g->blocksRaycasts;
  }
  return parent;
}

CanvasGroup::State CanvasGroup::Combined(const Node& node) {
  std::vector<const Node*> chain;
  for (const Node* n = &node; n && !n->IsRoot(); n = n->Parent()) chain.push_back(n);
  State s;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = Apply(**it, s);
  return s;
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("alpha", alpha);
  v.Visit("interactable", interactable);
  v.Visit("blocksRaycasts", blocksRaycasts);
  v.Visit("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
