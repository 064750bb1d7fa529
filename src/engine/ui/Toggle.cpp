#include "engine/ui/Toggle.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::Group() const {
  return group_.Get();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = registeredIn_.Get(); old && old != group) {
    old->Unregister(*this);
    registeredIn_.Reset();
  }
  group_ = Handle<ToggleGroup>(group);
  if (group && IsActiveAndEnabled() && registeredIn_.Get() != group) {
    group->Register(*this);
    registeredIn_ = group_;
    if (isOn_) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  ToggleGroup* g = registeredIn_.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // The last toggle on in a group that may not be empty stays on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  // A refused switch-off re-asserts "on": the listeners hear it, so a tab clicked again can react.
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetRendererTintAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::RefreshTransition() {
  Selectable::RefreshTransition();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get(); g && !registeredIn_) {
    g->Register(*this);
    registeredIn_ = group_;
    // Joining the group on: the others go off and their listeners hear it.
    if (isOn_) g->NotifyToggleOn(*this, true);
  }
  ShowGraphic();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = registeredIn_.Get()) g->Unregister(*this);
  registeredIn_.Reset();
  Selectable::OnDisable();
}

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Visit("isOn", isOn_);
  v.Visit("group", group_);
  v.Visit("graphic", graphic);
}

}  // namespace engine
