#pragma once
// Selectable: the base of the interactive widgets (Button, Toggle, Slider, Dropdown, InputField).
// A widget reacts only while IsInteractable(): its own `interactable` flag and every canvas group above
// (up to one with ignoreParentGroups) must allow it. A non-interactable widget still takes pointer hits, so
// it is not clicked through. The colour-tint transition multiplies targetGraphic's renderer tint by the
// colour of the current state (changes apply at once; fadeDuration is kept for templates only).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
  enum class State { Normal, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  /// Defaults to the Graphic on the widget's own node when not set.
  Handle<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.0f;  // 1..5
  float fadeDuration = 0.1f;     // seconds
  std::string pressedSprite;     // sprite swap, on an Image target
  std::string disabledSprite;

  /// Own flag and the canvas groups above.
  bool IsInteractable() const;
  void SetInteractable(bool value);
  State CurrentState() const;
  /// Applies the transition for the current state (the draw list calls it each build, so flag changes
  /// made by field writes show up on the next frame). Widgets also bring their other visuals up to date.
  virtual void RefreshTransition();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override { RefreshTransition(); }
  void OnDisable() override;
  bool IsPressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
