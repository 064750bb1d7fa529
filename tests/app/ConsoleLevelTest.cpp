// The console's `level N` takes the player's road into a round without the strength check: the menus
// close as a card's start closes them (and the splash and title screen, which a player has always left by
// then), so a script sees the screens a player sees and nothing of the menus is drawn over the course.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "app/QuorvaleApp.h"
#include "engine/core/Node.h"
#include "game/match/GameWindowUi.h"
#include "game/profile/GameMineModel.h"

namespace {

class ConsoleLevel : public GameSession {
 protected:
  ConsoleLevel() : GameSession("consolelevel", 3) {}
  /// Names of the active windows under the UI root, in drawing order.
  std::string Windows() const {
    std::string names;
    engine::Node* root = game->UiRoot();
    for (size_t i = 0; root && i < root->ChildCount(); ++i)
      if (engine::Node* n = root->Child(i); n->ActiveInHierarchy() && !n->IsDestroying())
        names += (names.empty() ? "" : " ") + n->Name();
    return names;
  }
};

TEST_F(ConsoleLevel, ClosesTheMenusAndTheTitleAsACardStartDoesAndSpendsNothing) {
  struct Case {
    const char* name;
    const char* before;  // what is on screen when `level 1` comes
  };
  const Case cases[] = {
      {"from the splash and title screen", "frames 2"},
      {"from the level map over the main menu",
       "pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; wait 4; "
       "open GameMainUi; frames 2; open GameMapUi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Console(c.before, 3);
    if (!GameMineModel::Ins().Initialised()) GameMineModel::Ins().InitData();
    const int strength = GameMineModel::Ins().Strength;
    out.str("");
    Console("level 1", 2);
    EXPECT_NE(out.str().find("strength check skipped"), std::string::npos) << out.str();
    EXPECT_EQ(Windows(), "LoadingWindow");
    EXPECT_EQ(GameMineModel::Ins().Strength, strength);
    ASSERT_TRUE(StepUntil([this] { return Find<GameWindowUi>() != nullptr; }, 600));
    Steps(2);
    EXPECT_EQ(Windows(), "GameWindowUi") << "nothing of the menus behind or over the round";
    Console("back", 2);
    EXPECT_EQ(Windows(), "GameWindowUi") << "a later back brings up no main menu";
  }
}

}  // namespace
