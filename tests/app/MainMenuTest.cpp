// The main menu in the whole game (the real start scene, every component registered, driven through the
// automation console as a player's session would be): the very first opening sends the player into the
// tutorial, later ones stay; the start button and the level-up window lead to the level map.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "app/QuorvaleApp.h"
#include "engine/core/Node.h"
#include "game/match/GameModel.h"
#include "game/match/LoadingWindow.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/menus/GameUiMenu.h"
#include "game/ui/menus/LevelUpWindow.h"

namespace {

class MainMenuGame : public GameSession {
 protected:
  MainMenuGame() : GameSession("mainmenu", 11) {}
};

TEST_F(MainMenuGame, FirstOpeningStartsTheTutorialBehindTheLoadingScreenAndTheNextOneStays) {
  Console("open GameMainUi");
  EXPECT_EQ(Find<GameMainUi>(), nullptr) << "the menu closes itself on the very first run";
  ASSERT_NE(Find<LoadingWindow>(), nullptr);
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 0);
  EXPECT_EQ(GameLocalSave::GetNewRoleFinish(), 1);

  // The loading screen ends in the round HUD with the tutorial level loaded.
  engine::Node* world = game->GetScene().FindPath("world");
  ASSERT_NE(world, nullptr);
  const size_t before = world->ChildCount();
  ASSERT_TRUE(StepUntil([&] { return Find<LoadingWindow>() == nullptr; }, 1200));
  engine::Node* hud = game->UiRoot()->Find("GameWindowUi");
  ASSERT_NE(hud, nullptr);
  EXPECT_GT(world->ChildCount(), before);

  // Back on the menu later: it stays, and no second tutorial starts.
  engine::Node::Destroy(hud);
  Console("open GameMainUi", 3);
  EXPECT_NE(Find<GameMainUi>(), nullptr);
  EXPECT_EQ(Find<LoadingWindow>(), nullptr);
}

TEST_F(MainMenuGame, StartButtonOpensTheLevelMapAboveTheMenu) {
  Console("pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; open GameMainUi", 3);
  GameMainUi* menu = Find<GameMainUi>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(Find<GameUiMenu>(), nullptr);
  Console("click GameMainUi/back/startBtn", 3);
  GameMapUi* map = Find<GameMapUi>();
  ASSERT_NE(map, nullptr);
  EXPECT_GT(map->GetNode()->SiblingIndex(), Find<GameUiMenu>()->GetNode()->SiblingIndex());
}

TEST_F(MainMenuGame, LevelUpToTwoLeadsThroughANewMenuToTheMap) {
  Console(
      "pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; pref-set RoleLevelKey int 2; open "
      "LevelUPwindow",
      3);
  ASSERT_NE(Find<LevelUpWindow>(), nullptr);
  Console("expect-text LevelUPwindow/Mask/Tipe/NextLevel Lv.2; click LevelUPwindow/Mask/newBtn", 3);
  EXPECT_FALSE(game->GetConsole().QuitCode().has_value()) << err.str();
  EXPECT_EQ(Find<LevelUpWindow>(), nullptr);
  GameMainUi* menu = Find<GameMainUi>();
  GameMapUi* map = Find<GameMapUi>();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(map, nullptr);
  // The map stays on top of the new menu and its tab bar.
  EXPECT_GT(map->GetNode()->SiblingIndex(), menu->GetNode()->SiblingIndex());
  ASSERT_NE(Find<GameUiMenu>(), nullptr);
  EXPECT_GT(map->GetNode()->SiblingIndex(), Find<GameUiMenu>()->GetNode()->SiblingIndex());
}

}  // namespace
