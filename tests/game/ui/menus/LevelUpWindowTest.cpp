// The level-up window: what SetInfo shows for every level, the feature button of levels 2..5, and where
// that button leads.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/core/Utils.h"
#include "game/core/ViewBase.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/menus/GameUiMenu.h"
#include "game/ui/menus/LevelUpWindow.h"

namespace {

// The tests set CurrentLv in the profile to the level already reached, open the window under the
// UI root, hand SetInfo the level just left and let a frame pass before they read the nodes by
// path. The profile comes first because a window that gets no SetInfo derives its levels from it.
// Tests that press or close something keep a handle to the window's node, since the component
// pointer is dead once the node is gone.
class LevelUp : public MainMenuFixture {
 protected:
  LevelUpWindow* Open() {
    LevelUpWindow* w = Utils::LoadView<LevelUpWindow>(LevelUpWindow::Path, uiRoot);
    EXPECT_NE(w, nullptr);
    return w;
  }
  // A wrong path is reported by name and yields an empty string, so the caller's comparison fails
  // without touching a null node.
  static std::string TextAt(LevelUpWindow* w, const char* path) {
    engine::Node* n = w->GetNode()->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetComponent<engine::Text>()->GetText() : "";
  }
};

TEST_F(LevelUp, SetInfoShowsBothLevelsThePaidRewardAndTheFeatureOfTheNewLevel) {
  struct Case {
    int now;
    const char* next;
    const char* gold;
    const char* gem;
    const char* feature;  // caption, nullptr: no feature button
    const char* sprite;
  };
  // Gold is 60 and gems 6 per level left, so leaving level 18 pays 18 * 60 = 1080 and 108. Leaving
  // 19 or 20 pays nothing, and the next level stops at 20. The feature belongs to the level
  // reached: levels 2 to 5 have one, hence captions in the rows for 1 to 4.
  const Case cases[] = {
      {0, "Lv.1", "0", "0", nullptr, nullptr},
      {1, "Lv.2", "60", "6", "前往记忆关卡", "Atlas/commonAtlas/lockTo02"},
      {2, "Lv.3", "120", "12", "前往培养界面", "Atlas/commonAtlas/lockTo03"},
      {3, "Lv.4", "180", "18", "前往蜂巢坠落", "Atlas/commonAtlas/lockTo04"},
      {4, "Lv.5", "240", "24", "前往幽灵追击", "Atlas/commonAtlas/lockTo05"},
      {5, "Lv.6", "300", "30", nullptr, nullptr},
      {18, "Lv.19", "1080", "108", nullptr, nullptr},
      {19, "Lv.20", "0", "0", nullptr, nullptr},
      {20, "Lv.20", "0", "0", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // The opener fills the window after the profile has already risen to the new level.
    GameMineModel::Ins().CurrentLv = std::min(c.now + 1, 20);
    LevelUpWindow* w = Open();
    w->SetInfo(c.now);
    // The frame comes after SetInfo, so the values given there have to survive the window's first
    // frame.
    Frames(1);
    EXPECT_EQ(TextAt(w, "Mask/Tipe/NowLevel"), "Lv." + std::to_string(c.now));
    EXPECT_EQ(TextAt(w, "Mask/Tipe/NextLevel"), c.next);
    EXPECT_EQ(TextAt(w, "Mask/Reward/Gold/Image/Text"), c.gold);
    EXPECT_EQ(TextAt(w, "Mask/Reward/Gem/Text"), c.gem);
    engine::Node* button = w->GetNode()->Find("Mask/newBtn");
    // The button stays in the tree and is switched off, so it is found in each case and only its
    // active flag differs.
    EXPECT_EQ(button->ActiveSelf(), c.feature != nullptr);
    if (c.feature) {
      EXPECT_EQ(TextAt(w, "Mask/newBtn/desc"), c.feature);
      EXPECT_EQ(button->GetComponent<engine::Image>()->sprite, c.sprite);
    }
    ClearRoot();
  }
}

TEST_F(LevelUp, WithoutSetInfoTheWindowShowsTheLevelUpJustMade) {
  // Level 4 in the profile stands for the step from 3 to 4, so the button offers the feature of
  // level 4.
  GameMineModel::Ins().CurrentLv = 4;
  LevelUpWindow* w = Open();
  Frames(1);
  EXPECT_EQ(TextAt(w, "Mask/Tipe/NowLevel"), "Lv.3");
  EXPECT_EQ(TextAt(w, "Mask/Tipe/NextLevel"), "Lv.4");
  EXPECT_EQ(TextAt(w, "Mask/newBtn/desc"), "前往蜂巢坠落");
  // A later SetInfo from the opener wins over it.
  w->SetInfo(9);
  Frames(1);
  EXPECT_EQ(TextAt(w, "Mask/Tipe/NowLevel"), "Lv.9");
}

TEST_F(LevelUp, TheRoundOpensItThroughTheMenusCallFilledFromTheLevelLeft) {
  GameMineModel::Ins().CurrentLv = 10;
  ASSERT_TRUE(GameHooks::Ins().OpenLevelUp) << "installed with the menu components";
  GameHooks::Ins().OpenLevelUp(uiRoot, 9);
  Frames(1);
  LevelUpWindow* w = uiRoot->GetComponentInChildren<LevelUpWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w, "Mask/Tipe/NowLevel"), "Lv.9");
  EXPECT_EQ(TextAt(w, "Mask/Tipe/NextLevel"), "Lv.10");
}

TEST_F(LevelUp, FeatureCaptionFollowsTheLanguage) {
  GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, GameLanguageModel::English);
  GameMineModel::Ins().CurrentLv = 3;
  LevelUpWindow* w = Open();
  w->SetInfo(2);
  Frames(1);
  EXPECT_EQ(TextAt(w, "Mask/newBtn/desc"), "Go to Training");
  EXPECT_EQ(TextAt(w, "Mask/Panel/TitleBar/Text"), "Level up!");
  GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, GameLanguageModel::SimplifiedChinese);
  // No frame runs between the message and the checks: the open window has to replace its texts
  // during the call.
  MsgManager::Ins().ExecuteMsg(MSG::OnChangeLanguage);
  EXPECT_EQ(TextAt(w, "Mask/newBtn/desc"), "前往培养界面");
  EXPECT_EQ(TextAt(w, "Mask/Panel/TitleBar/Text"), "恭喜升级");
}

TEST_F(LevelUp, TheHandPointsAtTheFeatureButtonUntilTheWindowCloses) {
  GameMineModel::Ins().CurrentLv = 2;
  LevelUpWindow* w = Open();
  w->SetInfo(1);
  engine::Node* hand = w->GetNode()->Find("Mask/newBtn/hand");
  // Twenty frames are one second, so the hand swings to -32 in one second and is back at its rest
  // height after two.
  const float rest = hand->GetTransform().LocalPosition().y;
  Frames(20);  // 1 s: at the turning point
  EXPECT_NEAR(hand->GetTransform().LocalPosition().y, -32.0f, 0.5f);
  Frames(20);
  EXPECT_NEAR(hand->GetTransform().LocalPosition().y, rest, 0.5f);
  // Back closes it like its button.
  EXPECT_EQ(ViewBase::BackTopmost(uiRoot), w);
  // Back only schedules the removal: the window can still be asked for its node here, and the
  // handle turns empty in the frame that follows.
  engine::Handle<engine::Node> node = w->GetNode();
  Frames(1);
  EXPECT_TRUE(node.IsGone());
}

TEST_F(LevelUp, CloseButtonClosesWithoutLeadingAnywhere) {
  GameMineModel::Ins().CurrentLv = 3;
  LevelUpWindow* w = Open();
  w->SetInfo(2);
  Frames(1);
  engine::Handle<engine::Node> node = w->GetNode();
  Tap(CentreOf(w->GetNode(), "Mask/Button"));
  EXPECT_TRUE(node.IsGone());
  EXPECT_EQ(uiRoot->GetComponentInChildren<GameMainUi>(true), nullptr);
  EXPECT_EQ(Posted(MSG::OnGameLockOpen), 0);
}

TEST_F(LevelUp, FeatureButtonOpensANewMainMenuLeadingToTheFeature) {
  for (int level : {2, 3, 4, 5}) {
    SCOPED_TRACE(level);
    // The recorder adds up over the loop, so it is emptied to let each level expect exactly one
    // OnGameLockOpen.
    posted.clear();
    GameMineModel& mine = GameMineModel::Ins();
    mine.CurrentLv = level;
    // With fristOpen at 1 the menu gets its tab bar, and fristFost at 1 keeps the forced foster
    // unlock from interfering with level 3.
    mine.fristOpen = 1;
    mine.fristFost = 1;
    LevelUpWindow* w = Open();
    w->SetInfo(level - 1);
    Frames(1);
    engine::Handle<engine::Node> node = w->GetNode();
    Tap(CentreOf(w->GetNode(), "Mask/newBtn"));
    EXPECT_TRUE(node.IsGone());
    EXPECT_EQ(Posted(MSG::OnGameLockOpen), 1);
    GameMainUi* menu = uiRoot->GetComponentInChildren<GameMainUi>(true);
    ASSERT_NE(menu, nullptr);
    GameMapUi* map = uiRoot->GetComponentInChildren<GameMapUi>(true);
    // Foster is the menu's own unlock; the modes are on the map.
    EXPECT_EQ(map != nullptr, level != 3);
    if (map) {
      // The map stays above the menu and its tab bar once they have started.
      Frames(2);
      EXPECT_GT(map->GetNode()->SiblingIndex(), menu->GetNode()->SiblingIndex());
      if (GameUiMenu* bar = menu->UiMenu.Get()) {
        EXPECT_GT(map->GetNode()->SiblingIndex(), bar->GetNode()->SiblingIndex());
      }
    }
    ClearRoot();
  }
}

}  // namespace
