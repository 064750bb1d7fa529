/*
 * Flattens the active UI tree into a list of draw items and answers pointer hits from that same
 * list. Build rebuilds the layouts, collects the root canvases and walks each one, passing
 * geometry, group state and clip down by value, so siblings can't affect each other. Raycast and
 * RaycastAll then read the list backwards.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <functional>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {

struct WalkState {
  UiGeometry geometry;
  CanvasGroup::State group;
  bool clipped = false;
  UiRect clip;
};

// A disabled canvas is not collected, but its children are still searched, so an enabled canvas
// beneath it can become a root.
void FindCanvases(Node& node, std::vector<Canvas*>& out) {
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node* c = node.Child(i);
    if (!c->ActiveInHierarchy()) continue;
    if (Canvas* canvas = UiRoles::First<Canvas>(*c, UiRoles::kCanvas); canvas && canvas->Enabled()) {
      out.push_back(canvas);  // its subtree belongs to it, nested canvases included
      continue;
    }
    FindCanvases(*c, out);
  }
}

void Walk(Node& node, const WalkState& parent, const Canvas& canvas, std::vector<UiDrawItem>& items,
          bool isRoot) {
  WalkState s = parent;
  // The root already holds the canvas's own geometry; applying Child to it would place the canvas
  // node inside itself.
  if (!isRoot) s.geometry = parent.geometry.Child(node);
  s.group = CanvasGroup::Apply(node, parent.group);

  // One pass over the node's components sorts out what each one is.
  const Mask* mask = nullptr;
  const RectMask2D* rectMask = nullptr;
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    if (c->IsRemoved() || !c->Enabled()) continue;
    const uint32_t roles = UiRoles::Of(*c);
    if (roles & UiRoles::kSelectable) {
      auto* sel = static_cast<Selectable*>(c);
      // Refreshed before the second pass reads RendererTint, so a change made here to a graphic on
      // this node or below shows in this same build.
      if (sel->IsActiveAndEnabled()) sel->RefreshTransition();
    }
    if (!mask && (roles & UiRoles::kMask)) mask = static_cast<const Mask*>(c);
    if (!rectMask && (roles & UiRoles::kRectMask2D)) rectMask = static_cast<const RectMask2D*>(c);
  }
  WalkState inner = s;
  if (mask || rectMask) {
    const UiRect bounds = s.geometry.ScreenBounds();
    // Clips only shrink on the way down: a parent clip spanning x 0 to 100 and bounds spanning 60
    // to 160 leave 60 to 100.
    inner.clip = s.clipped ? s.clip.Intersect(bounds) : bounds;
    inner.clipped = true;
  }

  for (size_t ci = 0; ci < node.ComponentCount(); ++ci) {
    Component* c = node.ComponentAt(ci);
    if (c->IsRemoved() || !c->Enabled() || !(UiRoles::Of(*c) & UiRoles::kGraphic)) continue;
    Graphic* g = static_cast<Graphic*>(c);
    // A Mask's own graphic is the mask's shape: not clipped by itself. A RectMask2D clips its own node too.
    const WalkState& clipState = rectMask ? inner : s;
    UiDrawItem item;
    item.graphic = g;
    item.node = &node;
    item.canvas = &canvas;
    item.geometry = s.geometry;
    item.corners = s.geometry.ScreenCorners();
    item.tint = g->RendererTint();
    // The group's alpha goes into the tint before color is derived from it, so both carry it: tint
    // alpha 0.5 under group alpha 0.5 gives 0.25, and a graphic alpha of 0.8 then ends at 0.2.
    item.tint.a *= s.group.alpha;
    item.color = g->color * item.tint;
    item.clipped = clipState.clipped;
    item.clipRect = clipState.clip;
    item.visible = !(mask && !mask->showMaskGraphic);
    item.raycastable = g->raycastTarget && s.group.blocksRaycasts;
    items.push_back(item);
  }

  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node* c = node.Child(i);
    if (c->ActiveInHierarchy()) Walk(*c, inner, canvas, items, false);
  }
}

}  // namespace

std::vector<Canvas*> UiDrawList::RootCanvases(Scene& scene) {
  std::vector<Canvas*> out;
  FindCanvases(scene.Root(), out);
  // The sort must be stable, or canvases with equal sortingOrder could swap places between builds.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

UiDrawList UiDrawList::Build(Scene& scene) {
  // Must come first, since the walk copies each node's geometry into its items.
  LayoutRebuilder::RebuildAll(scene);
  UiDrawList list;
  for (Canvas* canvas : RootCanvases(scene)) {
    WalkState root;
    root.geometry = canvas->Geometry();
    Walk(*canvas->GetNode(), root, *canvas, list.items_, true);
  }
  return list;
}

bool UiDrawList::Hits(const UiDrawItem& item, Vec2 screen) {
  if (item.clipped && !item.clipRect.Contains(screen)) return false;
  Vec2 local;
  // `local` is tested only when the conversion succeeds.
  return item.geometry.ScreenToLocal(screen, local) && item.geometry.rect.Contains(local);
}

const UiDrawItem* UiDrawList::Raycast(Vec2 screen) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->raycastable && Hits(*it, screen)) return &*it;
  return nullptr;
}

std::vector<const UiDrawItem*> UiDrawList::RaycastAll(Vec2 screen) const {
  std::vector<const UiDrawItem*> out;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->raycastable && Hits(*it, screen)) out.push_back(&*it);
  return out;
}

}  // namespace engine
