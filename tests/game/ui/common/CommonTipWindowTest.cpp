// The transient tip: slides up to its target's height, stays, fades and goes, on unscaled time, so it
// shows over a round paused by time scale 0.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/DialogFixture.h"

namespace {

// Opens real tips under the fixture's UI root and steps them in 0.05 s frames to check when they
// arrive, fade and disappear, and what they let happen beneath them. Positions are read from the
// "background" panel. Lifetime is followed through an engine handle taken while the tip is open,
// because the node goes away with the finished tip and a raw pointer could not tell.
class CommonTipWindowTest : public DialogFixture {};

TEST_F(CommonTipWindowTest, StayTimeSetsHowLongTheTipLivesEvenWhileTheGameIsPaused) {
  struct Case {
    float argument;
    float stay;
  };
  // A negative argument falls back to a stay of 0.5 s, while 0 is kept as a real stay of no
  // length.
  const Case cases[] = {{-1.0f, 0.5f}, {0.0f, 0.0f}, {2.0f, 2.0f}, {0.5f, 0.5f}};
  engine::Time::SetTimeScale(0.0f);
  for (const Case& c : cases) {
    CommonTipWindow* tip = CommonWindows::LoadCommonTip(uiRoot);
    ASSERT_NE(tip, nullptr);
    tip->OpenWindow("体力不足", c.argument);
    EXPECT_FLOAT_EQ(tip->StayTime(), c.stay);
    engine::Handle<engine::Node> handle(tip->GetNode());
    engine::Node* panel = tip->GetNode()->Find("background");
    const float restY = tip->TargetObj->GetTransform().Position().y;
    Frames(1);  // first-frame hook: the panel drops below the screen
    EXPECT_LT(panel->GetTransform().Position().y, restY - 500.0f);
    Frames(7);  // 0.35 s: arrived
    EXPECT_NEAR(panel->GetTransform().Position().y, restY, 1e-3f);
    auto* group = tip->GetNode()->GetComponent<engine::CanvasGroup>();
    const float life = 0.3f + c.stay + 0.3f;
    // Seven frames have run since the first-frame hook, so this stops about 0.1 s before the end.
    // For a stay of 0.5, life is 1.1 and (1.1 - 0.45) / 0.05 gives 13 frames, or 12 if float
    // rounding falls short; the 5 frames below then pass the end either way.
    Frames(static_cast<int>((life - 0.35f - 0.1f) / 0.05f));
    // Must stop the test here if the tip is gone, since group belongs to its node.
    ASSERT_TRUE(handle) << "stay " << c.stay;
    EXPECT_GT(group->alpha, 0.0f);
    Frames(5);
    EXPECT_TRUE(handle.IsGone()) << "stay " << c.stay;
  }
}

TEST_F(CommonTipWindowTest, TwoTipsOpenedTogetherRestAtTheSameHeightAndEndOnTheirOwn) {
  CommonTipWindow* a = CommonWindows::ShowTip(uiRoot, "网络可能不正常,请稍后再试", 0.5f);
  CommonTipWindow* b = CommonWindows::ShowTip(uiRoot, "体力不足", 1.5f);
  EXPECT_EQ(a->ContentText(), "网络可能不正常,请稍后再试");
  engine::Handle<engine::Node> ha(a->GetNode()), hb(b->GetNode());
  Frames(8);
  EXPECT_FLOAT_EQ(a->GetNode()->Find("background")->GetTransform().Position().y,
                  b->GetNode()->Find("background")->GetTransform().Position().y);
  Frames(16);  // 1.2 s: past 0.3 + 0.5 + 0.3
  EXPECT_TRUE(ha.IsGone());
  EXPECT_TRUE(hb);
  Frames(22);  // 2.3 s: past 0.3 + 1.5 + 0.3
  EXPECT_TRUE(hb.IsGone());
}

TEST_F(CommonTipWindowTest, TheTipLetsTouchesThrough) {
  int clicks = 0;
  engine::Node* below = scene.CreateNode("Below", uiRoot);
  auto& rt = engine::RectTransform::Of(*below);
  rt.anchorMin = engine::Vec2(0, 0);
  rt.anchorMax = engine::Vec2(1, 1);
  rt.sizeDelta = engine::Vec2(0, 0);
  below->AddComponent<engine::Image>();
  below->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  CommonTipWindow* tip = CommonWindows::ShowTip(uiRoot, "体力不足");
  Frames(8);
  // Aimed at the tip's own panel, so the button below can count a click only if the panel does not
  // catch it.
  Tap(CentreOf(tip->GetNode(), "background"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(CommonTipWindowTest, VideoOrTipShowsTheRefusalWhenNoVideoIsReady) {
  scene.CreateNode("Ads")->AddComponent<AdPlayerManager>();
  engine::RewardedVideo::SetReadyFromText("never");
  int paid = 0;
  EXPECT_FALSE(CommonWindows::ShowVideoOrTip(uiRoot, Counter(paid, 1)));
  auto tips = uiRoot->GetComponentsInChildren<CommonTipWindow>();
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0]->ContentText(), "网络可能不正常,请稍后再试");
  EXPECT_FLOAT_EQ(tips[0]->StayTime(), 0.5f);
  engine::RewardedVideo::SetReadyFromText("always");
  EXPECT_TRUE(CommonWindows::ShowVideoOrTip(uiRoot, Counter(paid, 1)));
  engine::RewardedVideo::FinishNow();
  // The total of 1 also shows that the refused call did not run its callback.
  EXPECT_EQ(paid, 1);
}

}  // namespace
