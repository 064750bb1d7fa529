/*
 * Turns drag events on the HUD into two steering axes and moves the ring and knob images to match.
 * The drag events only set state and pictures; Update polls the first touch itself each frame and
 * pushes the axes to the runner's controller. The two sides meet in _dragging and the landing
 * point, so steering works even when an image is not set.
 */
#include "game/runner/GameControlUi.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/UiEventListener.h"
#include "game/match/GameModel.h"
#include "game/runner/GameRoleContorll.h"

using engine::Vec2;

void GameControlUi::Awake() {
  UiEventListener* listener = UiEventListener::Get(GetNode());
  listener->OnBeginDragCall = [this](const engine::PointerEventData& e) { BeginDrag(e); };
  listener->OnDragCall = [this](const engine::PointerEventData& e) { Drag(e); };
  listener->OnEndDragCall = [this](const engine::PointerEventData& e) { EndDrag(e); };
  // The knob's rest position is read once, before a drag can move it; Drag offsets from it and
  // EndDrag restores it.
  if (engine::Image* knob = Point.Get()) _pointPos = Vec2(knob->GetTransform().LocalPosition());
}

void GameControlUi::Show(engine::Image* image) {
  if (!image) return;
  // The 2 s fade from the last EndDrag may still be running and would go on lowering the alpha of
  // the image just shown again.
  engine::Tweens::Kill(image);
  image->GetNode()->SetActive(true);
  image->color = engine::Color(1, 1, 1, 1);
}

void GameControlUi::BeginDrag(const engine::PointerEventData& e) {
  _dragging = true;
  // Both hold the landing point: Drag measures the knob's offset from _dragStart, Update measures
  // the axes from _worldPos.
  _dragStart = _worldPos = e.position;
  if (engine::Image* ring = Background.Get()) {
    if (auto* rect = ring->GetNode()->GetComponent<engine::RectTransform>()) {
      Vec2 anchored;
      if (engine::RectTransformUtility::ScreenPointToAnchoredPosition(*rect, e.position, anchored)) {
        const engine::Vec3 p = ring->GetTransform().LocalPosition();
        ring->GetTransform().SetLocalPosition(engine::Vec3(anchored, p.z));
      }
    }
  }
  Show(Background.Get());
  Show(Point.Get());
}

void GameControlUi::Drag(const engine::PointerEventData& e) {
  engine::Image* ring = Background.Get();
  engine::Image* knob = Point.Get();
  if (!ring || !knob) return;
  auto* rect = ring->GetNode()->GetComponent<engine::RectTransform>();
  Vec2 local;
  if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, e.position, local))
    return;
  const Vec2 d = e.position - _dragStart;
  const float z = knob->GetTransform().LocalPosition().z;
  // Past the limit the knob stays on a circle around its rest position: with a limit of 120, a
  // drag of (90, 160) has length 200 and direction (0.6, 0.8), so the knob sits at rest + (72,
  // 96). With a positive limit a zero drag never reaches normalize.
  if (glm::length(d) >= DistanceLimit)
    knob->GetTransform().SetLocalPosition(engine::Vec3(_pointPos + glm::normalize(d) * DistanceLimit, z));
  else
    knob->GetTransform().SetLocalPosition(engine::Vec3(local, z));
}

void GameControlUi::EndDrag(const engine::PointerEventData&) {
  if (engine::Image* knob = Point.Get()) {
    const float z = knob->GetTransform().LocalPosition().z;
    knob->GetTransform().SetLocalPosition(engine::Vec3(_pointPos, z));
  }
  _dragging = false;
  if (engine::Image* ring = Background.Get()) engine::Tweens::Fade(ring, 0.0f, 2.0f);
  if (engine::Image* knob = Point.Get()) engine::Tweens::Fade(knob, 0.0f, 2.0f);
}

void GameControlUi::Update() {
  Vec2 axes(0.0f);
  // The touch count is checked before touch 0 is read, and a limit of 0 would divide by zero
  // below.
  if (_dragging && engine::Input::TouchCount() > 0 && DistanceLimit > 0) {
    const Vec2 t = engine::Input::GetTouch(0).position;
    // Each axis is clamped on its own: with a limit of 120, a finger 60 right of and 180 above the
    // landing point gives (0.5, 1).
    axes.x = std::clamp((t.x - _worldPos.x) / DistanceLimit, -1.0f, 1.0f);
    axes.y = std::clamp((t.y - _worldPos.y) / DistanceLimit, -1.0f, 1.0f);
  }
  axes_ = axes;
  // The ghost-chase player takes the same axes once its controller exists; every other level steers the
  // runner's controller.
  if (GameRoleContorll* player = GameModel::Ins().GameRoleControl.Get()) player->WantMove(axes.x, axes.y);
}

void GameControlUi::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("DistanceLimit", DistanceLimit);
  v.Visit("Background", Background);
  v.Visit("Point", Point);
}
