/*
 * Ties a skin entry's toggle to ownership and wearing. The ids come from the node name, but
 * SkinDataVal has to be filled by whoever creates the entry before OwnKey or Start is used.
 */
#include "game/ui/shop/SkinWindowSkinItem.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/shop/ShopLook.h"

void SkinWindowSkinItem::Awake() {
  BindParts();
}

void SkinWindowSkinItem::SetImg(const std::string& sprite) {
  engine::Node* img = GetNode()->Find("img");
  if (auto* image = (img ? img : GetNode())->GetComponent<engine::Image>()) image->sprite = sprite;
}

std::string SkinWindowSkinItem::OwnKey() const {
  // Node "1000002" gives the id "1000002001" when the skin has colours, and "1000002" when it has
  // none.
  return ShopLook::OwnKey(_roleId + _skinId + (SkinDataVal.Colors ? "001" : ""));
}

void SkinWindowSkinItem::Start() {
  const GameMineModel& mine = GameMineModel::Ins();
  // Marks the worn skin quietly before the handler exists, so opening the list does not wear it
  // again.
  if (engine::Toggle* t = _self.Get())
    t->SetIsOnWithoutNotify(GetNode()->Name() == std::to_string(mine.CurrentRoleId) + mine.CurrentSkinId);
  AddHandler(static_cast<void (SkinWindowItemBase::*)()>(&SkinWindowSkinItem::OnOn));
  ShowBuyMark(false);
  if (!GameLocalSave::HasKey(OwnKey())) GetNode()->SetActive(false);
}

void SkinWindowSkinItem::OnOn() {
  if (!GameLocalSave::HasKey(OwnKey())) return;
  ShopLook::Wear(_roleId, _skinId, SkinDataVal.Colors ? "001" : "");
}
