/*
 * Works out how many screen pixels one canvas unit takes, and derives the canvas area and its
 * mapping onto the screen from that. ScreenSize feeds ScaleFactor, and both feed Size and
 * Geometry; nothing is cached, so a changed field or window size shows in the next call. Awake and
 * OnDestroy pair up to join and leave the scene's layout system.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiLayoutSystem.h"
#include "engine/ui/UiRoles.h"

namespace engine {

void Canvas::Awake() {
  GetScene().GetOrAddSystem<UiLayoutSystem>().Add(*this);
}

void Canvas::OnDestroy() {
  if (auto* layout = GetScene().GetSystem<UiLayoutSystem>()) layout->Remove(*this);
}

Vec2 Canvas::ScreenSize() const {
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  return Vec2(static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight()));
}

float Canvas::ScaleFactor() const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  const Vec2 screen = ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // 3840x1080 against 1920x1080 gives logs of 1 and 0; match 0.5 then scales by 2^0.5, about 1.41.
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

UiGeometry Canvas::Geometry() const {
  const Vec2 screen = ScreenSize();
  const float s = ScaleFactor();
  const Vec2 size = screen / s;
  UiGeometry g;
  // The scale applies first, then the shift: at scale 2 on 1920x1080, the corner (-480, -270) goes
  // to (-960, -540) and then to (0, 0).
  g.toScreen =
      glm::translate(Mat4(1.0f), Vec3(screen * 0.5f, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(s, s, 1.0f));
  g.rect = UiRect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  return g;
}

bool Canvas::IsRootCanvas() const {
  for (const Node* n = GetNode()->Parent(); n && !n->IsRoot(); n = n->Parent())
    if (const Canvas* c = UiRoles::First<Canvas>(*n, UiRoles::kCanvas); c && c->Enabled()) return false;
  return true;
}

void Canvas::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("renderMode", renderMode);
  v.Visit("sortingOrder", sortingOrder);
  v.Visit("uiScaleMode", uiScaleMode);
  v.Visit("referenceResolution", referenceResolution);
  v.Visit("matchWidthOrHeight", matchWidthOrHeight);
  v.Visit("scaleFactor", scaleFactor);
}

}  // namespace engine
