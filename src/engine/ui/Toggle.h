#pragma once
// Toggle: an on/off widget. A click flips isOn (while interactable). `graphic` (the check mark) is shown
// exactly while on, through its renderer tint alpha. In a ToggleGroup, switching one on switches the others
// off first (their listeners run before this one's), and a group without allowSwitchOff keeps one on:
// switching its last toggle off is refused, and the listeners then hear onValueChanged(true).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Handle<Graphic> graphic;

  bool IsOn() const { return isOn_; }
  /// Sets the value; runs onValueChanged when it differs from the current one (with the value kept, which
  /// is true when a group refused to switch its last toggle off).
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const;
  /// Moves the toggle to another group (nullptr: none).
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& e) override;
  void RefreshTransition() override;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
  Handle<ToggleGroup> registeredIn_;
};

}  // namespace engine
