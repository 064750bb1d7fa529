// The level map in the whole game (the real start scene, every component registered, driven through the
// automation console as a player would): a level started from its card reaches a loaded round, and a
// drag on a chapter list scrolls it without tapping the card under the finger.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "app/QuorvaleApp.h"
#include "engine/core/Node.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/match/GameModel.h"
#include "game/match/GameWinItem.h"
#include "game/match/GameWindowUi.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/shop/TryUseWindow.h"

namespace {

class LevelMapGame : public GameSession {
 protected:
  LevelMapGame() : GameSession("levelmap", 7) {}

  /// The window-pixel centre (top-left origin, as the console's tap and drag take it) of a UI node.
  engine::Vec2 WindowPoint(engine::Node* n, float fx = 0.5f) {
    engine::LayoutRebuilder::RebuildAll(game->GetScene());
    const engine::UiRect r = n->GetComponent<engine::RectTransform>()->ScreenRect();
    const float height = static_cast<float>(game->Options().height);
    return {r.x + r.width * fx, height - (r.y + r.height * 0.5f)};
  }
};

constexpr const char* kChapter = "GameMapUi/background/normal/normal/viewport/content/p0/";

TEST_F(LevelMapGame, ALevelStartedFromItsCardLoadsTheRound) {
  Console("open GameMapUi");
  ASSERT_NE(Find<GameMapUi>(), nullptr);
  Console(std::string("click ") + kChapter + "r0/1/now", 6);
  Console("click GameMapUi/background/mask/content/startBtn", 6);
  // A look to try comes first (none is owned yet); declining it starts the round.
  ASSERT_NE(Find<TryUseWindow>(), nullptr);
  EXPECT_EQ(GameMineModel::Ins().Strength, GameMineModel::Ins().StrengthMax)
      << "nothing is spent before the offer ends";
  Console("click TryUseWindow/mask/PopUp/close");
  EXPECT_EQ(GameMineModel::Ins().Strength, GameMineModel::Ins().StrengthMax - 10);
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 1);
  Steps(2);
  EXPECT_EQ(Find<GameMapUi>(), nullptr) << "the map closed for the round";

  ASSERT_TRUE(StepUntil([this] { return Find<GameWindowUi>() != nullptr; }, 600)) << "the round HUD opened";
  ASSERT_TRUE(StepUntil(
      [this] { return !game->GetScene().Root().GetComponentsInChildren<GameWinItem>().empty(); }, 120))
      << "level 1 was loaded";
}

TEST_F(LevelMapGame, DraggingAChapterScrollsItWithoutTappingACard) {
  Console("open GameMapUi");
  GameMapUi* map = Find<GameMapUi>();
  ASSERT_NE(map, nullptr);
  engine::Node* card = map->GetNode()->Find("background/normal/normal/viewport/content/p0/r0/1/now");
  auto* scroll = map->GetNode()->Find("background/normal/normal")->GetComponent<engine::ScrollRect>();
  ASSERT_TRUE(card && scroll);
  const float before = scroll->NormalizedPosition().x;
  const engine::Vec2 from = WindowPoint(card);
  Console("drag " + std::to_string(from.x) + " " + std::to_string(from.y) + " " +
              std::to_string(from.x - 500) + " " + std::to_string(from.y) + " 0.4",
          30);
  EXPECT_GT(scroll->NormalizedPosition().x, before + 0.05f) << "the list moved with the finger";
  EXPECT_FALSE(map->GetNode()->Find("background/mask")->ActiveSelf()) << "a drag is not a tap";

  // The wheel scrolls the list too.
  const float dragged = scroll->NormalizedPosition().x;
  const engine::Vec2 at = WindowPoint(map->GetNode()->Find("background/normal/normal"));
  Console("wheel " + std::to_string(at.x) + " " + std::to_string(at.y) + " -3", 30);
  EXPECT_NE(scroll->NormalizedPosition().x, dragged);
}

}  // namespace
