#pragma once
// RectTransformUtility: conversions between screen pixels ((0, 0) bottom-left), UI rects and the 3D world.
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
 public:
  /// Screen point -> point in the rect's own space (origin at its pivot, canvas units). False when the
  /// rect is seen edge-on or has zero scale; `local` is then untouched.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, Vec2& local);
  /// Whether the screen point falls inside the rect (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen);
  /// The anchoredPosition that puts the rect's pivot on the screen point. False when the parent space
  /// cannot be inverted.
  static bool ScreenPointToAnchoredPosition(const RectTransform& rect, Vec2 screen, Vec2& anchored);
  /// World point -> screen: x, y in pixels inside `viewport` (pixels, the camera's screen area), z the
  /// clip-space w (the view depth for a perspective camera; <= 0 behind the camera).
  static Vec3 WorldToScreenPoint(const Mat4& viewProjection, const UiRect& viewport, const Vec3& world);
};

}  // namespace engine
