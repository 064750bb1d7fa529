/*
 * Computes where UI nodes lie on screen by composing one matrix and one rect per level. GeometryOf
 * climbs to a root canvas, or to the top of the tree, and on the way back Child applies each
 * node's anchors and transform. The size and rect queries build on that result, and the setters
 * write sizeDelta and the Transform's position, so a later query sees the change at once.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {
Mat4 LocalMatrix(const Transform& t, Vec2 origin) {
  const Vec3& p = t.LocalPosition();
  // Scale applies first, then rotation, then the move, so both turn and stretch the node about its
  // own origin, the pivot.
  return glm::translate(Mat4(1.0f), Vec3(origin.x + p.x, origin.y + p.y, p.z)) *
         glm::mat4_cast(t.LocalRotation()) * glm::scale(Mat4(1.0f), t.LocalScale());
}

const Canvas* RootCanvasOn(const Node& node) {
  const Canvas* c = UiRoles::First<Canvas>(node, UiRoles::kCanvas);
  // A nested or disabled canvas gives null and is then placed like an ordinary node.
  return c && c->Enabled() && c->IsRootCanvas() ? c : nullptr;
}
}  // namespace

std::array<Vec2, 4> UiGeometry::ScreenCorners() const {
  const Vec2 lo = rect.Min(), hi = rect.Max();
  return {ToScreen(lo), ToScreen({lo.x, hi.y}), ToScreen(hi), ToScreen({hi.x, lo.y})};
}

bool UiGeometry::ScreenToLocal(Vec2 screen, Vec2& local) const {
  // The rect lies in the plane z = 0 of its own space; the screen ray runs along screen z. Solve
  // toScreen * (lx, ly, 0, 1) = (sx, sy, *) for lx, ly.
  const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
  const float det = a * d - b * c;
  // Edge-on test relative to the full 3D axes: a rect turned away from the screen shrinks in x/y only.
  const float scale = glm::length(Vec3(toScreen[0])) * glm::length(Vec3(toScreen[1]));
  // Written as a negated greater-than so that a zero scale (0 > 0) and NaN are both rejected
  // before the division.
  if (!(std::fabs(det) > 1e-5f * scale)) return false;
  const float rx = screen.x - toScreen[3][0], ry = screen.y - toScreen[3][1];
  // Cramer's rule: with a = d = 2 and b = c = 0, an rx of 10 gives 2 * 10 / 4 = 5.
  local = Vec2((d * rx - b * ry) / det, (a * ry - c * rx) / det);
  return true;
}

UiRect UiGeometry::ScreenBounds() const {
  const auto c = ScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect::FromMinMax(lo, hi);
}

UiGeometry UiGeometry::Child(const Node& child) const {
  // A root canvas starts its own space, so nothing from the parent is applied to it.
  if (const Canvas* c = RootCanvasOn(child)) return c->Geometry();
  const Transform& t = child.GetTransform();
  if (const RectTransform* rt = UiRoles::First<RectTransform>(child, UiRoles::kRectTransform)) {
    const Vec2 size = rect.Size() * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
    // For a parent spanning -100 to 100 in x, anchors 0 and 1, pivot 0.25 and sizeDelta -20, size
    // is 180 and ref is -100 + 50 = -50. The rect then runs from -95 to 85 at anchored position 0.
    const Vec2 ref = rect.Min() + rect.Size() * glm::mix(rt->anchorMin, rt->anchorMax, rt->pivot);
    return {toScreen * LocalMatrix(t, ref),
            UiRect{-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y}};
  }
  // A plain group carries the parent's rect along with it, so moving the group moves its children.
  return {toScreen * LocalMatrix(t, Vec2(0)), rect};
}

RectTransform& RectTransform::Of(Node& node) {
  if (RectTransform* rt = node.GetComponent<RectTransform>()) return *rt;
  return *node.AddComponent<RectTransform>();
}

Vec2 RectTransform::AnchoredPosition() const {
  if (!GetNode()) return detachedAnchored_;
  return Vec2(GetTransform().LocalPosition());
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (!GetNode()) {
    detachedAnchored_ = p;
    hasDetachedAnchored_ = true;
    return;
  }
  Transform& t = GetTransform();
  const Vec3& cur = t.LocalPosition();
  if (cur.x != p.x || cur.y != p.y) t.SetLocalPosition(Vec3(p, cur.z));
}

void RectTransform::SetOffsetMin(Vec2 v) {
  const Vec2 offset = v - OffsetMin();
  sizeDelta -= offset;
  // Shifting the pivot by this share keeps OffsetMax where it was; SetOffsetMax does the mirror
  // image with the pivot share.
  SetAnchoredPosition(AnchoredPosition() + offset * (Vec2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
  const Vec2 offset = v - OffsetMax();
  sizeDelta += offset;
  SetAnchoredPosition(AnchoredPosition() + offset * pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Node* parent = GetNode()->Parent();
  const Vec2 parentSize = parent ? GeometryOf(*parent).rect.Size() : Vec2(0);
  // Parent size 200, anchors 0.25 to 0.75 and a wanted size of 150 give 150 - 100 = 50.
  sizeDelta[axis] = size - parentSize[axis] * (anchorMax[axis] - anchorMin[axis]);
}

UiRect RectTransform::Rect() const {
  return Geometry().rect;
}

UiRect RectTransform::RectInParent() const {
  const UiRect own = Rect();
  const Node* parent = GetNode()->Parent();
  const UiRect p = parent ? GeometryOf(*parent).rect : UiRect{};
  const Vec2 ref = p.Min() + p.Size() * glm::mix(anchorMin, anchorMax, pivot);
  const Vec2 at = ref + AnchoredPosition();
  return {at.x + own.x, at.y + own.y, own.width, own.height};
}

UiGeometry RectTransform::Geometry() const {
  return GeometryOf(*GetNode());
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  // Keeps climbing after a match, so the topmost enabled canvas wins over nested ones.
  for (const Node* n = GetNode(); n && !n->IsRoot(); n = n->Parent())
    if (Canvas* c = n->GetComponent<Canvas>(); c && c->Enabled()) found = c;
  return found;
}

UiGeometry RectTransform::GeometryOf(const Node& node) {
  if (const Canvas* c = RootCanvasOn(node)) return c->Geometry();
  const Node* parent = node.Parent();
  if (!parent || parent->IsRoot()) {
    // Not under a canvas: the parent space is the screen itself, with an empty rect.
    return UiGeometry{}.Child(node);
  }
  return GeometryOf(*parent).Child(node);
}

void RectTransform::Awake() {
  // Only a position set while detached is copied; otherwise the Transform's own position stays.
  if (hasDetachedAnchored_) SetAnchoredPosition(detachedAnchored_);
  hasDetachedAnchored_ = false;
}

void RectTransform::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("anchorMin", anchorMin);
  v.Visit("anchorMax", anchorMax);
  v.Visit("pivot", pivot);
  Vec2 anchored = AnchoredPosition();
  v.Visit("anchoredPosition", anchored);
  // The visitor worked on a local copy, so a value it loaded must be written back.
  SetAnchoredPosition(anchored);
  v.Visit("sizeDelta", sizeDelta);
}

}  // namespace engine
