#pragma once
// UiButton: a button with a press effect and a click sound. A click runs the button's listeners, then
// (with ScaleEffect) restarts the press bounce from OriginScale: up to ScaleTarget and back over twice
// ScaleEffectTime, and plays the interface sound "uiButton".
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"

class UiButton : public engine::Button {
 public:
  bool ScaleEffect = true;
  float ScaleTarget = 1.1f;
  float OriginScale = 1.0f;
  float ScaleEffectTime = 0.1f;  // seconds, one way

  void OnPointerClick(const engine::PointerEventData& e) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void OnDestroy() override;

 private:
  engine::TweenHandle _effect;
};
