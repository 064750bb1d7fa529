#pragma once
// UiDrawList: what the UI looks like this frame, for the renderer and for pointer hits. Build() first
// rebuilds the layouts, then walks the active root canvases in increasing sortingOrder (ties: scene order)
// and, inside a canvas, the active nodes depth first (a node before its children, children in sibling
// order), yielding each enabled Graphic in draw order: later items are drawn over earlier ones, and the
// hit test takes the last hittable item under the point, so what is drawn on top is what is hit.
//
// Pointers in the items are valid until the scene changes (use the list within the frame it was built).
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class Graphic;
class Node;
class Scene;

struct UiDrawItem {
  Graphic* graphic = nullptr;  // Image or Text (dynamic_cast to draw)
  Node* node = nullptr;
  const Canvas* canvas = nullptr;
  UiGeometry geometry;            // own rect and own space -> screen pixels
  std::array<Vec2, 4> corners{};  // screen pixels: bottom-left, top-left, top-right, bottom-right
  /// graphic colour x renderer tint, with the canvas groups' alpha multiplied into a.
  Color color{1, 1, 1, 1};
  /// renderer tint with the canvas groups' alpha multiplied into a: rich-text runs draw in run colour x tint.
  Color tint{1, 1, 1, 1};
  bool clipped = false;      // clipRect applies
  UiRect clipRect;           // screen pixels, from the Masks / RectMask2Ds above (intersected)
  bool visible = true;       // false for a Mask's graphic with showMaskGraphic off (hit but not drawn)
  bool raycastable = false;  // raycastTarget and no canvas group above blocks
};

class UiDrawList {
 public:
  static UiDrawList Build(Scene& scene);

  const std::vector<UiDrawItem>& Items() const { return items_; }
  /// Top-most hittable item under a screen point (pixels), or nullptr.
  const UiDrawItem* Raycast(Vec2 screen) const;
  /// Every hittable item under the point, top-most first.
  std::vector<const UiDrawItem*> RaycastAll(Vec2 screen) const;
  /// Whether an item's visible shape contains a screen point (rect and clip).
  static bool Hits(const UiDrawItem& item, Vec2 screen);

  /// Active root canvases in draw order.
  static std::vector<Canvas*> RootCanvases(Scene& scene);

 private:
  std::vector<UiDrawItem> items_;
};

}  // namespace engine
