/*
 * Moves the content's anchored position in response to drags, the wheel, the normalised-position
 * setters and per-frame motion. Each of these works out a position and hands it to
 * SetContentPosition, which applies it to the enabled axes and raises onValueChanged.
 * ContentBounds and ViewBounds describe both rects in the view's own space, and CalculateOffset
 * compares them to get the correction back to the edge. LateUpdate measures the speed during a
 * drag and uses it for inertia afterwards.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Critically damped spring towards `target` (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x). The divisor is at least 1 for x >= 0, so a long frame damps more instead
  // of diverging.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when the step reached or passed the target from either side; it then stops there, at
  // rest.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

// How far a drag past the edge shows: less and less the further it goes (a rubber band).
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Grows with the pull but stays below viewSize: 100 past the edge of a 200 view shows about 43.
  // The sign follows the pull.
  return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetNode()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* v = View();
  if (!v) return {};
  const UiRect r = v->Rect();
  return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = View();
  if (!c || !v) return {};
  const UiGeometry view = v->Geometry();
  Bounds b{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (const Vec2& corner : c->ScreenCorners()) {
    Vec2 local;
    if (!view.ScreenToLocal(corner, local)) return {};
    b.min = glm::min(b.min, local);
    b.max = glm::max(b.max, local);
  }
  // Content smaller than the view counts as view-sized, placed by the content's pivot.
  const Bounds vb = ViewBounds();
  // A 100 high content with pivot 1 at the top of a 300 high view has an excess of 200. Its centre
  // moves down by 100 and its height becomes 300, so the bounds match the view.
  Vec2 size = b.Size(), centre = (b.min + b.max) * 0.5f;
  const Vec2 excess = vb.Size() - size;
  for (int axis = 0; axis < 2; ++axis) {
    if (excess[axis] > 0) {
      centre[axis] -= excess[axis] * (c->pivot[axis] - 0.5f);
      size[axis] = vb.Size()[axis];
    }
  }
  return {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the shift still needed after moving the content by delta, 0 where none is. If the left
// edge would sit 20 right of the view's left edge, x is -20. The 0.001 margin keeps rounding from
// counting as over-scroll.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  Bounds cb = ContentBounds();
  cb.min += delta;
  cb.max += delta;
  if (horizontal) {
    const float maxOffset = view.max.x - cb.max.x, minOffset = view.min.x - cb.min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    const float maxOffset = view.max.y - cb.max.y, minOffset = view.min.y - cb.min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

Vec2 ScrollRect::NormalizedPosition() const {
  const Bounds view = ViewBounds(), cb = ContentBounds();
  Vec2 n(0);
  for (int axis = 0; axis < 2; ++axis) {
    // With 700 hidden and the content starting 350 before the view, the result is 0.5. Over-scroll
    // gives values outside 0 to 1.
    const float hidden = cb.Size()[axis] - view.Size()[axis];
    if (hidden <= 0.001f)
      n[axis] = view.min[axis] > cb.min[axis] + 0.001f ? 1.0f : 0.0f;
    else
      n[axis] = (view.min[axis] - cb.min[axis]) / hidden;
  }
  return n;
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Bounds view = ViewBounds(), cb = ContentBounds();
  const float hidden = cb.Size()[axis] - view.Size()[axis];
  // The shift needed in view space is added to the anchored position. With 700 hidden, value 0.5
  // and view min 0, contentMin is -350; from a present -140 the content moves by -210.
  const float contentMin = view.min[axis] - value * hidden;
  Vec2 p = c->AnchoredPosition();
  const float target = p[axis] + contentMin - cb.min[axis];
  if (std::fabs(target - p[axis]) > 0.01f) {
    p[axis] = target;
    velocity_[axis] = 0;
    SetContentPosition(p);
  }
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  // The axes are applied one after the other, so onValueChanged can fire twice.
  SetNormalizedAxis(0, p.x);
  SetNormalizedAxis(1, p.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedAxis(0, x);
}
void ScrollRect::SetVerticalNormalizedPosition(float y) {
  SetNormalizedAxis(1, y);
}

void ScrollRect::SetContentPosition(Vec2 anchored) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 p = c->AnchoredPosition();
  if (horizontal) p.x = anchored.x;
  if (vertical) p.y = anchored.y;
  c->SetAnchoredPosition(p);
  const Vec2 n = NormalizedPosition();
  // lastNormalized_ starts at -1 on both axes, so the first call normally raises the event. It is
  // stored before Invoke so that a listener moving the content again compares with the new value.
  if (n != lastNormalized_) {
    lastNormalized_ = n;
    onValueChanged.Invoke(n);
  }
}

UiRect ScrollRect::ClipRect() const {
  const RectTransform* v = View();
  return v ? v->ScreenRect() : UiRect{};
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2& local) const {
  const RectTransform* v = View();
  return v && v->Geometry().ScreenToLocal(e.position, local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content) return;
  if (!LocalCursor(e, pointerStart_)) return;
  contentStart_ = content->AnchoredPosition();
  velocity_ = Vec2(0);
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !IsActiveAndEnabled() || !content) return;
  Vec2 cursor;
  if (!LocalCursor(e, cursor)) return;
  // Measured from the drag's start, not from the previous event, so corrections do not add up.
  Vec2 position = contentStart_ + (cursor - pointerStart_);
  const Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    const Vec2 viewSize = ViewBounds().Size();
    // The offset has already put the content at its edge and points back inside, so subtracting
    // the damped amount lets it show past the edge.
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
  RectTransform* c = content.Get();
  // The wheel is ignored during a drag, since the next OnDrag would overwrite its position from
  // contentStart_.
  if (!IsActiveAndEnabled() || !c || dragging_) return;
  Vec2 notches = e.scrollDelta;
  // A sideways list on an ordinary wheel: turning it towards the user moves on to the list's end, as
  // it moves down a page.
  if (horizontal && !vertical && notches.x == 0) notches = Vec2(-notches.y, 0);
  // Content moves opposite to the view: the wheel turned away shows what lies further down (or right).
  const Vec2 delta(horizontal ? -notches.x * scrollSensitivity : 0.0f,
                   vertical ? -notches.y * scrollSensitivity : 0.0f);
  Vec2 position = c->AnchoredPosition() + delta;
  if (movementType != MovementType::Unrestricted)
    position += CalculateOffset(position - c->AnchoredPosition());
  velocity_ = Vec2(0);
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  const float dt = Time::UnscaledDeltaTime();
  if (!c || dt <= 0) return;
  const Vec2 offset = CalculateOffset(Vec2(0));
  if (!dragging_ && (offset != Vec2(0) || velocity_ != Vec2(0))) {
    Vec2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
        velocity_[axis] = std::fabs(speed) < 1 ? 0 : speed;
      } else if (inertia) {
        // The power makes the slowdown independent of the frame rate: from 1000 at rate 0.135,
        // about 367 is left after half a second and 135 after one.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    const Vec2 measured = (c->AnchoredPosition() - prevPosition_) / dt;
    // Blends in the measured speed, 20% for a 0.02 s frame, which smooths uneven pointer moves.
    // The cap stops the blend from overshooting on frames longer than 0.1 s.
    velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
  }
  prevPosition_ = c->AnchoredPosition();
}

void ScrollRect::Awake() {
  RectTransform::Of(*GetNode());
  Node* v = viewport ? viewport->GetNode() : GetNode();
  if (!v->GetComponent<Mask>() && !v->GetComponent<RectMask2D>()) v->AddComponent<RectMask2D>();
  // Keeps the first measured speed from including a jump from (0, 0).
  if (content) prevPosition_ = content->AnchoredPosition();
}

void ScrollRect::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("content", content);
  v.Visit("viewport", viewport);
  v.Visit("horizontal", horizontal);
  v.Visit("vertical", vertical);
  v.Visit("movementType", movementType);
  v.Visit("elasticity", elasticity);
  v.Visit("inertia", inertia);
  v.Visit("decelerationRate", decelerationRate);
}

}  // namespace engine
