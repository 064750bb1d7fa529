// The store: items named by appearance ids show their table price and hide once owned; the detail panel's
// one buy button pays in the look's currency; a purchase owns, spends, wears and announces; shortfalls and
// looks of role families not owned are refused with a tip and nothing spent.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "game/ui/shop/GameStoreSkinItem.h"
#include "game/ui/shop/StoreWindow.h"

namespace {

constexpr const char* kSkins = "StoreWindow/background/skinRoot/Viewport/Content/";
constexpr const char* kRoles = "StoreWindow/background/roleRoot/Viewport/Content/";
constexpr const char* kDetail = "StoreWindow/background/skinContent";
constexpr const char* kBody = "StoreWindow/background/skinContent/background/";

class Store : public ShopFixture {
 protected:
  StoreWindow* OpenStore() {
    engine::Node* n = Open("StoreWindow");
    return n->GetComponent<StoreWindow>();
  }
  void OpenCategory(const char* toggle) { Click(std::string("StoreWindow/background/mainRoot/") + toggle); }
  /// Opens the detail of a look and taps its visible buy button.
  void Buy(const std::string& panel, const std::string& look) {
    engine::Node* item = uiRoot->Find(panel + look);
    ASSERT_NE(item, nullptr) << look;
    ASSERT_TRUE(item->ActiveInHierarchy()) << look;
    // Scrolled into the panel's view, as a player would drag it.
    engine::Node* content = item->Parent();
    const float y = -item->GetTransform().LocalPosition().y;
    content->GetTransform().SetLocalPosition(engine::Vec3(0, std::max(0.0f, y - 300.0f), 0));
    Click(panel + look);
    ASSERT_TRUE(Shown(kDetail)) << look;
    const bool coins = Shown(std::string(kBody) + "buyBtn/coinBuy");
    Click(std::string(kBody) + (coins ? "buyBtn/coinBuy" : "buyBtn/gemBuy"));
  }
};

TEST_F(Store, EveryItemShowsItsTablePriceAndOwnedLooksAreHidden) {
  GameLocalSave::SetSkinBought("HadSkinKey1000002", 1);
  OpenStore();
  // Items start when their panel is first shown.
  OpenCategory("buySkin");
  OpenCategory("buyRole");
  int items = 0;
  for (GameStoreSkinItem* item : uiRoot->GetComponentsInChildren<GameStoreSkinItem>(true)) {
    ++items;
    const std::string& id = item->GetNode()->Name();
    SCOPED_TRACE(id);
    const AppearanceId look = AppearanceId::Parse(id);
    const SkinData* entry = ShopLook::TryFind(look.RoleId, look.SkinId, look.ColorId);
    ASSERT_NE(entry, nullptr) << "the template and the role table disagree";
    EXPECT_EQ(item->GetNode()->GetComponentInChildren<engine::Text>(true)->GetText(), entry->Price);
    EXPECT_EQ(item->GetNode()->ActiveSelf(), !Owned(id));
  }
  EXPECT_GE(items, 20);
  EXPECT_FALSE(uiRoot->Find(std::string(kSkins) + "1000002")->ActiveSelf());
  EXPECT_EQ(uiRoot->Find(std::string(kSkins) + "1000001001"), nullptr) << "the starting look is not for sale";
}

TEST_F(Store, ACoinPurchaseAtTheExactPriceLeavesNothingAndPutsTheLookOnAtOnce) {
  Money(1500, 0);
  StoreWindow* store = OpenStore();
  OpenCategory("buySkin");
  Click(std::string(kSkins) + "1000002");
  EXPECT_EQ(TextAt(std::string(kBody) + "buyBtn/price"), "1500");
  EXPECT_TRUE(Shown(std::string(kBody) + "buyBtn/coinBuy"));
  EXPECT_FALSE(Shown(std::string(kBody) + "buyBtn/gemBuy"));
  EXPECT_EQ(store->Current().Name, "西瓜豆");
  Click(std::string(kBody) + "buyBtn/coinBuy");
  const GameMineModel& mine = GameMineModel::Ins();
  EXPECT_EQ(mine.Coin, 0);
  EXPECT_EQ(GameLocalSave::GetCoin(), 0);
  EXPECT_TRUE(Owned("1000002"));
  EXPECT_EQ(Worn(), "1000002");
  EXPECT_EQ(SavedLook(), "1000002");
  EXPECT_EQ(mine.CurrentColorId, "") << "a skin without colours is worn without one";
  EXPECT_FALSE(Shown(kDetail));
  EXPECT_FALSE(Shown(std::string(kSkins) + "1000002"));
  EXPECT_EQ(Posted(MSG::OnSkinBought), 1);
  EXPECT_GE(Posted(MSG::OnChangeRole), 1);
  EXPECT_EQ(Tips().back(), "购买成功");
}

TEST_F(Store, ShortOfTheLooksCurrencyTheStoreTipsAndSpendsNothing) {
  struct Case {
    const char* look;
    int coin, gem;
    const char* tip;
  };
  for (const Case& c :
       {Case{"1000003", 1999, 999, "金币不够啦!"}, Case{"1000005", 99999, 199, "钻石不够啦!"}}) {
    SCOPED_TRACE(c.look);
    Money(c.coin, c.gem);
    OpenStore();
    OpenCategory("buySkin");
    Buy(kSkins, c.look);
    EXPECT_EQ(GameMineModel::Ins().Coin, c.coin);
    EXPECT_EQ(GameMineModel::Ins().Gem, c.gem);
    EXPECT_FALSE(Owned(c.look));
    EXPECT_EQ(Worn(), "1000001001");
    EXPECT_TRUE(Shown(kDetail)) << "the panel stays for another try";
    EXPECT_EQ(Tips().back(), c.tip);
    ClearRoot();
  }
}

TEST_F(Store, ALookOfAnUnownedFamilyLeadsToItsRoleWhicheverTheCurrency) {
  Money(5000, 1000);
  OpenStore();
  OpenCategory("buySkin");
  // A coin-priced colour of the cat: coins never buy a role, so the cat comes first.
  Buy(kSkins, "2000001002");
  EXPECT_FALSE(Owned("2000001002"));
  EXPECT_EQ(GameMineModel::Ins().Coin, 5000);
  EXPECT_EQ(Tips().back(), "购买角色之后才可以购买皮肤");
  EXPECT_TRUE(Shown("StoreWindow/background/roleRoot")) << "the role panel slides in";
  ASSERT_TRUE(Shown(kDetail));
  StoreWindow* store = uiRoot->GetComponentInChildren<StoreWindow>();
  EXPECT_EQ(store->Current().RoleId + store->Current().SkinId + store->Current().ColorId, "2000001001")
      << "the detail now shows the role's own entry";
  Click(std::string(kBody) + "buyBtn/gemBuy");
  EXPECT_TRUE(ShopLook::RoleOwned(2));
  EXPECT_EQ(GameMineModel::Ins().Gem, 700);
  EXPECT_EQ(Worn(), "2000001001");
  // With the family owned the colour sells for its coins.
  Play(2.0f);  // the tips fade
  OpenCategory("buySkin");
  ASSERT_TRUE(Shown("StoreWindow/background/skinRoot"));
  ASSERT_FALSE(Shown("StoreWindow/background/roleRoot"));
  Buy(kSkins, "2000001002");
  EXPECT_TRUE(Owned("2000001002"));
  EXPECT_EQ(GameMineModel::Ins().Coin, 4000);
  EXPECT_EQ(Worn(), "2000001002");
}

TEST_F(Store, AGemSkinOfAnUnownedFamilyIsRefusedAndNothingIsSpent) {
  // A shipped table sells no gem skin of a family a new player lacks: one is made for the case.
  SkinData skin("001", "猫咪", "300", "1", "", true);
  auto colours = std::make_shared<std::map<std::string, SkinData>>(
      *GameMineModel::Ins().RoleDefaultProp["2"].AllSkins["0"]["001"].Colors);
  (*colours)["003"].IsSkin = true;
  (*colours)["003"].Type = "1";
  GameMineModel::Ins().RoleDefaultProp["2"].AllSkins["0"]["001"].Colors = colours;
  Money(0, 5000);
  OpenStore();
  OpenCategory("buySkin");
  Buy(kSkins, "2000001003");
  EXPECT_FALSE(Owned("2000001003"));
  EXPECT_FALSE(ShopLook::RoleOwned(2));
  EXPECT_EQ(GameMineModel::Ins().Gem, 5000);
  EXPECT_EQ(Tips().back(), "购买角色之后才可以购买皮肤");
}

TEST_F(Store, ALookAlreadyOwnedIsPutOnWithoutChargingAgain) {
  Money(3000, 0);
  StoreWindow* store = OpenStore();
  OpenCategory("buySkin");
  Buy(kSkins, "1000002");
  ASSERT_EQ(GameMineModel::Ins().Coin, 1500);
  // The same look reaches the panel again (a role item answering "OnStoreFlyTo" does so even when hidden).
  store->OnShowSkinContent({MsgValue("1000"), MsgValue("002"), MsgValue(""), MsgValue("1500"),
                            MsgValue("西瓜豆"), MsgValue(true), MsgValue(true), MsgValue("")});
  ShopLook::Wear("1000", "001", "001");
  store->OnBuyWithCoin();
  EXPECT_EQ(GameMineModel::Ins().Coin, 1500);
  EXPECT_EQ(Posted(MSG::OnSkinBought), 1);
  EXPECT_EQ(Worn(), "1000002");
}

TEST_F(Store, AnItemThatSendsNoMessageNeverOpensTheDetail) {
  OpenStore();
  OpenCategory("buySkin");
  auto* item = uiRoot->Find(std::string(kSkins) + "1000003")->GetComponent<GameStoreSkinItem>();
  item->SendMsg = false;
  Click(std::string(kSkins) + "1000003");
  EXPECT_FALSE(Shown(kDetail));
  item->SendMsg = true;
  Click(std::string(kSkins) + "1000003");
  EXPECT_TRUE(Shown(kDetail));
}

TEST_F(Store, TheWindowClosesOnAnotherTabAndBackLetsACategoryBeChosenAgain) {
  OpenStore();
  OpenCategory("buyRole");
  EXPECT_TRUE(Shown("StoreWindow/background/roleRoot"));
  Click("StoreWindow/background/back");
  Frames(4);
  EXPECT_FALSE(Shown("StoreWindow/background/roleRoot"));
  OpenCategory("buyRole");
  EXPECT_TRUE(Shown("StoreWindow/background/roleRoot"));
  MsgManager::Ins().ExecuteMsg(MSG::OnMenuChanged);
  Frames(2);
  EXPECT_EQ(uiRoot->Find("StoreWindow"), nullptr);
}

}  // namespace
