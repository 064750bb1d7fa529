/*
 * Lays out a node's active subtree in two passes. The first runs content size fitters from the
 * leaves up; the second goes down from the node, running the fitter, then the layout groups, then
 * the children. Rebuilding a scene repeats this for each root canvas.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {
void FitBottomUp(Node& node) {
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (Node* c = node.Child(i); c->ActiveSelf()) FitBottomUp(*c);
  if (auto* f = UiRoles::First<ContentSizeFitter>(node, UiRoles::kContentSizeFitter)) f->SetLayout();
}

void LayOutTopDown(Node& node) {
  // Run again because the parent's group may have resized this node since the first pass, and
  // before this node's own groups, which place children in the resulting rect.
  if (auto* f = UiRoles::First<ContentSizeFitter>(node, UiRoles::kContentSizeFitter)) f->SetLayout();
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    if (!c->IsRemoved() && c->Enabled() && (UiRoles::Of(*c) & UiRoles::kLayoutGroup))
      static_cast<LayoutGroup*>(c)->SetLayout();
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (Node* c = node.Child(i); c->ActiveSelf()) LayOutTopDown(*c);
}
}  // namespace

void LayoutRebuilder::RebuildSubtree(Node& node) {
  if (!node.ActiveInHierarchy()) return;
  // Fitted children first, so that groups that place them without sizing them see their final size.
  FitBottomUp(node);
  LayOutTopDown(node);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  RebuildSubtree(*rect.GetNode());
}

void LayoutRebuilder::RebuildAll(Scene& scene) {
  for (Canvas* c : UiDrawList::RootCanvases(scene)) RebuildSubtree(*c->GetNode());
}

}  // namespace engine
