// The back action (Escape, the phone's back button, the console's `back`) in the whole game: it never
// leaves the player without a window and never spends strength without a round. Every window template
// under Prefab/Ui is opened where the game opens it and backed out of again and again; then the moments
// where a stray back used to strand the player: the result window with its doubled-reward offer, a
// rewarded video over it, and the loading screen after a card's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameSession.h"
#include "app/QuorvaleApp.h"
#include "engine/core/Node.h"
#include "engine/platform/RewardedVideo.h"
#include "game/core/ViewBase.h"
#include "game/match/GameResultWindow.h"
#include "game/match/GameWindowUi.h"
#include "game/match/LoadingWindow.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/menus/GameMainUi.h"

namespace {

std::vector<std::string> WindowTemplates() {
  const char* env = std::getenv("QV_ASSETS");
  const std::filesystem::path dir = std::filesystem::path(env && *env ? env : "assets") / "Prefab" / "Ui";
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Where the game opens a window: over the main menu (the default: menu windows, dialogs and anything new),
// alone (what a round or the start leaves on screen), over the round HUD, or over the result window.
enum class Over { MainMenu, Nothing, Hud, ResultWindow };

struct Expectation {
  Over over = Over::MainMenu;
  bool stays = false;  // the back action leaves this window open (it has no close or cancel of its own)
};

const std::map<std::string, Expectation>& Table() {
  static const std::map<std::string, Expectation> table = {
      {"GameMainUi", {Over::Nothing, true}},        {"GameUiMenu", {Over::MainMenu, true}},
      {"LoginWindow", {Over::Nothing, true}},       {"ShowLogo", {Over::Nothing, true}},
      {"LoadingWindow", {Over::Nothing, true}},     {"GameWindowUi", {Over::Nothing, true}},
      {"GameResultWindow", {Over::Nothing, false}}, {"GameDeadUi", {Over::Hud, true}},
      {"GamingSetWindow", {Over::Hud, false}},      {"LevelUPwindow", {Over::ResultWindow, false}},
  };
  return table;
}

class BackAction : public GameSession, public ::testing::WithParamInterface<std::string> {
 protected:
  BackAction() : GameSession("back", 5) {}

  /// Active windows under the UI root, without the transient tips.
  std::vector<std::string> OpenWindows() const {
    std::vector<std::string> out;
    engine::Node* root = game->UiRoot();
    for (size_t i = 0; root && i < root->ChildCount(); ++i) {
      engine::Node* n = root->Child(i);
      if (!n->ActiveInHierarchy() || n->IsDestroying() || n->GetComponent<CommonTipWindow>()) continue;
      if (n->GetComponent<ViewBase>()) out.push_back(n->Name());
    }
    return out;
  }
  void CloseEverything() {
    engine::Node* root = game->UiRoot();
    for (size_t i = 0; i < root->ChildCount(); ++i) {
      root->Child(i)->SetActive(false);
      engine::Node::Destroy(root->Child(i));
    }
    Steps(2);
  }
  bool IsOpen(const std::string& name) const {
    const auto open = OpenWindows();
    return std::find(open.begin(), open.end(), name) != open.end();
  }
};

TEST_P(BackAction, NeverLeavesThePlayerWithoutAWindowNorSpendsStrength) {
  const std::string name = GetParam();
  const auto it = Table().find(name);
  const Expectation expect = it != Table().end() ? it->second : Expectation{};
  Console("pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; wait 4");
  CloseEverything();
  switch (expect.over) {
    case Over::MainMenu:
      Console("open GameMainUi", 3);
      break;
    case Over::Nothing:
      break;
    case Over::Hud:
      Console("open GameWindowUi", 3);
      break;
    case Over::ResultWindow:
      Console("open GameResultWindow", 3);
      break;
  }
  if (!GameMineModel::Ins().Initialised()) GameMineModel::Ins().InitData();  // as the title screen's tap does
  const int strength = GameMineModel::Ins().Strength;
  ASSERT_GE(strength, 10);
  Console("open " + name, 3);
  ASSERT_FALSE(game->GetConsole().QuitCode().has_value()) << err.str();
  ASSERT_FALSE(OpenWindows().empty());

  for (int press = 1; press <= 5; ++press) {
    SCOPED_TRACE("back #" + std::to_string(press));
    Console("back", 3);
    EXPECT_FALSE(OpenWindows().empty()) << "the back action left no window";
    if (press == 1 && it != Table().end()) {
      EXPECT_EQ(IsOpen(name), expect.stays)
          << name << (expect.stays ? " must ignore the back action" : " must close");
    }
  }
  EXPECT_EQ(GameMineModel::Ins().Strength, strength) << "strength spent without a round";
}

INSTANTIATE_TEST_SUITE_P(EveryWindowTemplate, BackAction, ::testing::ValuesIn(WindowTemplates()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

class BackActionMoments : public GameSession {
 protected:
  BackActionMoments() : GameSession("backmoments", 9) {}
  template <class T>
  int Count() const {
    int n = 0;
    engine::Node* root = game->UiRoot();
    for (size_t i = 0; root && i < root->ChildCount(); ++i)
      if (root->Child(i)->GetComponent<T>() && root->Child(i)->ActiveInHierarchy() &&
          !root->Child(i)->IsDestroying())
        ++n;
    return n;
  }
};

TEST_F(BackActionMoments, TwiceOnTheResultWindowEndsOnTheMainMenu) {
  Console("pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; level 1; wait 3");
  ASSERT_EQ(Count<GameWindowUi>(), 1);
  Console("back");
  EXPECT_EQ(Count<GameWindowUi>(), 1) << "the HUD ignores the back action during the round";
  EXPECT_EQ(Count<GameMainUi>(), 0) << "level N closed the menus as a card's start does";

  // The round ends: the HUD goes, the result window and its offer come.
  engine::Node::Destroy(Find<GameWindowUi>()->GetNode());
  Console("open GameResultWindow", 2);
  GameResultWindow* result = Find<GameResultWindow>();
  ASSERT_NE(result, nullptr);
  result->SetWin(100, 50, 0, 2);
  Steps(2);
  ASSERT_EQ(Count<CommonWindow>(), 1);
  Console("back", 2);
  EXPECT_EQ(Count<CommonWindow>(), 1) << "the offer has no way out before its decline link shows";
  Console("wait 3.5; back", 2);
  EXPECT_EQ(Count<CommonWindow>(), 0) << "once shown, the back action is the decline link";
  Console("back", 3);
  EXPECT_EQ(Count<GameResultWindow>(), 0);
  EXPECT_EQ(Count<GameMainUi>(), 1) << "the result window's back is its main-menu button";
  Console("back; back", 3);
  EXPECT_EQ(Count<GameMainUi>(), 1) << "and the main menu stays";
}

TEST_F(BackActionMoments, AVideoTakesTheBackActionAsItsCloseButton) {
  Console("pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; open GameResultWindow", 2);
  GameResultWindow* result = Find<GameResultWindow>();
  ASSERT_NE(result, nullptr);
  result->SetWin(100, 50, 0, 2);
  Steps(2);
  const int coins = GameMineModel::Ins().Coin;
  Find<CommonWindow>()->OnClickAdBtn();
  ASSERT_TRUE(engine::RewardedVideo::IsShowing());
  out.str("");
  Console("back", 2);
  EXPECT_NE(out.str().find("closed early, no reward"), std::string::npos) << out.str();
  EXPECT_FALSE(engine::RewardedVideo::IsShowing());
  EXPECT_EQ(Count<GameResultWindow>(), 1) << "the back action did not reach the window under the video";
  EXPECT_EQ(GameMineModel::Ins().Coin, coins) << "a closed video pays nothing";
}

TEST_F(BackActionMoments, TheLoadingScreenAfterACardsStartIgnoresTheBackActionAndTheRoundLoads) {
  Console("pref-set GetNewRolePlayKey int 1; pref-set FristOpen int 1; wait 4; open GameMapUi; wait 1");
  Console("click GameMapUi/background/normal/normal/viewport/content/p0/r0/1/now", 6);
  Console("click GameMapUi/background/mask/content/startBtn", 6);
  // The try-out offer comes first (nothing is owned yet); declining it goes on to the loading screen.
  Console("click TryUseWindow/mask/PopUp/close", 2);
  const int spent = GameMineModel::Ins().Strength;
  EXPECT_EQ(spent, GameMineModel::Ins().StrengthMax - 10);
  ASSERT_EQ(Count<LoadingWindow>(), 1);
  Console("back; frames 2; back", 2);
  EXPECT_EQ(Count<LoadingWindow>(), 1);
  ASSERT_TRUE(StepUntil([this] { return Count<GameWindowUi>() == 1; }, 600)) << "the round loads";
  EXPECT_EQ(GameMineModel::Ins().Strength, spent) << "nothing more was spent";
}

}  // namespace
