/*
 * Slides the shop's category panels in and out and sells looks through one detail panel. An
 * "OnShowSkinContent" message fills _detail and wires the one pay button that fits; that button
 * leads to Buy, which checks ownership, role and balance before it saves, charges and wears the
 * look. Start takes a hold on the preview stage and OnDestroy gives it back. Closing slides the
 * panels away first and ends the window when the main page has left.
 */
#include "game/ui/shop/StoreWindow.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/shop/ShopLook.h"

namespace {

// How far along local x a page is moved to be out of the way; the sign picks the side.
constexpr float kOffPage = 1000.0f;
// The local x at which an opened category panel comes to rest.
constexpr float kPanelX = 172.0f;

int ParseInt(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

void StoreWindow::Wear(const std::string& roleId, const std::string& skinId, const std::string& colorId) {
  ShopLook::Wear(roleId, skinId, colorId);
}

void StoreWindow::Awake() {
  engine::Node* self = GetNode();
  _coinText = WindowParts::Get<engine::Text>(self, "background/coinCount/val");
  _gemText = WindowParts::Get<engine::Text>(self, "background/gemCount/val");
  _strengthText = WindowParts::Get<engine::Text>(self, "background/strength/val");
  AddStrength = WindowParts::Get<UiButton>(self, "background/strength/add");
  _closeBtn = WindowParts::Get<UiButton>(self, "background/close");
  _backBtn = WindowParts::Get<UiButton>(self, "background/back");
  _background = WindowParts::Node(self, "background");
  _mainRoot = WindowParts::Node(self, "background/mainRoot");
  if (engine::Node* main = _mainRoot.Get()) {
    _buySkinBtn = WindowParts::Get<engine::Toggle>(main, "buySkin");
    _buyRoleBtn = WindowParts::Get<engine::Toggle>(main, "buyRole");
  }
  _skinRoot = WindowParts::Node(self, "background/skinRoot");
  _roleRoot = WindowParts::Node(self, "background/roleRoot");
  _skinContent = WindowParts::Node(self, "background/skinContent");
  if (engine::Node* content = _skinContent.Get()) {
    _skinContentRoot = WindowParts::Node(content, "background");
    // The detail parts are looked up under this body, so without it their handles stay empty and
    // the code that uses them skips them.
    if (engine::Node* body = _skinContentRoot.Get()) {
      _skinContentCloseBtn = WindowParts::Get<UiButton>(body, "skinClose");
      _skinContentName = WindowParts::Get<engine::Text>(body, "name");
      _skinContentDesc = WindowParts::Get<engine::Text>(body, "desc");
      _skinContentPrice = WindowParts::Get<engine::Text>(body, "buyBtn/price");
      _skinContentCoinBtn = WindowParts::Get<UiButton>(body, "buyBtn/coinBuy");
      _skinContentGemBtn = WindowParts::Get<UiButton>(body, "buyBtn/gemBuy");
    }
    content->SetActive(false);
  }
}

void StoreWindow::Start() {
  Refresh();
  ShopLook::WireAddStrength(AddStrength, GetNode()->Parent());
  RegisterMsg(MSG::OnMenuChanged, &StoreWindow::OnMenuChanged);
  RegisterMsg(MSG::OnShowSkinContent, &StoreWindow::OnShowSkinContent);
  RegisterMsg(MSG::OnUpdateCoin, &StoreWindow::Refresh);
  RegisterMsg(MSG::OnUpdateGem, &StoreWindow::Refresh);
  if (engine::Node* main = _mainRoot.Get()) {
    // The main page starts at x -1000 and slides to 0 in 0.2 seconds.
    main->GetTransform().SetLocalPosition(engine::Vec3(-kOffPage, 0, 0));
    main->SetActive(true);
    engine::Tweens::LocalMoveX(main, 0.0f, 0.2f);
  }
  for (engine::Node* panel : {_skinRoot.Get(), _roleRoot.Get()})
    if (panel) panel->SetActive(false);
  const engine::Handle<StoreWindow> self(this);
  if (UiButton* b = _closeBtn.Get()) {
    b->onClick.AddListener([self] {
      if (StoreWindow* w = self.Get()) w->OnClickClose();
    });
    b->SetInteractable(true);
  }
  if (UiButton* b = _backBtn.Get())
    b->onClick.AddListener([self] {
      if (StoreWindow* w = self.Get()) w->OnClickBack();
    });
  // Only switching on opens a panel; the toggle being switched off at the same time is ignored,
  // because OpenCategory hides the other panel itself.
  auto category = [self](engine::Toggle* t, engine::Handle<engine::Node> panel) {
    if (!t) return;
    t->onValueChanged.AddListener([self, panel](bool on) {
      StoreWindow* w = self.Get();
      if (w && on) w->OpenCategory(panel.Get());
    });
  };
  category(_buySkinBtn.Get(), _skinRoot);
  category(_buyRoleBtn.Get(), _roleRoot);
  if (UiButton* b = _skinContentCloseBtn.Get())
    b->onClick.AddListener([self] {
      if (StoreWindow* w = self.Get()) w->HideDetail();
    });
  ShopLook::Relayout(GetNode());
  ShopLook::HoldPreview(GetScene(), true);
  // Pairs the hold with its release: OnDestroy gives back only a hold that was really taken.
  _holdsPreview = true;
  if (GameRoleShowCamera* stage = ShopLook::Preview(GetScene())) stage->ShowDefault(true);
}

void StoreWindow::OnDestroy() {
  ViewBase::OnDestroy();
  if (engine::Node* body = _skinContentRoot.Get()) engine::Tweens::Kill(body);
  if (_holdsPreview) ShopLook::HoldPreview(GetScene(), false);
  _holdsPreview = false;
}

bool StoreWindow::OnBack() {
  // Back leaves one level at a time: an open detail panel is hidden first, and only the next back
  // closes the shop.
  if (DetailShown()) {
    HideDetail();
    return true;
  }
  OnClickClose();
  return true;
}

void StoreWindow::Refresh(const MsgArgs&) {
  ShopLook::ShowCounters(_coinText, _gemText, _strengthText);
}

void StoreWindow::OpenCategory(engine::Node* panel) {
  for (engine::Node* p : {_skinRoot.Get(), _roleRoot.Get()}) {
    if (!p || p == panel) continue;
    // Killed before hiding, so an unfinished slide does not go on moving a hidden panel.
    engine::Tweens::Kill(p);
    p->SetActive(false);
  }
  if (!panel) return;
  // An older slide would fight the new one over x, so it ends before the panel is put at 1000 to
  // slide in to 172.
  engine::Tweens::Kill(panel);
  panel->GetTransform().SetLocalPosition(engine::Vec3(kOffPage, 16, 0));
  panel->SetActive(true);
  engine::Tweens::LocalMoveX(panel, kPanelX, 0.2f);
  // Runs after SetActive, so the panel is laid out while it is shown.
  ShopLook::Relayout(panel);
}

void StoreWindow::OnClickBack() {
  if (engine::Node* main = _mainRoot.Get()) {
    main->SetActive(true);
    engine::Tweens::LocalMoveX(main, 0.0f, 0.2f);
  }
  if (engine::Node* skin = _skinRoot.Get()) engine::Tweens::LocalMoveX(skin, -kOffPage, 0.15f);
  // The category toggles go off quietly, so the same category can be chosen again.
  for (engine::Toggle* t : {_buySkinBtn.Get(), _buyRoleBtn.Get()})
    if (t) t->SetIsOnWithoutNotify(false);
  // Stops when the window goes (its delayed calls go with it).
  Invoke("HidePanels", 0.15f, [this] {
    for (engine::Node* p : {_skinRoot.Get(), _roleRoot.Get()})
      if (p) p->SetActive(false);
  });
}

void StoreWindow::OnClickClose() {
  // A second tap during the slide would start the closing again, so only the first one counts.
  if (_closing) return;
  _closing = true;
  if (UiButton* b = _closeBtn.Get())
    if (auto* img = b->GetNode()->GetComponent<engine::Image>()) engine::Tweens::Fade(img, 0.0f, 0.19f);
  const engine::Handle<StoreWindow> self(this);
  if (engine::Node* main = _mainRoot.Get()) {
    // The window closes when the slide ends, so the movement is seen; without a main page there is
    // nothing to wait for and it closes at once.
    engine::Tweens::LocalMoveX(main, -kOffPage, 0.2f).OnComplete([self] {
      if (StoreWindow* w = self.Get()) w->CloseView();
    });
  } else {
    CloseView();
  }
  for (engine::Node* p : {_skinRoot.Get(), _roleRoot.Get()})
    if (p) engine::Tweens::LocalMoveX(p, kOffPage, 0.2f);
}

bool StoreWindow::DetailShown() const {
  const engine::Node* c = _skinContent.Get();
  return c && c->ActiveSelf();
}

void StoreWindow::HideDetail() {
  if (engine::Node* c = _skinContent.Get()) c->SetActive(false);
}

void StoreWindow::OnShowSkinContent(const MsgArgs& args) {
  // The shop's own items post it: a shorter list is a mistake in the poster, not in any data.
  QV_CHECK(args.size() >= 8, "StoreWindow: \"OnShowSkinContent\" needs 8 arguments, got {}", args.size());
  // The order is fixed between poster and window: role, skin, colour, price, name key, pay with
  // coins, is a skin, and the description as last argument.
  _detail.RoleId = args[0].AsText();
  _detail.SkinId = args[1].AsText();
  _detail.ColorId = args[2].AsText();
  _detail.Price = args[3].AsText();
  _detail.Name = args[4].AsText();
  _detail.PayWithCoins = args[5].AsBool();
  _detail.IsSkin = args[6].AsBool();
  if (engine::Node* c = _skinContent.Get()) c->SetActive(true);
  if (engine::Node* body = _skinContentRoot.Get()) {
    // The panel may still be growing from an earlier look; that tween ends before the scale
    // restarts at 0.
    engine::Tweens::Kill(body);
    body->GetTransform().SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(body, 1.0f, 0.2f);
  }
  WindowParts::SetText(_skinContentName, ShopLook::L(_detail.Name));
  WindowParts::SetText(_skinContentDesc, args[7].AsText());
  WindowParts::SetText(_skinContentPrice, _detail.Price);
  UiButton* coin = _skinContentCoinBtn.Get();
  UiButton* gem = _skinContentGemBtn.Get();
  const engine::Handle<StoreWindow> self(this);
  // The buttons live as long as the window while this runs for each look shown. Without removing
  // the old listeners, one tap on the third look could run Buy three times.
  if (coin) coin->onClick.RemoveAllListeners();
  if (gem) gem->onClick.RemoveAllListeners();
  if (coin) coin->GetNode()->SetActive(_detail.PayWithCoins);
  if (gem) gem->GetNode()->SetActive(!_detail.PayWithCoins);
  // Only the button of the chosen currency is shown and gets a listener.
  UiButton* pay = _detail.PayWithCoins ? coin : gem;
  if (pay)
    pay->onClick.AddListener([self, coins = _detail.PayWithCoins] {
      if (StoreWindow* w = self.Get()) coins ? w->OnBuyWithCoin() : w->OnBuyWithGem();
    });
}

void StoreWindow::OnBuyWithCoin() {
  Buy(false);
}
void StoreWindow::OnBuyWithGem() {
  Buy(true);
}

void StoreWindow::Buy(bool withGems) {
  engine::Node* tipParent = ShopLook::UiRoot(GetNode()->Parent());
  // A copy, so the purchase keeps its own data even if a message posted below leads to _detail
  // being filled with another look.
  const Detail d = _detail;
  const int roleId = ParseInt(d.RoleId);
  const int family = roleId / 1000;
  // Role "1000", skin "002" and colour "001" give "1000002001", the id under which ownership is
  // kept; the family is 1000 / 1000 = 1.
  const std::string look = d.RoleId + d.SkinId + d.ColorId;
  if (ShopLook::Owned(look)) {
    // Already bought (a stale panel, a role reached through "OnStoreFlyTo"): put it on, charge nothing.
    HideDetail();
    Wear(d.RoleId, d.SkinId, d.ColorId);
    return;
  }
  // Roles are sold for gems only: with coins, every look of a family not owned waits for its role.
  const bool needsRole = withGems ? d.IsSkin : true;
  if (needsRole && !ShopLook::RoleOwned(family)) {
    CommonWindows::ShowTip(tipParent, "购买角色之后才可以购买皮肤");
    // Leads the player to the role panel. A toggle that is already on would report no change, so
    // the panel is opened directly; otherwise switching it on runs the category listener.
    if (engine::Toggle* role = _buyRoleBtn.Get()) {
      if (role->IsOn())
        OpenCategory(_roleRoot.Get());
      else
        role->SetIsOn(true);
    }
    // Names the role that has to be bought first, then leaves with nothing saved or charged.
    ExecuteMsg(MSG::OnStoreFlyTo, {MsgValue(d.RoleId)});
    return;
  }
  GameMineModel& mine = GameMineModel::Ins();
  const int price = ParseInt(d.Price);
  // A balance equal to the price is enough: 300 coins buy a look for 300 and leave 0, while 299
  // bring up the tip.
  if ((withGems ? mine.Gem : mine.Coin) < price) {
    CommonWindows::ShowTip(tipParent, withGems ? "钻石不够啦!" : "金币不够啦!");
    return;
  }
  const SaveTransaction purchase;  // ownership, price and the worn look reach the save together
  GameLocalSave::SetSkinBought(ShopLook::OwnKey(look), 1);
  // A role bought with gems opens its whole family, so later skins of that family pass the role
  // check above.
  if (withGems && !d.IsSkin) GameLocalSave::SetRoleBought(family);
  HideDetail();
  if (withGems)
    mine.UseGem(price);
  else
    mine.UseCoin(price);
  CommonWindows::ShowTip(tipParent, "购买成功");
  // Posted after ownership is saved, so a listener that checks it already finds the look owned.
  ExecuteMsg(MSG::OnSkinBought);
  Wear(d.RoleId, d.SkinId, d.ColorId);
  // The event name uses the English text of the name key, not the localised one shown in the
  // panel.
  SdkSendManager::SendEvent("Skin_" + GameLanguageModel::Ins().GetEnglish(d.Name));
}
