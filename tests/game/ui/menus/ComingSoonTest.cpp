// Windows of features not in the game yet: their buttons show a coming-soon tip. When a feature's window
// is built, this test fails until its entry leaves the table, so no button keeps telling players to wait
// for a window that exists.
#include <gtest/gtest.h>

#include "engine/resources/ResourceStore.h"
#include "engine/ui/Text.h"
#include "game/profile/GameLocalSave.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/DialogFixture.h"
#include "game/ui/menus/ComingSoon.h"

class ComingSoonTest : public DialogFixture {};

TEST_F(ComingSoonTest, EveryListedWindowIsStillMissingAndItsButtonShowsTheTip) {
  // The menus' windows that were once listed here exist now and open for real.
  for (const char* built :
       {"Prefab/Ui/StoreWindow", "Prefab/Ui/SkinWindow", "Prefab/Ui/FosterWindow", "Prefab/Ui/StrengthWindow",
        "Prefab/Ui/AddCoinWindow", "Prefab/Ui/PopWindos", "Prefab/Ui/GameSevenDayWindow"}) {
    EXPECT_EQ(ComingSoon::Find(built), nullptr) << built;
    EXPECT_TRUE(engine::ResourceStore::Instance().Exists(built)) << built;
  }
  for (const ComingSoon::Feature& f : ComingSoon::Features()) {
    SCOPED_TRACE(f.path);
    EXPECT_FALSE(engine::ResourceStore::Instance().Exists(f.path))
        << "the window exists now: take it out of ComingSoon's table";
    EXPECT_EQ(ComingSoon::Open(f.path, uiRoot), nullptr);
    Frames(1);
    CommonTipWindow* tip = uiRoot->GetComponentInChildren<CommonTipWindow>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->ContentText(),
              f.nameKey + " " + ComingSoon::SuffixKey);  // language 0: the keys themselves
    engine::Node::Destroy(tip->GetNode());
    Frames(1);
  }
}

TEST_F(ComingSoonTest, TipIsLocalisedPartByPartAndBuiltWindowsOpen) {
  GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, 2);
  // Whichever features are still listed: name and suffix are translated one by one.
  EXPECT_EQ(GameLanguageModel::Ins().GetRealLanguage(ComingSoon::SuffixKey), "is coming soon");
  for (const ComingSoon::Feature& f : ComingSoon::Features())
    EXPECT_EQ(ComingSoon::TipText(f),
              GameLanguageModel::Ins().GetRealLanguage(f.nameKey) + " is coming soon");
  EXPECT_EQ(ComingSoon::TipText({"Prefab/Ui/StoreWindow", "商店"}), "Store is coming soon");
  EXPECT_EQ(ComingSoon::Find("Prefab/Ui/CommonWindow"), nullptr);
  engine::Node* opened = ComingSoon::Open("Prefab/Ui/CommonWindow", uiRoot);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Parent(), uiRoot);
}
