#pragma once
// StoreWindow: sells roles and skins for coins or gems ("Prefab/Ui/StoreWindow", opened by the main menu's
// tab bar). A main page with one toggle per category slides in from the left; each category panel holds
// GameStoreSkinItem buttons named by appearance ids; a tap on one opens the detail panel with the look's
// name, description, price and buy button. A purchase records ownership, spends the currency, puts the look
// on at once and tells every listener ("OnSkinBought", "OnChangeRole").
//
// Roles are sold for gems: a gem purchase of an entry that sells a role marks its family as owned, and a
// skin of a family not owned is refused with a tip that leads to the role's own entry. A coin purchase
// follows the same rule for every look of a family not owned (so nothing bought with coins is worn in a
// family the wardrobe hides), and a look already owned is put on without charging again.
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class StoreWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/StoreWindow";

  /// The look the detail panel works on, captured when it opens.
  struct Detail {
    std::string RoleId, SkinId, ColorId, Price, Name;
    bool PayWithCoins = true;
    bool IsSkin = true;
  };

  /// Saves and puts on a look and posts "OnChangeRole".
  static void Wear(const std::string& roleId, const std::string& skinId, const std::string& colorId);

  void OnShowSkinContent(const MsgArgs& args);
  void OnBuyWithCoin();
  void OnBuyWithGem();
  bool DetailShown() const;
  const Detail& Current() const { return _detail; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnBack() override;

 private:
  void Refresh(const MsgArgs& = {});
  void OnMenuChanged(const MsgArgs&) { CloseView(); }
  void OpenCategory(engine::Node* panel);
  void OnClickBack();
  void OnClickClose();
  void HideDetail();
  /// Both purchases: the role rule, the price test, then ownership, spending and wearing.
  void Buy(bool withGems);

  engine::Handle<engine::Text> _coinText, _gemText, _strengthText;
  engine::Handle<UiButton> AddStrength;
  engine::Handle<UiButton> _closeBtn, _backBtn;
  engine::Handle<engine::Node> _background, _mainRoot, _skinRoot, _roleRoot, _skinContent, _skinContentRoot;
  engine::Handle<engine::Toggle> _buySkinBtn, _buyRoleBtn;
  engine::Handle<UiButton> _skinContentCloseBtn, _skinContentCoinBtn, _skinContentGemBtn;
  engine::Handle<engine::Text> _skinContentName, _skinContentDesc, _skinContentPrice;
  Detail _detail;
  bool _closing = false;
  bool _holdsPreview = false;
};
