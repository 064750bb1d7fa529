#pragma once
// Slider: a value between minValue and maxValue (rounded with wholeNumbers) shown by a fill and a handle.
// The fill rect's anchors (or, for an Image of type Filled, its fillAmount) and the handle's anchors follow
// the normalised value along the direction. Pressing or dragging on the slider sets the value from the
// pointer's place in the handle's parent rect (else the fill's parent, else the slider's own rect).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  UiEvent<float> onValueChanged;

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  /// Changing the range or rounding re-clamps the value (and notifies when it changes).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  float Value() const { return value_; }
  /// Clamped to the range (and rounded with wholeNumbers); listeners run when the stored value changes.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  /// 0..1 along the range (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void RefreshTransition() override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& e);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
