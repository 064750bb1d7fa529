// Foster upgrades: prices by the current level from the table, coins or gems, the cap at level 40 as shown,
// the free guided first upgrade (once ever) with the main menu's tab bar hidden until it is made, and
// levels kept per role family.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameUiMenu.h"
#include "game/ui/shop/FosterPropBtnItem.h"
#include "game/ui/shop/FosterWindow.h"

namespace {

// Taps through the foster window and checks what each upgrade leaves behind: the stored level, the
// purse, the posted messages and the labels. Levels live in GameLocalSave under a property and a
// role family, and tests that need a starting level write it before Open(). Done() marks the
// guided first upgrade as made, so the tests of paid upgrades call it first and the two tests of
// the guide leave it out. The detail shows the stored level plus one: a stored 5 reads "Lv 6".
constexpr const char* kProps = "FosterWindow/background/props/";
constexpr const char* kBack = "FosterWindow/content/back/";

class Foster : public ShopFixture {
 protected:
  // Sets the live flag and the saved one together, the same pair that the free upgrade leaves at
  // 1.
  void Done() {
    GameMineModel::Ins().fristFost = 1;
    GameLocalSave::SetInt(GameLocalSave::Key::Fost, 1);
  }
  // Reads the save and not a label, so it proves that an upgrade was stored. The default family
  // "1" is the one the starting look belongs to.
  static int Level(const char* prop, const char* family = "1") {
    return GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, prop, family);
  }
  static void SetLevel(const char* prop, int level, const char* family = "1") {
    GameLocalSave::SetRoleProp(GameLocalSave::Key::RoleProp, prop, family, level);
  }
  void Detail(const char* prop) { Click(std::string(kProps) + prop); }
};

TEST_F(Foster, TheFirstCoinUpgradeIsFreeOnceAndEndsTheGuide) {
  // With an empty purse only a free upgrade can go through, so the level rising to 1 below shows
  // that nothing was charged.
  Money(0, 0);
  Open("FosterWindow");
  EXPECT_TRUE(Shown("FosterWindow/Mask"));
  EXPECT_TRUE(Shown("FosterWindow/GameObject"));
  Detail("Jump");
  EXPECT_FALSE(Shown("FosterWindow/GameObject")) << "the tip gives way to the detail";
  EXPECT_EQ(TextAt(std::string(kBack) + "coinAdd/val"), "本次免费");
  // Only the coin button is free; the gem button keeps its price during the guide.
  EXPECT_EQ(TextAt(std::string(kBack) + "gemAdd/val"), "8");
  Click(std::string(kBack) + "coinAdd");
  EXPECT_EQ(Level("Jump"), 1);
  EXPECT_EQ(GameMineModel::Ins().Coin, 0);
  EXPECT_EQ(GameMineModel::Ins().fristFost, 1);
  EXPECT_EQ(GameLocalSave::GetInt(GameLocalSave::Key::Fost, 0), 1);
  EXPECT_FALSE(Shown("FosterWindow/content"));
  EXPECT_FALSE(Shown("FosterWindow/Mask"));
  EXPECT_EQ(Posted(MSG::OnOpenGameUiMun), 1);
  EXPECT_EQ(Posted(MSG::OnRoleUpSuccess), 1);
  // The next one costs the table's price for level 1.
  Detail("Jump");
  // The label is one ahead of the price key: level 1 is stored, "Lv 2" is shown and the price
  // comes from entry "1".
  EXPECT_EQ(TextAt(std::string(kBack) + "val"), "Lv 2");
  EXPECT_EQ(TextAt(std::string(kBack) + "coinAdd/val"),
            std::to_string(GameMineModel::Ins().RolePropUpUseConfigs.at("1").Coin));
  Click(std::string(kBack) + "coinAdd");
  EXPECT_EQ(Level("Jump"), 1) << "no coins: nothing raised";
  EXPECT_EQ(Tips().back(), "金币不够啦!");
  // Still one post in total: the refused upgrade does not announce the tab bar again.
  EXPECT_EQ(Posted(MSG::OnOpenGameUiMun), 1);
}

TEST_F(Foster, PaidUpgradesTakeTheTablePriceInTheChosenCurrency) {
  Done();
  const auto& prices = GameMineModel::Ins().RolePropUpUseConfigs;
  SetLevel("Speed", 5);
  // Prices are keyed by the level being left: going from 5 to 6 costs entry "5" in coins, and
  // going from 6 to 7 costs entry "6" in gems. The purse holds exactly these two amounts, so each
  // purchase empties one currency and the third tap must be refused.
  const int coin5 = prices.at("5").Coin, gem6 = prices.at("6").Gem;
  Money(coin5, gem6);
  Open("FosterWindow");
  Detail("Speed");
  EXPECT_EQ(TextAt(std::string(kBack) + "val"), "Lv 6");
  Click(std::string(kBack) + "coinAdd");
  EXPECT_EQ(Level("Speed"), 6);
  EXPECT_EQ(GameMineModel::Ins().Coin, 0);
  EXPECT_EQ(TextAt(std::string(kBack) + "val"), "Lv 7") << "the detail shows the next level at once";
  Click(std::string(kBack) + "gemAdd");
  EXPECT_EQ(Level("Speed"), 7);
  EXPECT_EQ(GameMineModel::Ins().Gem, 0);
  Click(std::string(kBack) + "gemAdd");
  EXPECT_EQ(Level("Speed"), 7);
  EXPECT_EQ(Tips().back(), "钻石不够啦!");
  EXPECT_EQ(Level("Speed", "2"), 0) << "another family keeps its own level";
  // The button shows the value: base 8 + 0.0625 per level for family 1.
  EXPECT_EQ(TextAt(std::string(kProps) + "Speed/val"), "8.4375");
}

TEST_F(Foster, LevelFortyIsTheCap) {
  Done();
  // Far more than any step here needs, so that a refusal at the end can only come from the cap.
  Money(1000000, 100000);
  SetLevel("Agile", 38);
  Open("FosterWindow");
  Detail("Agile");
  EXPECT_EQ(TextAt(std::string(kBack) + "val"), "Lv 39");
  Click(std::string(kBack) + "gemAdd");
  // A stored 39 is the highest level, shown as 40 because of the offset of one.
  EXPECT_EQ(Level("Agile"), 39);
  EXPECT_EQ(TextAt(std::string(kBack) + "val"), "Lv 40");
  EXPECT_FALSE(Shown(std::string(kBack) + "coinAdd"));
  EXPECT_FALSE(Shown(std::string(kBack) + "gemAdd"));
  EXPECT_TRUE(Shown(std::string(kBack) + "null"));
  const int gems = GameMineModel::Ins().Gem;
  // Called directly because the hidden button can no longer be tapped; this reaches the cap check
  // inside the upgrade itself.
  uiRoot->Find(std::string(kProps) + "Agile")->GetComponent<FosterPropBtnItem>()->GemUpgrade();
  EXPECT_EQ(Level("Agile"), 39) << "a leftover button raises nothing past the cap";
  EXPECT_EQ(GameMineModel::Ins().Gem, gems);
}

TEST_F(Foster, TheWornFamilyDecidesWhichLevelsAreShownAndRaised) {
  Done();
  GameLocalSave::SetRoleBought(2);
  // Role 2000 belongs to family 2. Family 1 stays at level 0, so a raise booked to the wrong
  // family would show in the last check.
  ShopLook::Wear("2000", "001", "001");
  SetLevel("Speed", 4, "2");
  Money(100000, 0);
  Open("FosterWindow");
  Detail("Speed");
  EXPECT_EQ(TextAt(std::string(kBack) + "val"), "Lv 5");
  Click(std::string(kBack) + "coinAdd");
  EXPECT_EQ(Level("Speed", "2"), 5);
  EXPECT_EQ(Level("Speed", "1"), 0);
}

TEST_F(Foster, TheTabBarStaysHiddenUntilTheFreeFirstUpgrade) {
  GameMineModel& mine = GameMineModel::Ins();
  // Level 3 and this flag, with the free upgrade still to be made, are the state in which the main
  // menu opens the foster window by itself.
  mine.CurrentLv = 3;
  mine.fristOpen = 1;
  Utils::InstantiateObj(GameMainUi::Path, uiRoot);
  Frames(8);
  GameUiMenu* menu = uiRoot->GetComponentInChildren<GameUiMenu>(true);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Shown("FosterWindow")) << "the unlock opens the foster window";
  EXPECT_FALSE(menu->GetNode()->ActiveSelf());
  Play(1.0f);
  Detail("Speed");
  Click(std::string(kBack) + "coinAdd");
  EXPECT_TRUE(menu->GetNode()->ActiveSelf());
  EXPECT_EQ(Level("Speed"), 1);
  // Once made, a new main menu neither hides the bar nor forces the window open.
  ClearRoot();
  // The profile carries over from the first menu, so the upgrade just made is what keeps the
  // window shut this time.
  Utils::InstantiateObj(GameMainUi::Path, uiRoot);
  Frames(8);
  EXPECT_FALSE(Shown("FosterWindow"));
  ASSERT_NE(uiRoot->GetComponentInChildren<GameUiMenu>(true), nullptr);
  // Looked up afresh, since the earlier menu pointer belonged to the root that was cleared.
  EXPECT_TRUE(uiRoot->GetComponentInChildren<GameUiMenu>(true)->GetNode()->ActiveSelf());
}

TEST_F(Foster, PropertyValuesAreShownWithAtMostSevenDigits) {
  Done();
  struct Case {
    RolePropEnum prop;
    int level;
    const char* shown;
  };
  // Family 1: speed 8 + 0.0625 L, control time 4.4 + 0.1 L, mass 1 + 0.0625 L, jump 5 + 0.03 L.
  for (const Case& c : {Case{RolePropEnum::Speed, 0, "8"}, Case{RolePropEnum::Agile, 3, "4.7"},
                        Case{RolePropEnum::Mass, 39, "3.4375"}, Case{RolePropEnum::Jump, 7, "5.21"}}) {
    // The temporary string lives until the end of this full expression, so the pointer from
    // c_str() stays valid for the call.
    SetLevel(std::string(RolePropName(c.prop)).c_str(), c.level);
    // The text is computed from the stored level without a window. For Mass at 39 it is 1 + 39 *
    // 0.0625 = 3.4375, with no trailing zeros or float noise.
    EXPECT_EQ(FosterPropBtnItem::ValueText(c.prop), c.shown) << RolePropName(c.prop);
  }
}

}  // namespace
