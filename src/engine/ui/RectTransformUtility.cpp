/*
 * Converts points between the screen, UI rects and the 3D world, keeping no state of its own. The
 * screen-to-rect calls go through UiGeometry::ScreenToLocal and report its failure as false.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec2& local) {
  return rect.Geometry().ScreenToLocal(screen, local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
  const UiGeometry g = rect.Geometry();
  Vec2 local;
  return g.ScreenToLocal(screen, local) && g.rect.Contains(local);
}

bool RectTransformUtility::ScreenPointToAnchoredPosition(const RectTransform& rect, Vec2 screen,
                                                         Vec2& anchored) {
  // The pivot sits at anchor reference + anchoredPosition in the parent's space.
  const Node* parent = rect.GetNode()->Parent();
  if (!parent) return false;
  const UiGeometry p = RectTransform::GeometryOf(*parent);
  Vec2 local;
  if (!p.ScreenToLocal(screen, local)) return false;
  // Anchors are fractions of the parent rect, blended by the pivot on each axis. With parent min x
  // -100, width 200, anchors 0 and 1 and pivot 0.25, the reference is -50, so a local x of 30
  // gives 80.
  const Vec2 ref = p.rect.Min() + p.rect.Size() * glm::mix(rect.anchorMin, rect.anchorMax, rect.pivot);
  anchored = local - ref;
  return true;
}

Vec3 RectTransformUtility::WorldToScreenPoint(const Mat4& viewProjection, const UiRect& viewport,
                                              const Vec3& world) {
  const Vec4 clip = viewProjection * Vec4(world, 1.0f);
  const float w = clip.w;
  // A w of 0 yields the viewport centre instead of a division by zero. A negative w mirrors x and
  // y, so callers need to check z.
  const float inv = w != 0.0f ? 1.0f / w : 0.0f;
  const Vec2 ndc(clip.x * inv, clip.y * inv);
  return Vec3(viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.width,
              viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.height, w);
}

}  // namespace engine
