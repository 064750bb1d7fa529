/*
 * Gives the wardrobe entries their shared parts and a toggle handler that reacts to switching on
 * only. Derived classes call BindParts first, since the other methods use the handles it fills.
 */
#include "game/ui/shop/SkinWindowItemBase.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/WindowParts.h"

void SkinWindowItemBase::BindParts() {
  engine::Node* self = GetNode();
  _self = self->GetComponent<engine::Toggle>();
  if (!_self) engine::Log::Error("{}: \"{}\" has no Toggle", TypeName(), self->Name());
  _buyObj = self->Find("buy");
  if (engine::Node* buy = _buyObj.Get()) _priceText = WindowParts::Get<engine::Text>(buy, "val");
  const std::string& name = self->Name();
  // "1000002001" splits into "1000", "002" and "001"; a shorter name leaves the later parts empty,
  // and a bare "001" lands in _roleId.
  _roleId = name.substr(0, std::min<size_t>(4, name.size()));
  _skinId = name.size() > 4 ? name.substr(4, 3) : "";
  _colorId = name.size() > 7 ? name.substr(7, 3) : "";
}

void SkinWindowItemBase::AddHandler(void (SkinWindowItemBase::*onSwitchedOn)()) {
  engine::Toggle* t = _self.Get();
  if (!t) return;
  const engine::Handle<SkinWindowItemBase> self(this);
  t->onValueChanged.AddListener([self, onSwitchedOn](bool on) {
    if (SkinWindowItemBase* item = self.Get(); item && on) (item->*onSwitchedOn)();
  });
  // Reads the state at this moment, so the caller must set the toggle before calling.
  if (t->IsOn())
    if (engine::ToggleGroup* group = t->Group()) group->allowSwitchOff = false;
}

void SkinWindowItemBase::ShowBuyMark(bool on, const std::string& price) {
  WindowParts::Show(_buyObj, on);
  if (on) WindowParts::SetText(_priceText, price);
}
