/*
 * Shows one colour of the worn skin and either puts it on or sells it. The node name is the colour
 * id; joined with the role and skin currently in GameMineModel it gives both the table entry and
 * the ownership key, so the entry follows a change of skin. Switching it on leads to OnOn, which
 * wears an owned colour or opens a dialog whose confirmation calls Buy.
 */
#include "game/ui/shop/SkinWindowColorItem.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/core/MSG.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/shop/ShopLook.h"

void SkinWindowColorItem::Awake() {
  BindParts();
}

void SkinWindowColorItem::Lookup() {
  const GameMineModel& mine = GameMineModel::Ins();
  const SkinData* c = ShopLook::TryFind(mine.CurrentRoleId, mine.CurrentSkinId, GetNode()->Name());
  if (!c) {
    engine::Log::Error("SkinWindowColorItem: the worn skin {}{} has no colour \"{}\"", mine.CurrentRoleId,
                       mine.CurrentSkinId, GetNode()->Name());
    // Clears what an earlier skin left here, so its price cannot be charged; OnOn reads the empty
    // Id as nothing to sell.
    _skinDataVal = SkinData();
    return;
  }
  _skinDataVal = *c;
}

std::string SkinWindowColorItem::OwnKey() const {
  const GameMineModel& mine = GameMineModel::Ins();
  // Worn role 1000, skin "002" and a node named "003" give the appearance id "1000002003".
  return ShopLook::OwnKey(std::to_string(mine.CurrentRoleId) + mine.CurrentSkinId + GetNode()->Name());
}

void SkinWindowColorItem::Start() {
  Lookup();
  // Set quietly and before the handler is added, so that showing the worn colour does not run OnOn
  // and save it again.
  if (engine::Toggle* t = _self.Get())
    t->SetIsOnWithoutNotify(GetNode()->Name() == GameMineModel::Ins().CurrentColorId);
  AddHandler(static_cast<void (SkinWindowItemBase::*)()>(&SkinWindowColorItem::OnOn));
  RefreshBuyMark();
  RegisterMsg(MSG::OnUpdateColorSkin, &SkinWindowColorItem::RefreshBuyMark);
}

void SkinWindowColorItem::RefreshBuyMark(const MsgArgs&) {
  // Another skin may be worn since the last look-up.
  Lookup();
  if (engine::Toggle* t = _self.Get())
    t->SetIsOnWithoutNotify(GetNode()->Name() == GameMineModel::Ins().CurrentColorId);
  if (GameLocalSave::HasKey(OwnKey()))
    ShowBuyMark(false);
  else
    ShowBuyMark(true, _skinDataVal.Price);
}

void SkinWindowColorItem::OnOn() {
  if (GameLocalSave::HasKey(OwnKey())) {
    GameLocalSave::SetRoleColor(GameLocalSave::Key::CurrentRoleColor, GetNode()->Name());
    GameMineModel::Ins().CurrentColorId = GetNode()->Name();
    ExecuteMsg(MSG::OnChangeRole);
    return;
  }
  if (_skinDataVal.Id.empty()) return;
  engine::Node* root = ShopLook::UiRoot(GetNode()->Parent());
  CommonWindow* dialog = CommonWindows::LoadCommonWindow(root);
  if (!dialog) return;
  // The confirmation comes later, when this entry may be gone, so the callback goes through a
  // handle.
  const engine::Handle<SkinWindowColorItem> self(this);
  dialog->OpenWindow(ShopLook::L("是否购买此皮肤"), false,
                     CallBack(this, 0,
                              [self](const MsgArgs&) {
                                if (SkinWindowColorItem* item = self.Get()) item->Buy();
                              }),
                     std::nullopt);
}

void SkinWindowColorItem::Buy() {
  engine::Node* root = ShopLook::UiRoot(GetNode()->Parent());
  GameMineModel& mine = GameMineModel::Ins();
  int price = 0;
  // A price that is not a number ends the purchase here, before anything is saved or charged.
  try {
    price = std::stoi(_skinDataVal.Price);
  } catch (const std::exception&) {
    engine::Log::Error("SkinWindowColorItem: colour \"{}\" has no price", GetNode()->Name());
    return;
  }
  if (mine.Coin < price) {
    CommonWindows::ShowTip(root, "金币不够啦!");
    return;
  }
  const SaveTransaction purchase;  // ownership, price and the worn colour reach the save together
  // Ownership is written before the messages below go out, so a listener that checks the key finds
  // the colour owned.
  GameLocalSave::SetSkinBought(OwnKey(), 1);
  mine.UseCoin(price);
  CommonWindows::ShowTip(root, "购买成功");
  GameLocalSave::SetRoleColor(GameLocalSave::Key::CurrentRoleColor, GetNode()->Name());
  mine.CurrentColorId = GetNode()->Name();
  ExecuteMsg(MSG::OnChangeRole);
  ExecuteMsg(MSG::OnSkinBought);
  ShowBuyMark(false);
}
