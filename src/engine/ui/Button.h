#pragma once
// Button: runs onClick when clicked (press and release on it, no drag in between) while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  /// Click: runs the listeners when the button is active, enabled and interactable. Derived buttons that
  /// add an effect call this first.
  void OnPointerClick(const PointerEventData& e) override;
  /// Runs the listeners as a click would (same conditions).
  void Press();
};

}  // namespace engine
