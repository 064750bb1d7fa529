/*
 * Keeps a value between two limits and shows it by moving the anchors of the fill and handle.
 * Pointer positions become a fraction of the container, then a value, and pass through Set, which
 * clamps, redraws and notifies only on a change. Awake and VisitFields correct value_ directly,
 * without raising onValueChanged.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::ClampValue(float v) const {
  // std::clamp needs lo <= hi, while the limits may run from 10 down to 0.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float clamped = ClampValue(v);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  // Set returns early when the value stays the same, yet its fraction may differ: 5 is 0.5 of a 0
  // to 10 range but 0.25 of 0 to 20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  // Works for a descending range too: 8 between 10 and 0 gives -2 / -10 = 0.2.
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const int axis = AxisOf(direction);
  const bool reverse = Reversed(direction);
  const float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo(0), hi(1);
    Image* image = fill->GetNode()->GetComponent<Image>();
    // A Filled image spans its whole parent and shows the value by fillAmount. Otherwise the rect
    // is resized through its anchors, from 0.7 to 1 for a reversed 0.3.
    if (image && image->type == Image::Type::Filled) {
      image->fillAmount = n;
    } else if (reverse) {
      lo[axis] = 1.0f - n;
    } else {
      hi[axis] = n;
    }
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo(0), hi(1);
    lo[axis] = hi[axis] = reverse ? 1.0f - n : n;
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::SetFromPointer(const PointerEventData& e) {
  // Measured in the handle's parent, or else the fill's, because the anchors set by UpdateVisuals
  // are fractions of that rect.
  const Node* container = GetNode();
  if (RectTransform* h = handleRect.Get(); h && h->GetNode()->Parent())
    container = h->GetNode()->Parent();
  else if (RectTransform* f = fillRect.Get(); f && f->GetNode()->Parent())
    container = f->GetNode()->Parent();
  const UiGeometry g = RectTransform::GeometryOf(*container);
  Vec2 local;
  const int axis = AxisOf(direction);
  if (!g.ScreenToLocal(e.position, local) || g.rect.Size()[axis] <= 0) return;
  // With min -100 and width 200, a local 50 gives 0.75, or 0.25 when reversed.
  float n = (local[axis] - g.rect.Min()[axis]) / g.rect.Size()[axis];
  if (Reversed(direction)) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(e);
}

void Slider::RefreshTransition() {
  Selectable::RefreshTransition();
  UpdateVisuals();
}

void Slider::Awake() {
  Selectable::Awake();
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Visit("fillRect", fillRect);
  v.Visit("handleRect", handleRect);
  v.Visit("direction", direction);
  v.Visit("minValue", minValue_);
  v.Visit("maxValue", maxValue_);
  v.Visit("wholeNumbers", wholeNumbers_);
  v.Visit("value", value_);
  // Before Awake the clamping is left to Awake; later field writes are clamped here, once the
  // limits have been visited.
  if (IsAwake()) {
    value_ = ClampValue(value_);
    UpdateVisuals();
  }
}

}  // namespace engine
