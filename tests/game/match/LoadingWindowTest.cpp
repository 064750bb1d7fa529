// The loading screen: tiles per runner in two columns, one runner joining every 0.1 s, the close once the
// bar is past 90 and all but five have joined, and the start action run once after the window is gone.
#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"
#include "game/match/LoadingPlayerItem.h"
#include "game/match/LoadingWindow.h"

namespace match_test {
namespace {

// Drives the loading window frame by frame and checks when runners join, when filling ends and
// when the start action runs. Open sets up the runners in GameModel, loads the window and
// registers an action that only records how it was called. The window is held by a handle because
// it is destroyed before a test ends, and its tiles exist only after the first frame. Most waits
// run until a condition holds and then compare the elapsed time.
class LoadingWindowTest : public MatchFixture {
 protected:
  LoadingWindow* Open(int runners, bool showCount = true) {
    // The runner count follows from the level, so a level is picked for it: 12 runners from level
    // 5, 18 from 15, anything else 24 from 25.
    GameModel::Ins().LevelCurrent = runners == 12 ? 5 : (runners == 18 ? 15 : 25);
    GameModel::Ins().SetAiCountAndRandom();
    LoadingWindow* w = Utils::LoadView<LoadingWindow>("Prefab/Ui/LoadingWindow", uiRoot);
    window = w->GetNode();
    w->SetCall(CallBack(this, 1,
                        [this](const MsgArgs& args) {
                          ++actions;
                          argsWereEmpty = args.empty();
                          // Taken at the moment the action runs; checking later could not tell
                          // whether the window closed before it or after.
                          windowGoneWhenActionRan = !window || !window->ActiveInHierarchy();
                        }),
               false, showCount);
    return w;
  }
  std::string CounterText() const { return window->Find("Text")->GetComponent<engine::Text>()->GetText(); }
  bool Lit(int tile) const {
    // Even tiles are in the left column and odd ones in the right, so a number is found in just
    // one of them. A lit tile has a pure white picture.
    for (const char* column : {"left", "right"}) {
      engine::Node* t = window->Find(std::string(column) + "/" + std::to_string(tile));
      if (t) return t->GetComponent<LoadingPlayerItem>()->PlayerImg->color == engine::Color(1, 1, 1, 1);
    }
    ADD_FAILURE() << "no tile " << tile;
    return false;
  }

  engine::Handle<engine::Node> window;
  int actions = 0;
  bool argsWereEmpty = false;
  bool windowGoneWhenActionRan = false;
};

constexpr float kFrame = 1.0f / 60.0f;

TEST_F(LoadingWindowTest, TwentyFourRunnersJoinForAboutTwoSecondsThenAllLightAndTheActionRunsOnce) {
  Open(24);
  Frames(1, kFrame);
  engine::Node* left = window->Find("left");
  engine::Node* right = window->Find("right");
  ASSERT_EQ(left->ChildCount(), 12u);
  ASSERT_EQ(right->ChildCount(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    // Position 3 on the left is runner 6, and position 3 on the right is runner 7.
    EXPECT_EQ(left->Child(i)->Name(), std::to_string(2 * i)) << "even runners on the left";
    EXPECT_EQ(right->Child(i)->Name(), std::to_string(2 * i + 1)) << "odd runners on the right";
  }
  EXPECT_FALSE(window->Find("player")->ActiveSelf()) << "the tile template itself stays hidden";

  Frames(60, kFrame);  // 1 s: about nine have joined, the bar is full
  auto* w = window->GetComponent<LoadingWindow>();
  EXPECT_TRUE(w->Filling()) << "still waiting for runners although the bar is past 90";
  EXPECT_GE(w->Progress(), 90);
  // Runners join in number order: after eight or nine joins tiles 0 and 6 are lit, while 12 is
  // still dark.
  EXPECT_TRUE(Lit(0));
  EXPECT_TRUE(Lit(6));
  EXPECT_FALSE(Lit(12));
  EXPECT_FALSE(Lit(23));

  ASSERT_TRUE(RunUntil([&] { return !w->Filling(); }, 200, kFrame));
  const double closingStarts = engine::Time::TimeSinceStart();
  // One joins per 0.1 s counted down in frame steps, so at 60 frames a second every seventh frame.
  EXPECT_GE(closingStarts, 1.9);
  EXPECT_LE(closingStarts, 2.3) << "19 of 24 have joined after about 2 s";
  // Filling ends with five runners still missing (24 - 5 = 19), so the last tile is dark until the
  // step that lights them all.
  EXPECT_EQ(w->PoepleLogin, 19);
  EXPECT_FALSE(Lit(23));
  // An argument of -1 goes with all tiles lighting at once, half a second after filling ends.
  ASSERT_TRUE(RunUntil(
      [&] { return Count("OnLoadingPlayerLight") > 0 && posted.back().ints == std::vector<int>{-1}; }, 60,
      kFrame));
  EXPECT_NEAR(engine::Time::TimeSinceStart() - closingStarts, 0.5, 0.03);
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(Lit(i)) << "tile " << i;
  EXPECT_EQ(CounterText(), "24/24");
  EXPECT_EQ(window->Find("Slider")->GetComponent<engine::Slider>()->Value(), 100.0f);
  // Everything is lit but the window is still open; the action follows about 0.2 s later.
  EXPECT_EQ(actions, 0);
  ASSERT_TRUE(RunUntil([&] { return actions > 0; }, 60, kFrame));
  EXPECT_NEAR(engine::Time::TimeSinceStart() - closingStarts, 0.7, 0.04);
  EXPECT_TRUE(windowGoneWhenActionRan) << "the action runs after the window has closed";
  EXPECT_TRUE(argsWereEmpty);
  // Half a second more gives a repeated action time to show up.
  Frames(30, kFrame);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(window.IsGone());
}

TEST_F(LoadingWindowTest, TwelveRunnersCloseWhenTheLaterOfBarAndJoinersIsReady) {
  // Seven of twelve must join. At 60 frames a second that takes about 49 frames, or 0.8 s.
  for (float dt : {kFrame, 0.1f}) {
    // At 60 frames a second the seventh runner comes after the bar passes 90; at 10 the bar comes later.
    Open(12);
    auto* w = window->GetComponent<LoadingWindow>();
    bool barWasReady = false, joinersWereReady = false;
    for (int i = 0; i < 200 && w->Filling(); ++i) {
      // Both are sampled before the frame runs, so after the loop they hold the state just before
      // the closing frame.
      barWasReady = w->Progress() >= 90;
      joinersWereReady = w->PoepleLogin >= 7;
      Frames(1, dt);
    }
    ASSERT_FALSE(w->Filling());
    EXPECT_GE(w->Progress(), 90);
    EXPECT_GE(w->PoepleLogin, 7);
    EXPECT_FALSE(barWasReady && joinersWereReady) << "it closes on the first frame both hold";
    // The condition that came last must sit exactly on its threshold: 7 joined in the fast run, 90
    // on the bar in the slow one.
    EXPECT_EQ(dt == kFrame ? w->PoepleLogin : w->Progress(), dt == kFrame ? 7 : 90)
        << "the later condition decides";
    ASSERT_TRUE(RunUntil([&] { return actions == 1; }, 100, dt));
    // Reset so that the second pass waits for its own window's action.
    actions = 0;
  }
}

TEST_F(LoadingWindowTest, WithoutRunnersTheScreenStillCompletesAndTheCounterCanBeHidden) {
  // Set by hand, because the levels give at least 12 runners.
  GameModel::Ins().MaxAiLoadCount = 0;
  GameModel::Ins().AiRandomSkin.clear();
  LoadingWindow* w = Utils::LoadView<LoadingWindow>("Prefab/Ui/LoadingWindow", uiRoot);
  window = w->GetNode();
  int ran = 0;
  w->SetCall(CallBack(this, 2, [&ran](const MsgArgs&) { ++ran; }), false, false);
  EXPECT_FALSE(window->Find("Text")->ActiveSelf());
  // Despite its name, HideNum turns the counter back on after SetCall has hidden it.
  w->HideNum();  // the cards' call: the counter shows
  EXPECT_TRUE(window->Find("Text")->ActiveSelf());
  Frames(1, kFrame);
  EXPECT_EQ(window->Find("left")->ChildCount(), 0u);
  // With nobody to wait for, the screen must still finish and run its action.
  ASSERT_TRUE(RunUntil([&] { return ran == 1; }, 200, kFrame));
  Frames(1, kFrame);
  EXPECT_TRUE(window.IsGone());
}

}  // namespace
}  // namespace match_test
