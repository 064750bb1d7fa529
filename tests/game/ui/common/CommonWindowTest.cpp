// The shared dialog in its three presentations: which taps run which callback, once; the delayed decline
// link of the advert offer; the gem badge; the advert button when no video is ready.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/DialogFixture.h"

namespace {

// Loads the shared window, opens it as a confirmation, an advert offer or a reward notice, and
// taps it at screen positions to see which callback runs and when the window goes. Open() loads
// the window and remembers its node and handle; the test then picks the presentation, runs frames
// for the animation and taps. The success and cancel counters collect the callbacks, and the
// handle tells whether the window still exists after a tap.
const engine::Vec2 kBackdrop{60, 60};  // a screen corner, outside every panel

class CommonWindowTest : public DialogFixture {
 protected:
  // Only loads the window; the caller must still call one of its Open methods to choose a
  // presentation. Each call points node and handle at the newest window, so checks on an earlier
  // one have to be finished first.
  CommonWindow* Open() {
    CommonWindow* w = CommonWindows::LoadCommonWindow(uiRoot);
    EXPECT_NE(w, nullptr);
    node = w->GetNode();
    handle = node;
    return w;
  }
  // False for a hidden node and for a path that does not exist; a hidden parent counts as hidden
  // too.
  bool Active(const char* path) const {
    engine::Node* n = node->Find(path);
    return n && n->ActiveInHierarchy();
  }
  std::string TextAt(const char* path) const { return node->Find(path)->GetComponent<engine::Text>()->text; }

  engine::Node* node = nullptr;
  // Still answers after the window is destroyed, when node must no longer be used.
  engine::Handle<engine::Node> handle;
  int success = 0;
  int cancel = 0;
};

TEST_F(CommonWindowTest, ConfirmationTapsRunTheirCallbackOnceAndCloseAnimated) {
  struct Case {
    bool onlyOk;
    const char* tap;  // nullptr: the backdrop
    int success, cancel;
  };
  // onlyOk decides just what the backdrop means: cancel when false, success when true.
  const Case cases[] = {
      {false, nullptr, 0, 1},
      {true, nullptr, 1, 0},  // the backdrop follows onlyOk
      {false, "mask/background/okBtn", 1, 0},
      {true, "mask/background/noBtn", 0, 1},  // both buttons always work
  };
  for (const Case& c : cases) {
    // The counters belong to the fixture and outlive each window, so every case starts them again
    // from zero.
    success = cancel = 0;
    CommonWindow* w = Open();
    w->OpenWindow("是否购买此皮肤", c.onlyOk, Counter(success, 1), Counter(cancel, 2));
    Frames(6);  // pop-in done
    EXPECT_TRUE(Active("mask/background"));
    EXPECT_FALSE(Active("mask/adBtn"));
    EXPECT_FALSE(Active("mask/getGem"));
    EXPECT_EQ(TextAt("mask/background/val"), "是否购买此皮肤");
    EXPECT_FLOAT_EQ(node->Find("mask/background")->GetTransform().LocalScale().x, 1.0f);
    const engine::Vec2 at =
        c.tap ? CentreOf(uiRoot, (std::string("CommonWindow/") + c.tap).c_str()) : kBackdrop;
    // Each Tap runs two frames of 0.01 s, so both taps together take 0.04 s and the closing
    // animation is still running when the handle is checked below.
    Tap(at);
    Tap(at);  // a second tap during the closing animation
    EXPECT_EQ(success, c.success) << c.onlyOk << " " << (c.tap ? c.tap : "backdrop");
    EXPECT_EQ(cancel, c.cancel);
    EXPECT_TRUE(handle) << "the window fades out before it goes";
    Frames(6);
    EXPECT_TRUE(handle.IsGone());
  }
}

TEST_F(CommonWindowTest, ConfirmationLabelsFollowTheLanguage) {
  // Has to be stored before the window opens for its labels to come out in English. The store is a
  // fresh in-memory one for each test, so the choice does not leak.
  engine::KeyValueStore::Default().SetInt("GameLanguageKey", GameLanguageModel::English);
  Open()->OpenWindow("x", false, std::nullopt, std::nullopt);
  EXPECT_EQ(TextAt("mask/background/okBtn/Text"), "OK");
  EXPECT_EQ(TextAt("mask/background/noBtn/Text"), "Cancel");
  Frames(6);
  Tap(CentreOf(uiRoot, "CommonWindow/mask/background/okBtn"));  // no callbacks: it just closes
  Frames(6);
  EXPECT_TRUE(handle.IsGone());
}

TEST_F(CommonWindowTest, AdvertOfferShowsItsDeclineLinkOnlyAfterTheDelay) {
  CommonWindow* w = Open();
  w->OpenAdWindow("双倍金币", "不了谢谢", 3.0f, "5", Counter(success, 1), Counter(cancel, 2));
  EXPECT_FALSE(Active("mask/background"));
  EXPECT_TRUE(Active("mask/adBtn"));
  EXPECT_EQ(TextAt("mask/adBtn/Image/val"), "双倍金币");
  EXPECT_EQ(TextAt("mask/adBtn/Image/getGem/val"), "x5");
  engine::Node* gem = node->Find("mask/adBtn/Image/getGem/Image");
  const float gemStart = gem->GetTransform().LocalPosition().x;
  // Measured while the link is still hidden, so the same point can be tapped before and after it
  // appears.
  const engine::Vec2 link = CentreOf(uiRoot, "CommonWindow/mask/adBtn/Image/other");
  Frames(56);  // 2.8 s
  EXPECT_FALSE(Active("mask/adBtn/Image/other"));
  Tap(link);
  Tap(kBackdrop);
  EXPECT_EQ(success + cancel, 0) << "for the delay only the advert button reacts";
  EXPECT_TRUE(handle);
  EXPECT_GT(gem->GetTransform().LocalPosition().x, gemStart) << "the gem swings towards x 56";
  // 2.8 s, plus 0.04 s for the two taps, plus 0.3 s here makes 3.14 s, just past the 3 s delay.
  Frames(6);
  EXPECT_TRUE(Active("mask/adBtn/Image/other"));
  Tap(kBackdrop);
  EXPECT_EQ(cancel, 0) << "the backdrop stays dead";
  Tap(link);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(success, 0);
  EXPECT_TRUE(handle.IsGone()) << "declining removes the window at once";
}

TEST_F(CommonWindowTest, AdvertOfferWithoutBonusHasNoBadgeAndNoSwing) {
  CommonWindow* w = Open();
  w->OpenAdWindow("双倍金币", "不了谢谢", 3.0f, "", std::nullopt, std::nullopt);
  Frames(2);
  EXPECT_FALSE(Active("mask/adBtn/Image/getGem"));
  EXPECT_FALSE(engine::Tweens::IsTweening(node->Find("mask/adBtn/Image/getGem/Image")));
}

TEST_F(CommonWindowTest, AdvertButtonClosesAtOnceWhenAVideoStartsAndStaysWhenNoneIsReady) {
  scene.CreateNode("Ads")->AddComponent<AdPlayerManager>();
  engine::RewardedVideo::SetReadyFromText("never");
  int rewards = 0;
  CommonWindow* w = Open();
  // The caller's action: the video when one is ready, else (in the game) the refusal tip.
  w->OpenAdWindow("双倍金币", "不了谢谢", 3.0f, "5",
                  CallBack(this, 1,
                           [&](const MsgArgs&) {
                             // Counts presses of the advert button whether or not a video starts;
                             // rewards counts the videos that paid.
                             ++success;
                             AdPlayerManager::ShowVideoAd(Counter(rewards, 3));
                           }),
                  Counter(cancel, 2));
  Frames(2);
  const engine::Vec2 button = CentreOf(uiRoot, "CommonWindow/mask/adBtn");
  Tap(button);
  EXPECT_EQ(success, 1);
  EXPECT_TRUE(handle) << "no video: the offer stays for another try or a decline";
  engine::RewardedVideo::SetReadyFromText("always");
  Tap(button);
  EXPECT_EQ(success, 2);
  EXPECT_TRUE(handle.IsGone()) << "the video is on: the offer is gone";
  EXPECT_TRUE(engine::RewardedVideo::IsShowing());
  engine::RewardedVideo::FinishNow();
  // The reward arrives after the window is gone, so its callback must not depend on the window.
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(cancel, 0);
}

TEST_F(CommonWindowTest, RewardNoticeShowsTheAmountsAndClosesOnAnyTap) {
  CommonWindow* w = Open();
  // The amounts are shown exactly as passed, so the caller supplies the "x"; the advert offer adds
  // it itself, turning "5" into "x5".
  w->OpenGetGemWindow("x10", "x50", std::nullopt, std::nullopt);
  Frames(6);
  EXPECT_TRUE(Active("mask/getGem"));
  EXPECT_FALSE(Active("mask/background"));
  EXPECT_FALSE(Active("mask/adBtn"));
  EXPECT_EQ(TextAt("mask/getGem/Text"), "x10");
  EXPECT_EQ(TextAt("mask/getGem/goldText"), "x50");
  EXPECT_FLOAT_EQ(node->Find("mask/getGem")->GetTransform().LocalScale().x, 1.0f);
  Tap(CentreOf(uiRoot, "CommonWindow/mask/getGem/GemIcon"));  // on the panel itself
  Frames(6);
  EXPECT_TRUE(handle.IsGone());
}

}  // namespace
