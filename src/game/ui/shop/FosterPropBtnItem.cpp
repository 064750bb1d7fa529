/*
 * Shows one property's value and sells its next level through the detail panel. Start binds the
 * button's tap to ShowDetail, which fills the panel, keeps the two prices in _priceCoin and
 * _priceGem, and points the panel's buy buttons at this item. CoinUpgrade and GemUpgrade charge
 * those kept prices, so they rely on a ShowDetail having run before them. The level is not held in
 * the item: it is read from the local save each time it is needed, and after a paid upgrade
 * ShowDetail runs again to redraw from it.
 */
#include "game/ui/shop/FosterPropBtnItem.h"

#include <cstdio>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/shop/FosterWindow.h"
#include "game/ui/shop/ShopLook.h"

namespace {

// Integer division drops the look, so role ids 1000, 1001 and 1002 all give "1" and share one set
// of levels.
std::string Family() {
  return std::to_string(GameMineModel::Ins().CurrentRoleId / 1000);
}

}  // namespace

std::string FosterPropBtnItem::GetEnumStr(RolePropEnum p) {
  switch (p) {
    case RolePropEnum::Speed:
      return ShopLook::L("速度");
    case RolePropEnum::Agile:
      return ShopLook::L("敏捷");
    case RolePropEnum::Mass:
      return ShopLook::L("稳定");
    case RolePropEnum::Jump:
      return ShopLook::L("跳跃");
    default:
      return "";
  }
}

std::string FosterPropBtnItem::GetEnumEventName(RolePropEnum p) {
  switch (p) {
    case RolePropEnum::Speed:
    case RolePropEnum::Agile:
    case RolePropEnum::Mass:
    case RolePropEnum::Jump:
      return std::string(RolePropName(p));
    default:
      return "";
  }
}

int FosterPropBtnItem::Level(RolePropEnum p) {
  return GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(p), Family());
}

// Seven digits hide the rounding noise of float: a base of 5 and a gain of 0.1 at level 3 give
// about 5.3000002, which prints as "5.3". The g format also drops trailing zeros, so a whole value
// shows no decimal point.
std::string FosterPropBtnItem::ValueText(RolePropEnum p) {
  const GameMineModel& mine = GameMineModel::Ins();
  const int v = static_cast<int>(p);
  const float value = mine.GetDefaultProp(v) + mine.GetUpScale(v) * static_cast<float>(Level(p));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

void FosterPropBtnItem::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("PropEnum", PropEnum);
  v.Visit("PropContent", PropContent);
}

// The parts under PropContent are looked up only when it is set; without it their handles stay
// empty, and ShowDetail returns before it touches them.
void FosterPropBtnItem::Awake() {
  engine::Node* self = GetNode();
  _propBtn = self->GetComponent<UiButton>();
  _val = WindowParts::Get<engine::Text>(self, "val");
  _title = WindowParts::Get<engine::Text>(self, "title");
  if (engine::Node* content = PropContent.Get()) {
    _backObj = WindowParts::Node(content, "back");
    _titleText = WindowParts::Get<engine::Text>(content, "back/title");
    _valText = WindowParts::Get<engine::Text>(content, "back/val");
    _contentNullObj = WindowParts::Node(content, "back/null");
    _coinBtn = WindowParts::Get<UiButton>(content, "back/coinAdd");
    _gemBtn = WindowParts::Get<UiButton>(content, "back/gemAdd");
    _coinPrice = WindowParts::Get<engine::Text>(content, "back/coinAdd/val");
    _gemPrice = WindowParts::Get<engine::Text>(content, "back/gemAdd/val");
  }
}

void FosterPropBtnItem::Start() {
  WindowParts::SetText(_val, ValueText(PropEnum));
  WindowParts::SetText(_title, GetEnumStr(PropEnum));
  if (UiButton* b = _propBtn.Get()) {
    // The listener holds a handle instead of this, and looks the item up at the moment of the tap,
    // so it does nothing once the item is gone.
    const engine::Handle<FosterPropBtnItem> self(this);
    b->onClick.AddListener([self] {
      if (FosterPropBtnItem* item = self.Get()) item->OnClick();
    });
  }
}

void FosterPropBtnItem::OnClick() {
  ShowDetail(true);
}

// A tap passes pop as true and the panel zooms in; the redraw after a purchase passes false, so
// the open panel changes its texts without zooming again.
void FosterPropBtnItem::ShowDetail(bool pop) {
  engine::Node* content = PropContent.Get();
  if (!content) return;
  content->SetActive(true);
  FosterWindow* window = GameModel::Ins().FosterWindow.Get();
  if (window) window->HideTip();
  if (engine::Node* back = _backObj.Get(); back && pop) {
    // A quick second tap may find the last zoom still running; it is ended first so that two
    // tweens do not drive the same scale.
    engine::Tweens::Kill(back);
    back->GetTransform().SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(back, 1.0f, 0.2f);
  }
  const int level = Level(PropEnum);
  WindowParts::SetText(_titleText, GetEnumStr(PropEnum) + ShopLook::L("提升"));
  // Stored levels count from 0, so stored level 4 reads "Lv 5".
  WindowParts::SetText(_valText, "Lv " + std::to_string(level + 1));
  // After an upgrade this is what brings the button's own value up to date, since StoreLevel only
  // writes the save.
  WindowParts::SetText(_val, ValueText(PropEnum));
  UiButton* coin = _coinBtn.Get();
  UiButton* gem = _gemBtn.Get();
  // The buttons outlive each showing of the panel. Listeners left from an earlier one would fire
  // along with the new ones, and a single tap would then buy more than once.
  if (coin) coin->onClick.RemoveAllListeners();
  if (gem) gem->onClick.RemoveAllListeners();
  // The last stored level is one below FosterMax: with a cap of 40 that is 39, shown as "Lv 40".
  // The buttons have no listeners by now and are hidden as well.
  if (level >= GameMineModel::FosterMax - 1) {
    WindowParts::Show(_contentNullObj, true);
    if (coin) coin->GetNode()->SetActive(false);
    if (gem) gem->GetNode()->SetActive(false);
    return;
  }
  WindowParts::Show(_contentNullObj, false);
  if (coin) coin->GetNode()->SetActive(true);
  if (gem) gem->GetNode()->SetActive(true);
  const auto& prices = GameMineModel::Ins().RolePropUpUseConfigs;
  // The row is keyed by the level being left, not the one being bought: going from stored level 4
  // to 5 costs what row "4" says.
  const auto it = prices.find(std::to_string(level));
  if (it == prices.end()) {
    // The price table must cover every level below the cap.
    engine::Log::Error("FosterPropBtnItem: no foster price for level {} (Configs/RolePropUpUseConfig)",
                       level);
    if (coin) coin->GetNode()->SetActive(false);
    if (gem) gem->GetNode()->SetActive(false);
    return;
  }
  _priceCoin = it->second.Coin;
  _priceGem = it->second.Gem;
  WindowParts::SetText(_coinPrice, std::to_string(_priceCoin));
  WindowParts::SetText(_gemPrice, std::to_string(_priceGem));
  // Only the label changes here; _priceCoin keeps the table's price, and it is CoinUpgrade that
  // charges 0 for the first upgrade.
  if (GameMineModel::Ins().fristFost == 0) WindowParts::SetText(_coinPrice, ShopLook::L("本次免费"));
  const engine::Handle<FosterPropBtnItem> self(this);
  if (coin)
    coin->onClick.AddListener([self] {
      if (FosterPropBtnItem* item = self.Get()) item->CoinUpgrade();
    });
  if (gem)
    gem->onClick.AddListener([self] {
      if (FosterPropBtnItem* item = self.Get()) item->GemUpgrade();
    });
}

void FosterPropBtnItem::Report(bool gems) {
  const std::string n = GetEnumEventName(PropEnum);
  SdkSendManager::SendEvent(SdkSendManager::FosterEvent(n, gems));
  SdkSendManager::SendPair(n);
}

// Uses the same key, property name and family as Level, and the two have to stay in step or a
// stored level would not be found again.
void FosterPropBtnItem::StoreLevel(int level) {
  GameLocalSave::SetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(PropEnum), Family(), level);
}

// Runs one of two paths: the paid one checks the balance and redraws the panel, while the free
// first one skips the check, sets fristFost and closes the panel.
void FosterPropBtnItem::CoinUpgrade() {
  GameMineModel& mine = GameMineModel::Ins();
  const int level = Level(PropEnum);
  // A button left over from before the last level was reached raises nothing.
  if (level >= GameMineModel::FosterMax - 1) return;
  engine::Node* root = ShopLook::UiRoot(GetNode()->Parent());
  if (mine.fristFost != 0) {
    // A balance equal to the price is enough.
    if (mine.Coin < _priceCoin) {
      CommonWindows::ShowTip(root, "金币不够啦!");
      return;
    }
    // The object lives until the function returns, so the charge and StoreLevel both fall inside
    // it; leaving for lack of coins happens before it exists.
    const SaveTransaction upgrade;  // price and level reach the save together
    Report(false);
    mine.UseCoin(_priceCoin);
    CommonWindows::ShowTip(root, "强化成功");
    ExecuteMsg(MSG::OnRoleUpSuccess);
    StoreLevel(level + 1);
    ShowDetail(false);
    return;
  }
  const SaveTransaction upgrade;  // the free first upgrade and its mark reach the save together
  Report(false);
  mine.UseCoin(0);
  CommonWindows::ShowTip(root, "强化成功");
  ExecuteMsg(MSG::OnRoleUpSuccess);
  StoreLevel(level + 1);
  // Set in the model as well as in the save, and before the message below, because FosterWindow
  // answers that message by reading this field.
  mine.fristFost = 1;
  GameLocalSave::SetInt(GameLocalSave::Key::Fost, 1);
  // This path does not go through ShowDetail, so the button's value is refreshed by hand.
  WindowParts::SetText(_val, ValueText(PropEnum));
  if (FosterWindow* window = GameModel::Ins().FosterWindow.Get()) window->HideDetail();
  // FosterWindow runs ShowGuide on this and, with fristFost now 1, takes away the tip and the
  // mask.
  ExecuteMsg(MSG::OnOpenGameUiMun);
}

// Charges the kept price in full and neither reads nor sets fristFost, so a gem upgrade does not
// use up the free coin one.
void FosterPropBtnItem::GemUpgrade() {
  GameMineModel& mine = GameMineModel::Ins();
  const int level = Level(PropEnum);
  if (level >= GameMineModel::FosterMax - 1) return;
  engine::Node* root = ShopLook::UiRoot(GetNode()->Parent());
  if (mine.Gem < _priceGem) {
    CommonWindows::ShowTip(root, "钻石不够啦!");
    return;
  }
  const SaveTransaction upgrade;
  Report(true);
  mine.UseGem(_priceGem);
  CommonWindows::ShowTip(root, "强化成功");
  ExecuteMsg(MSG::OnRoleUpSuccess);
  StoreLevel(level + 1);
  ShowDetail(false);
}
