#pragma once
// ToggleGroup: at most one of its toggles is on; without allowSwitchOff exactly one is (once it has
// toggles): its first-frame hook switches the first registered toggle on when none is, and the last one
// on cannot be switched off. Toggles register while they are active and enabled.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Behaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// Registered toggles in registration order.
  std::vector<Toggle*> Toggles() const;
  /// Switches all off (allowed even without allowSwitchOff, as an explicit reset).
  void SetAllTogglesOff(bool notify = true);
  /// Without allowSwitchOff and with no toggle on, switches the first one on.
  void EnsureValidState();

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Start() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  /// `t` was switched on: switch the others off.
  void NotifyToggleOn(Toggle& t, bool notify);

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
