// The rewarded-video stand-in: its ready setting, the notifications of a watched, closed or refused video,
// and its overlay, which runs on unscaled time and takes every touch above every other canvas.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/platform/RewardedVideoOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Drives the static RewardedVideo state together with a scene that runs its overlay, and checks
// the notifications that come out. The listeners turn each notification into a short string in one
// shared log, so the tests compare order as well as content. Time passes either through Frames,
// which runs the scene, or through direct calls to Tick. A show succeeds only after Init, and its
// id then appears in the open, reward and close entries.
class RewardedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(1920, 1080);
    RewardedVideo::Reset();
    RewardedVideo::AddRewardedListener(
        [this](const RewardedVideo::Placement& p) { log.push_back("reward#" + std::to_string(p.showId)); });
    RewardedVideo::AddShowFailedListener(
        [this](const RewardedVideo::ShowError& e) { log.push_back("failed:" + e.description); });
    RewardedVideo::AddVisibilityListener([this](bool opened, uint64_t id) {
      log.push_back((opened ? "open#" : "close#") + std::to_string(id));
    });
  }
  // Time scale, video and input are static state that outlives the fixture, so they are put back
  // for later tests. The listeners also hold this, so they must not be called once the fixture is
  // gone.
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    RewardedVideo::Reset();
    Input::Reset();
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }

  Scene scene;
  std::vector<std::string> log;
};

TEST_F(RewardedVideoTest, InitRefusesAKeyThatIsNotEightHexDigits) {
  // The cases cover wrong lengths, such as seven and nine digits, and eight characters of which
  // one is a g or a space.
  for (const char* bad : {"", "1234567", "123456789", "1234567g", "85460dc "})
    EXPECT_THROW(RewardedVideo::Init(bad, scene), std::invalid_argument) << '"' << bad << '"';
  EXPECT_FALSE(RewardedVideo::IsInitialised());
  EXPECT_FALSE(RewardedVideo::IsRewardedVideoAvailable()) << "nothing is available before Init";
  // A refused show returns id 0 and gives its reason through the failure listener; it does not
  // throw.
  EXPECT_EQ(RewardedVideo::ShowRewardedVideo(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"failed:not initialised"}));
  // Upper-case digits are accepted too, and the refused attempts before this do not stop a good
  // key from working.
  RewardedVideo::Init("85460DCD", scene);
  EXPECT_TRUE(RewardedVideo::IsRewardedVideoAvailable());
}

TEST_F(RewardedVideoTest, AWatchedVideoRewardsThenClosesOnUnscaledTimeWhileTheGameIsPaused) {
  RewardedVideo::Init("85460dcd", scene);
  RewardedVideo::SetClipSeconds(2.0f);
  // At scale 0 scaled time stands still, so the clip can end only if it counts unscaled time.
  Time::SetTimeScale(0.0f);
  const uint64_t id = RewardedVideo::ShowRewardedVideo();
  ASSERT_EQ(id, 1u);
  EXPECT_TRUE(RewardedVideo::IsShowing());
  EXPECT_FALSE(RewardedVideo::IsRewardedVideoAvailable()) << "the loaded video is on screen";
  EXPECT_EQ(RewardedVideo::ShowRewardedVideo(), 0u) << "one video at a time";
  Frames(1);
  // The component sits on the parent of the node that OverlayNode returns, hence the step up.
  auto* overlay = RewardedVideo::OverlayNode()->Parent()->GetComponent<RewardedVideoOverlay>();
  // After one frame of 0.1 s, 1.9 s remain and the text still reads 2, so the fraction is not cut
  // off.
  EXPECT_EQ(overlay->CountdownText(), "2");
  Frames(9);  // 1.0 s
  EXPECT_EQ(overlay->CountdownText(), "1");
  EXPECT_TRUE(RewardedVideo::IsShowing());
  // This makes 21 frames, or 2.1 s, one more than the 2 s clip needs, so rounding in the summed
  // time cannot leave it on screen.
  Frames(11);
  EXPECT_FALSE(RewardedVideo::IsShowing());
  EXPECT_EQ(RewardedVideo::OverlayNode(), nullptr);
  // The refused second show leaves the running clip alone, and the reward arrives before the
  // close.
  EXPECT_EQ(log,
            (std::vector<std::string>{"open#1", "failed:a video is already showing", "reward#1", "close#1"}));
}

TEST_F(RewardedVideoTest, ClosingEarlyPaysNothingAndPausingHoldsTheClip) {
  RewardedVideo::Init("85460dcd", scene);
  RewardedVideo::SetClipSeconds(1.0f);
  RewardedVideo::ShowRewardedVideo();
  RewardedVideo::OnApplicationPause(true);
  // Twenty frames are 2 s, twice the clip's length, so a clip that was not held would have ended
  // here.
  Frames(20);
  EXPECT_FLOAT_EQ(RewardedVideo::RemainingSeconds(), 1.0f) << "a paused application holds the clip";
  RewardedVideo::OnApplicationPause(false);
  Frames(3);
  EXPECT_TRUE(RewardedVideo::CloseNow());
  EXPECT_FALSE(RewardedVideo::CloseNow()) << "nothing left to close";
  EXPECT_FALSE(RewardedVideo::FinishNow());
  // Another 2 s pass to show that no late reward follows an early close.
  Frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"open#1", "close#1"}));
  // The next one can be finished at once, as the console's "ads finish" does.
  EXPECT_EQ(RewardedVideo::ShowRewardedVideo(), 2u);
  // Finishing pays first and closes second, so the reward is the last but one entry. The id is 2
  // because this is the second successful show.
  EXPECT_TRUE(RewardedVideo::FinishNow());
  EXPECT_EQ(log.back(), "close#2");
  EXPECT_EQ(log[log.size() - 2], "reward#2");
}

TEST_F(RewardedVideoTest, ReadySettingFollowsAlwaysNeverAndAFillRateDrawnFromTheSeededRandom) {
  RewardedVideo::Init("85460dcd", scene);
  RewardedVideo::SetReadyFromText("never");
  EXPECT_FALSE(RewardedVideo::IsRewardedVideoAvailable());
  EXPECT_EQ(RewardedVideo::ShowRewardedVideo(), 0u);
  EXPECT_EQ(log.back(), "failed:no video available");
  RewardedVideo::SetReadyFromText("always");
  EXPECT_TRUE(RewardedVideo::IsRewardedVideoAvailable());

  // A rate draws once per fill attempt: each show uses up the video and the next one is drawn.
  auto fills = [&](uint64_t seed, float rate) {
    // Seeding must come before SetReady, because switching to a fill rate already makes the first
    // draw.
    Random::Seed(seed);
    RewardedVideo::SetReady(RewardedVideo::ReadyMode::FillRate, rate);
    std::string pattern;
    for (int i = 0; i < 400; ++i) {
      const bool ready = RewardedVideo::IsRewardedVideoAvailable();
      EXPECT_EQ(ready, RewardedVideo::IsRewardedVideoAvailable()) << "stable between draws";
      pattern += ready ? '1' : '0';
      // Both branches lead to exactly one new draw. A ready video is used up and closed, since an
      // open one would block the next show; otherwise a full retry interval is let pass.
      if (ready) {
        RewardedVideo::ShowRewardedVideo();
        RewardedVideo::CloseNow();
      } else {
        RewardedVideo::Tick(RewardedVideo::RetrySeconds);
      }
    }
    return pattern;
  };
  const std::string a = fills(7, 0.3f);
  EXPECT_EQ(a, fills(7, 0.3f)) << "the same seed gives the same fills";
  EXPECT_NE(a, fills(8, 0.3f));
  // At a rate of 0.3, 400 draws give about 120 fills. The bounds lie 40 to either side, more than
  // four standard deviations, and the fixed seed makes the result repeatable.
  const auto ones = std::count(a.begin(), a.end(), '1');
  EXPECT_GT(ones, 80);
  EXPECT_LT(ones, 160);
  // The ends of the range are exact: a rate of 0 never fills and a rate of 1 always does, whatever
  // the draws give.
  EXPECT_EQ(fills(7, 0.0f), std::string(400, '0'));
  EXPECT_EQ(fills(7, 1.0f), std::string(400, '1'));
  // Between fill attempts the game's random stream is left alone.
  Random::Seed(11);
  Rng mirror(11);
  RewardedVideo::SetReady(RewardedVideo::ReadyMode::FillRate, 0.5f);
  // The mirror takes one value to match the draw made by SetReady. Half a retry interval must then
  // draw nothing, so the next values of both generators agree.
  mirror.Value();
  RewardedVideo::Tick(RewardedVideo::RetrySeconds * 0.5f);
  EXPECT_EQ(Random::Value(), mirror.Value());

  // Besides unknown words, this covers numbers outside 0 to 1, trailing text after a valid number,
  // and nan, for which every ordering comparison is false, so a plain range test could let it
  // through.
  for (const char* bad : {"", "sometimes", "1.5", "-0.1", "0.5x", "nan"})
    EXPECT_THROW(RewardedVideo::SetReadyFromText(bad), std::invalid_argument) << '"' << bad << '"';
  RewardedVideo::SetReadyFromText("0.25");
  EXPECT_EQ(RewardedVideo::DescribeReady(), "rate 0.25");
}

TEST_F(RewardedVideoTest, OverlayDrawsAboveEveryCanvasAndTakesEveryTouchUntilItsCloseButtonIsTapped) {
  scene.GetOrAddSystem<EventSystem>();
  // A game window with a full-screen button on a high-sorting canvas of its own.
  Node* game = scene.CreateNode("GameCanvas");
  // The overlay has to sort above even this canvas for the later taps to be blocked.
  game->AddComponent<Canvas>()->sortingOrder = 1000;
  RectTransform::Of(*game);
  Node* buttonNode = game->CreateChild("Big");
  RectTransform& rt = RectTransform::Of(*buttonNode);
  // Anchors in opposite corners with no extra size stretch the button over its parent, so a tap
  // anywhere on the screen would hit it.
  rt.anchorMin = Vec2(0, 0);
  rt.anchorMax = Vec2(1, 1);
  rt.sizeDelta = Vec2(0, 0);
  buttonNode->AddComponent<Image>();
  int gameClicks = 0;
  buttonNode->AddComponent<Button>()->onClick.AddListener([&] { ++gameClicks; });
  // Press and release go into separate frames so that each is seen as its own touch phase.
  auto tap = [&](Vec2 p) {
    Input::InjectTouchDown(0, p);
    Frames(1, 0.016f);
    Input::InjectTouchUp(0, p);
    Frames(1, 0.016f);
  };
  tap({960, 540});
  EXPECT_EQ(gameClicks, 1);

  RewardedVideo::Init("85460dcd", scene);
  RewardedVideo::ShowRewardedVideo();
  Frames(1, 0.016f);
  // The points are the centre and two opposite corners, 5 pixels in from the edges of the 1920 x
  // 1080 screen. None of them may hit the close button, as the check that the video is still
  // showing confirms.
  for (Vec2 p : {Vec2(960, 540), Vec2(5, 5), Vec2(1915, 1075)}) tap(p);
  EXPECT_EQ(gameClicks, 1) << "no touch reaches the game under the overlay";
  ASSERT_TRUE(RewardedVideo::IsShowing());

  auto* overlay = RewardedVideo::OverlayNode()->Parent()->GetComponent<RewardedVideoOverlay>();
  // The tap position is read from the button's rectangle, so the test follows the overlay's layout
  // instead of fixing coordinates.
  const Vec2 close = overlay->CloseButton()->GetComponent<RectTransform>()->ScreenRect().Center();
  tap(close);
  EXPECT_FALSE(RewardedVideo::IsShowing());
  EXPECT_EQ(log, (std::vector<std::string>{"open#1", "close#1"}));
  Frames(1, 0.016f);
  tap({960, 540});
  EXPECT_EQ(gameClicks, 2) << "touches reach the game again";
}

}  // namespace
}  // namespace engine
