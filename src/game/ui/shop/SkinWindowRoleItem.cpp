#include "game/ui/shop/SkinWindowRoleItem.h"

#include "engine/core/Node.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/shop/ShopLook.h"

void SkinWindowRoleItem::Awake() {
  BindParts();
  if (engine::Toggle* t = _self.Get())
    t->SetIsOnWithoutNotify(_roleId == std::to_string(GameMineModel::Ins().CurrentRoleId));
  int family = 0;
  try {
    family = std::stoi(_roleId) / 1000;
  } catch (const std::exception&) {
  }
  // Hidden as soon as it exists, so the panel lays out the owned roles without gaps.
  if (!ShopLook::RoleOwned(family)) GetNode()->SetActive(false);
}

void SkinWindowRoleItem::Start() {
  AddHandler(static_cast<void (SkinWindowItemBase::*)()>(&SkinWindowRoleItem::OnOn));
  ShowBuyMark(false);
}

void SkinWindowRoleItem::OnOn() {
  ShopLook::Wear(_roleId, _skinId, _colorId);
}
