/*
 * Keeps the list of registered toggles and enforces the group's rule by calling back into
 * Toggle::Set, which in turn asks the group whether a toggle may go off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : toggles_)
    if (Toggle* t = h.Get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Toggles())
    if (t->IsOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Toggles())
    if (t->IsOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  // Toggle::Set turns the last toggle back on while allowSwitchOff is false, so it is raised for
  // the loop and restored afterwards.
  allowSwitchOff = true;
  for (Toggle* t : Toggles()) t->Set(false, notify);
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  const auto all = Toggles();
  if (!allowSwitchOff && !all.empty() && !AnyTogglesOn()) all.front()->SetIsOn(true);
  // More than one on (set before they were grouped): keep the first.
  const auto on = ActiveToggles();
  // The toggle at index 0 stays on, so none of these switch-offs is refused.
  for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Register(Toggle& t) {
  for (const auto& h : toggles_)
    if (h.Get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  std::erase_if(toggles_, [&t](const Handle<Toggle>& h) { return h.Raw() == &t || !h; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  // `on` already reads as on here, so the others can go off. Toggles() returns a copy, so
  // listeners may register or unregister toggles during the loop.
  for (Toggle* t : Toggles())
    if (t != &on) t->Set(false, notify);
}

void ToggleGroup::VisitFields(FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine
