/*
 * Keeps the pressed flag of a widget and turns it, with IsInteractable, into the look of the
 * target graphic. Pointer events, SetInteractable and the enable hooks end in RefreshTransition,
 * which derives the look afresh and sets it, so repeated calls do not add up. Subclasses that
 * override these methods have to call the base versions to keep that flow.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && GetNode() && CanvasGroup::Combined(*GetNode()).interactable;
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  // Otherwise the widget would look pressed when it becomes interactable again.
  if (!value) pressed_ = false;
  RefreshTransition();
}

Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::RefreshTransition() {
  Graphic* target = targetGraphic.Get();
  if (!target) return;
  const State s = IsActiveAndEnabled() ? CurrentState() : State::Normal;
  switch (transition) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      const Color c = s == State::Disabled ? disabledColor : s == State::Pressed ? pressedColor : normalColor;
      // Multipliers above 1 can push channels out of range: 0.784 * 1.5 is 1.176 and becomes 1.
      // Alpha is scaled too.
      target->SetRendererTint(glm::clamp(c * colorMultiplier, Color(0), Color(1)));
      break;
    }
    case Transition::SpriteSwap:
      // The swap needs an Image; a target of another type is left unchanged.
      if (auto* image = dynamic_cast<Image*>(target))
        image->overrideSprite = s == State::Disabled  ? disabledSprite
                                : s == State::Pressed ? pressedSprite
                                                      : std::string();
      break;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTransition();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // Cleared without an IsInteractable check, so a widget blocked during the press still releases.
  pressed_ = false;
  RefreshTransition();
}

void Selectable::Awake() {
  RectTransform::Of(*GetNode());
  if (!targetGraphic) targetGraphic = Handle<Graphic>(GetNode()->GetComponent<Graphic>());
}

void Selectable::OnDisable() {
  pressed_ = false;
  RefreshTransition();
}

void Selectable::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("interactable", interactable);
  v.Visit("transition", transition);
  v.Visit("targetGraphic", targetGraphic);
  v.Visit("normalColor", normalColor);
  v.Visit("highlightedColor", highlightedColor);
  v.Visit("pressedColor", pressedColor);
  v.Visit("selectedColor", selectedColor);
  v.Visit("disabledColor", disabledColor);
  v.Visit("colorMultiplier", colorMultiplier);
  v.Visit("fadeDuration", fadeDuration);
  v.Visit("pressedSprite", pressedSprite);
  v.Visit("disabledSprite", disabledSprite);
}

}  // namespace engine
