// The wardrobe: only owned role families, skins and colours can be put on; colours are bought here for
// coins after a confirmation; every change is saved and announced for the role preview.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "game/ui/shop/SkinWindow.h"
#include "game/ui/shop/SkinWindowColorItem.h"
#include "game/ui/shop/SkinWindowSkinItem.h"

namespace {

// Prepares ownership in the save, opens the wardrobe and taps through its role, skin and colour
// tabs, then checks which look is worn. Ownership and the starting look are set before Open(), and
// Tab() needs the window to be open already. Worn() reads the live profile and SavedLook() the
// stored one, so tests that compare both catch a change that reached only one of them.
constexpr const char* kRoles = "SkinWindow/background/content/roleContent/";
constexpr const char* kSkins = "SkinWindow/background/content/skinContent/Viewport/Content/";
constexpr const char* kColours = "SkinWindow/background/content/colorContent/Viewport/Content/";

class Wardrobe : public ShopFixture {
 protected:
  // The name is that of the toggle node: "role", "type" for the skins, or "color".
  void Tab(const char* name) { Click(std::string("SkinWindow/background/toggles/") + name); }
  // Returns the names of the active entries in child order, so comparing the vector checks both
  // which skins are listed and their sequence. A missing list yields an empty vector.
  std::vector<std::string> SkinList() const {
    std::vector<std::string> out;
    engine::Node* list = uiRoot->Find("SkinWindow/background/content/skinContent/Viewport/Content");
    for (size_t i = 0; list && i < list->ChildCount(); ++i)
      if (list->Child(i)->ActiveSelf()) out.push_back(list->Child(i)->Name());
    return out;
  }
};

TEST_F(Wardrobe, TheRoleTabShowsOwnedFamiliesOnlyAndPutsARoleOn) {
  GameLocalSave::SetRoleBought(3);
  Open("SkinWindow");
  EXPECT_TRUE(Shown(std::string(kRoles) + "1000001001"));
  EXPECT_TRUE(Shown(std::string(kRoles) + "1001001001")) << "family 1 is owned, so all its roles show";
  EXPECT_TRUE(Shown(std::string(kRoles) + "3000001001"));
  EXPECT_FALSE(Shown(std::string(kRoles) + "2000001001"));
  EXPECT_FALSE(Shown(std::string(kRoles) + "8000001"));
  // The toggle of the worn look is already on when the window opens, before any tap.
  EXPECT_TRUE(uiRoot->Find(std::string(kRoles) + "1000001001")->GetComponent<engine::Toggle>()->IsOn());
  Click(std::string(kRoles) + "3000001001");
  EXPECT_EQ(Worn(), "3000001001");
  EXPECT_EQ(SavedLook(), "3000001001");
  EXPECT_GE(Posted(MSG::OnChangeRole), 1);
}

TEST_F(Wardrobe, TheSkinTabListsOwnedSkinsAndPuttingOneOnResetsTheColour) {
  // The key ends in the look's id: seven digits for a skin without colours, as here, and ten where
  // a colour is part of it, as in HadSkinKey1001001001.
  GameLocalSave::SetSkinBought("HadSkinKey1000003", 1);
  // Starts in colour 002 so that ending in 001 below proves a reset and not a colour left
  // untouched.
  ShopLook::Wear("1000", "001", "002");
  Open("SkinWindow");
  Tab("type");
  // Skin 001 has colours and counts as owned through its first colour; 002 is not owned.
  EXPECT_EQ(SkinList(), (std::vector<std::string>{"1000001", "1000003"}));
  Click(std::string(kSkins) + "1000003");
  EXPECT_EQ(Worn(), "1000003") << "a skin without colours is worn without one";
  Click(std::string(kSkins) + "1000001");
  EXPECT_EQ(Worn(), "1000001001") << "a skin with colours starts in its first";
  EXPECT_EQ(SavedLook(), "1000001001");
}

TEST_F(Wardrobe, ALookWithoutAPortraitEndsThatLooksPartOfTheList) {
  // A skin the atlas has no portrait of: the rest of look 0 is skipped, look 1 still lists.
  auto& looks = GameMineModel::Ins().RoleDefaultProp["1"].AllSkins;
  // looks is a reference, so the entry lands in the shared table and not in a copy. Keys compare
  // as text, which puts "0025" between "002" and "003".
  looks["0"]["0025"] = SkinData("0025", "豆豆", "0", "0", "", true);  // sorts after 002, before 003
  GameLocalSave::SetSkinBought("HadSkinKey1000003", 1);
  GameLocalSave::SetSkinBought("HadSkinKey1000002", 1);
  GameLocalSave::SetSkinBought("HadSkinKey1001001001", 1);
  Open("SkinWindow");
  Tab("type");
  // 1000003 is owned but missing, because it sorts after the skin without a portrait within look
  // 0. 1001001 belongs to look 1, whose listing starts anew.
  EXPECT_EQ(SkinList(), (std::vector<std::string>{"1000001", "1000002", "1001001"}));
}

TEST_F(Wardrobe, AColourIsBoughtAfterConfirmingAndPutOnAtOnce) {
  // Exactly the price of the colour, so the purse must end at 0.
  Money(200, 0);
  Open("SkinWindow");
  Tab("color");
  const std::string sky = std::string(kColours) + "002";
  EXPECT_TRUE(Shown(sky + "/buy"));
  EXPECT_EQ(TextAt(sky + "/buy/val"), "200");
  EXPECT_FALSE(Shown(std::string(kColours) + "001/buy")) << "the starting colour is owned";
  // This tap only raises the confirmation; the purchase waits for okBtn.
  Click(sky);
  ASSERT_TRUE(Shown("CommonWindow"));
  EXPECT_EQ(Worn(), "1000001001") << "nothing changes before the confirmation";
  Click("CommonWindow/mask/background/okBtn");
  EXPECT_EQ(GameMineModel::Ins().Coin, 0);
  EXPECT_TRUE(Owned("1000001002"));
  EXPECT_EQ(Worn(), "1000001002");
  EXPECT_EQ(SavedLook(), "1000001002");
  EXPECT_FALSE(Shown(sky + "/buy"));
  EXPECT_EQ(Posted(MSG::OnSkinBought), 1);
}

TEST_F(Wardrobe, ShortOfCoinsAColourStaysUnboughtAndTheWornColourStays) {
  Money(199, 0);
  Open("SkinWindow");
  Tab("color");
  Click(std::string(kColours) + "003");
  // Confirming is not enough without the coins: the purse, the ownership and the worn colour must
  // all come out unchanged.
  Click("CommonWindow/mask/background/okBtn");
  EXPECT_EQ(GameMineModel::Ins().Coin, 199);
  EXPECT_FALSE(Owned("1000001003"));
  EXPECT_EQ(Worn(), "1000001001");
  EXPECT_EQ(Tips().back(), "金币不够啦!");
}

TEST_F(Wardrobe, ASkinWithoutColoursShowsTheNoticeInsteadOfColours) {
  GameLocalSave::SetSkinBought("HadSkinKey1000004", 1);
  // The empty colour matches how a skin without colours is worn, giving the id 1000004.
  ShopLook::Wear("1000", "004", "");
  Open("SkinWindow");
  Tab("color");
  EXPECT_TRUE(Shown("SkinWindow/background/content/null"));
  EXPECT_FALSE(Shown("SkinWindow/background/content/colorContent"));
}

TEST_F(Wardrobe, ColourPricesFollowTheSkinWornNow) {
  // The skin has to be owned through its first colour, or the switch to role 1001 would not be a
  // change between owned looks.
  GameLocalSave::SetSkinBought("HadSkinKey1001001001", 1);
  Open("SkinWindow");
  Tab("color");
  EXPECT_EQ(TextAt(std::string(kColours) + "002/buy/val"), "200");
  Tab("role");
  Click(std::string(kRoles) + "1001001001");
  Tab("color");
  // The same node "002" showed 200 for the previous role, so its price has to be worked out again
  // after the switch, not kept from the first time the tab was shown.
  EXPECT_EQ(TextAt(std::string(kColours) + "002/buy/val"), "1200") << "the jumping bean's sky colour";
}

}  // namespace
