#pragma once
// SkinWindowItemBase: what the wardrobe's role, skin and colour entries share: the entry's own toggle
// (_self), its "buy" mark and the mark's "val" price label, and the appearance id taken from the node name.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/ViewBase.h"

class SkinWindowItemBase : public ViewBase {
 public:
  const std::string& RoleIdText() const { return _roleId; }
  const std::string& SkinIdText() const { return _skinId; }
  const std::string& ColorIdText() const { return _colorId; }
  engine::Toggle* Self() const { return _self.Get(); }

 protected:
  /// Binds the parts and takes the node name apart (role 0-3, skin 4-6, colour 7-9).
  void BindParts();
  /// Adds `onSwitchedOn` as the toggle's change handler (switching off does nothing) and, when the toggle
  /// is on, keeps its group from switching every toggle off.
  void AddHandler(void (SkinWindowItemBase::*onSwitchedOn)());
  void ShowBuyMark(bool on, const std::string& price = {});

  engine::Handle<engine::Toggle> _self;
  engine::Handle<engine::Node> _buyObj;
  engine::Handle<engine::Text> _priceText;
  std::string _roleId, _skinId, _colorId;
};
