// The strength, free-coin, seven-day and watch-advert windows through their real templates and taps: what
// they show, what they pay, and that a video's reward pays once whether it comes on time, late, twice or
// never, with each window left in a sound state.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "engine/platform/RewardedVideo.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/WatchAdActivity.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/daily/AddCoinWindow.h"
#include "game/ui/daily/FreeCoinReward.h"
#include "game/ui/daily/GameSevenDayWindow.h"
#include "game/ui/daily/PopWindos.h"
#include "game/ui/daily/SevenDayCalendar.h"
#include "game/ui/daily/StrengthWindow.h"

namespace {

using engine::RewardedVideo;
using Key = GameLocalSave::Key;
// Puts the game into a known state, opens a daily window from its template, taps it, ends the
// rewarded video in a chosen way and checks what was paid, saved and shown. The state lives in
// three places that must agree: the process-wide GameMineModel, the local save and the clock,
// which tests move with Jump or clock->Set. Loops that reuse one test for several cases therefore
// reset that state before each window is opened. The time constants are in milliseconds, the unit
// Jump takes.
constexpr int64_t kMin = 60000, kHour = 60 * kMin, kDay = 24 * kHour;

class DailyWindows : public DailyFixture {
 protected:
  GameMineModel& Mine() { return GameMineModel::Ins(); }
  // Writes the model and the save together so they agree. Below the ceiling it also stamps the
  // recovery start with the current time, which begins a full countdown; at the ceiling or above,
  // the old stamp is left alone.
  void SetStrength(int s) {
    Mine().Strength = s;
    GameLocalSave::SaveStrength(s);
    if (s < Mine().StrengthMax) GameLocalSave::SetTime(Key::StrengthRecoverTime, GameClock::Now());
  }
  // True while a child of that name exists under the root, so a window that is still fading out
  // counts as open.
  bool Open(const char* name) { return uiRoot->Find(name) != nullptr; }
  // With no tips, returns a marker that no expected text matches, because back() on an empty list
  // is undefined.
  std::string LastTip() const {
    const auto tips = Tips();
    return tips.empty() ? std::string("<no tip>") : tips.back();
  }
  // Presses the gem button, waits 0.4 s for the confirmation dialog, accepts it, then gives 0.5 s
  // for the result to show. Works for the refused refill as well as the paid one.
  void ConfirmGemRefill(engine::Node* w) {
    TapAt(w, "mask/background/gemBtn");
    Frames(8);
    TapAt(uiRoot, "CommonWindow/mask/background/okBtn");
    Frames(10);
  }
  // Removes the reward notices directly instead of tapping them, then runs a frame, so that they
  // do not cover the next window's buttons.
  void CloseRewardDialogs() {
    for (CommonWindow* w : uiRoot->GetComponentsInChildren<CommonWindow>())
      engine::Node::Destroy(w->GetNode());
    Frames(1);
  }
};

// ---- strength ----

TEST_F(DailyWindows, StrengthWindowShowsTheCountdownAndRefillsByGemsUncapped) {
  SetStrength(95);
  // 60 - 25 leaves 35 s; the 8 opening frames of 0.05 s take another 0.4 s, and the remaining 34.6
  // s is shown cut down to 0:34.
  Jump(25000);
  auto* w = OpenWindow<StrengthWindow>(StrengthWindow::Path);
  engine::Node* n = w->GetNode();
  EXPECT_EQ(TextAt(n, "mask/background/val"), "95/100");
  EXPECT_TRUE(Active(n, "mask/background/time"));
  EXPECT_EQ(TextAt(n, "mask/background/time"), "0:34") << "60 s less the 25 s gone and the opening frames";

  // Not enough gems: a tip, nothing changes.
  ConfirmGemRefill(n);
  EXPECT_EQ(LastTip(), "钻石不够啦!");
  EXPECT_EQ(Mine().Strength, 95);
  EXPECT_TRUE(Open("StrengthWindow"));

  // The refill costs 50 gems and adds 100 strength: 60 - 50 leaves 10 gems, and 95 + 100 gives
  // 195.
  Mine().AddGem(60);
  ConfirmGemRefill(n);
  EXPECT_EQ(Mine().Strength, 195) << "a gem refill passes the ceiling";
  EXPECT_EQ(Mine().Gem, 10);
  EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), "") << "no countdown above the ceiling";
  EXPECT_EQ(LastTip(), "体力已恢复");
  EXPECT_FALSE(Open("StrengthWindow"));
}

TEST_F(DailyWindows, AStrengthVideoPaysOnceOnTimeLateOrRepeatedAndNothingWhenItNeverPays) {
  struct Case {
    const char* what;
    int strength;
    // How the video ends. All of these functions return whether they took effect, and the test
    // asserts that, so a case cannot pass with no video running.
    bool (*finish)();
    int repeats;
    int expected;
    bool windowOpen;
    const char* tip;
  };
  // A video adds 10 strength but stops at 100: 50 becomes 60, while 95 becomes 100 instead of 105,
  // although the tip still names 10 points.
  const Case cases[] = {
      {"on time", 50, &RewardedVideo::FinishNow, 0, 60, false, "体力恢复10点"},
      {"late, after the close", 50, &RewardedVideo::FinishLate, 0, 60, false, "体力恢复10点"},
      {"on time, then twice again", 50, &RewardedVideo::FinishNow, 2, 60, false, "体力恢复10点"},
      {"capped at the ceiling", 95, &RewardedVideo::FinishNow, 1, 100, false, "体力恢复10点"},
      {"never paid", 50, &RewardedVideo::CloseNow, 0, 50, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRoot();
    SetStrength(c.strength);
    auto* w = OpenWindow<StrengthWindow>(StrengthWindow::Path);
    TapAt(w->GetNode(), "mask/background/adBtn");
    ASSERT_TRUE(RewardedVideo::IsShowing());
    ASSERT_TRUE(c.finish());
    // Sends the reward again for a video that has already paid; the strength must not move a
    // second time.
    for (int i = 0; i < c.repeats; ++i) RewardedVideo::RepeatReward();
    Frames(10);
    EXPECT_EQ(Mine().Strength, c.expected);
    EXPECT_EQ(Open("StrengthWindow"), c.windowOpen);
    if (c.tip) {
      EXPECT_EQ(LastTip(), c.tip);
    }
    if (c.windowOpen) {
      // Left as it was: another try works.
      TapAt(w->GetNode(), "mask/background/adBtn");
      // Starts from the unchanged 50, so this second video brings the strength to 60.
      ASSERT_TRUE(RewardedVideo::FinishNow());
      Frames(10);
      EXPECT_EQ(Mine().Strength, c.expected + 10);
    }
  }
}

TEST_F(DailyWindows, AtFullStrengthNoVideoIsPlayedForNothing) {
  SetStrength(100);
  auto* w = OpenWindow<StrengthWindow>(StrengthWindow::Path);
  EXPECT_FALSE(Active(w->GetNode(), "mask/background/time")) << "no countdown at the ceiling";
  EXPECT_FALSE(Active(w->GetNode(), "mask/background/title"));
  // Baseline for the check that a refused press does not add to the advert count either.
  const int shown = Mine().GameAdWatchCount;
  TapAt(w->GetNode(), "mask/background/adBtn");
  EXPECT_FALSE(RewardedVideo::IsShowing());
  EXPECT_EQ(Mine().GameAdWatchCount, shown);
  EXPECT_EQ(LastTip(), StrengthWindow::FullKey);
  EXPECT_TRUE(Open("StrengthWindow"));

  // Strength that comes back to full while a video plays gets the same answer, not "+10".
  SetStrength(99);
  // The same window is still open from the first half, so it has to judge fullness from the
  // current strength, not from what it saw when it opened.
  TapAt(w->GetNode(), "mask/background/adBtn");
  ASSERT_TRUE(RewardedVideo::IsShowing());
  // 99 + 1 reaches the ceiling during the video, leaving the reward nothing to add.
  Mine().AddHpByAd(1);
  RewardedVideo::FinishNow();
  Frames(10);
  EXPECT_EQ(Mine().Strength, 100);
  EXPECT_EQ(LastTip(), StrengthWindow::FullKey);
}

// ---- free coins ----

TEST_F(DailyWindows, FreeCoinsFiveADayTenMinutesApartAndANewDayIncludingTheNewYear) {
  // The fixture's clock reads 2026-12-31 10:00 UTC: the fifth video lands in the afternoon, the next day is
  // New Year's Day.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto* w = OpenWindow<AddCoinWindow>(AddCoinWindow::Path);
    EXPECT_EQ(TextAt(w->GetNode(), "mask/background/time"), std::to_string(i) + "/5");
    EXPECT_TRUE(w->CanClick());
    TapAt(w->GetNode(), "mask/background/adBtn");
    ASSERT_TRUE(RewardedVideo::FinishNow());
    Frames(10);
    // Each video pays 50 coins and 20 gems, so the fifth pass ends at 250 coins and 100 gems.
    EXPECT_EQ(Mine().Coin, 50 * (i + 1));
    EXPECT_EQ(Mine().Gem, 20 * (i + 1));
    EXPECT_FALSE(Open("AddCoinWindow"));
    CloseRewardDialogs();
    if (i == 0) {
      // Reopened at once: the full ten minutes to wait, and a press only says "please wait".
      auto* again = OpenWindow<AddCoinWindow>(AddCoinWindow::Path);
      // The claim's 10 frames, the dialog cleanup's 1 and the opening's 8 take 0.95 s, so 599.05 s
      // of the 600 remain and show as 9:59.
      EXPECT_EQ(TextAt(again->GetNode(), "mask/background/time"), "9:59");
      // Calls the handler directly, so its own refusal is tested even if the button would not take
      // a tap.
      again->OnClickAd();
      Frames(2);
      EXPECT_EQ(LastTip(), "请稍候");
      EXPECT_FALSE(RewardedVideo::IsShowing());
      engine::Node::Destroy(again->GetNode());
      Frames(1);
    }
    // Passes the whole waiting time before the next claim. Five such jumps add 50 minutes, so all
    // five claims fall on the same date.
    Jump(10 * kMin);
  }
  auto* w = OpenWindow<AddCoinWindow>(AddCoinWindow::Path);
  EXPECT_EQ(TextAt(w->GetNode(), "mask/background/time"), "今日已领取完毕") << "the sixth is refused";
  EXPECT_FALSE(w->CanClick());
  w->OnClickAd();
  EXPECT_FALSE(RewardedVideo::IsShowing());
  EXPECT_EQ(Mine().Coin, 250);
  engine::Node::Destroy(w->GetNode());
  Frames(1);

  // Back a day and forward again: still the same day.
  Jump(-kDay);
  // The two jumps cancel out, leaving the clock on the claim date with the day's five videos still
  // used up.
  Jump(kDay);
  w = OpenWindow<AddCoinWindow>(AddCoinWindow::Path);
  EXPECT_EQ(TextAt(w->GetNode(), "mask/background/time"), "今日已领取完毕");
  engine::Node::Destroy(w->GetNode());
  Frames(1);

  // Exactly midnight, the first moment of the new date. Comparing the day of the year alone would
  // fail here, since it drops from 365 to 1.
  clock->Set(engine::DateTime::FromLocal(2027, 1, 1, 0, 0, 0, 0).unixMillis);
  w = OpenWindow<AddCoinWindow>(AddCoinWindow::Path);
  EXPECT_EQ(TextAt(w->GetNode(), "mask/background/time"), "0/5") << "New Year's Day is a new day";
}

TEST_F(DailyWindows, AFreeCoinVideoPaysOnceWhateverTheNotificationsDo) {
  struct Case {
    const char* what;
    bool (*finish)();
    int repeats;
    int coins;
  };
  const Case cases[] = {
      {"on time", &RewardedVideo::FinishNow, 0, 50},
      {"late", &RewardedVideo::FinishLate, 0, 50},
      {"repeated three times", &RewardedVideo::FinishNow, 3, 50},
      {"never paid", &RewardedVideo::CloseNow, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearRoot();
    // The save, the clock's run and the model are all reset; otherwise the previous case's claim
    // would still count and its ten-minute wait would block this one.
    engine::KeyValueStore::Default().DeleteAll();
    GameClock::ForgetRun();
    Mine().Coin = Mine().Gem = 0;
    Mine().WatchAdCurrentTime = 0;
    auto* w = OpenWindow<AddCoinWindow>(AddCoinWindow::Path);
    TapAt(w->GetNode(), "mask/background/adBtn");
    ASSERT_TRUE(c.finish());
    for (int i = 0; i < c.repeats; ++i) RewardedVideo::RepeatReward();
    Frames(10);
    EXPECT_EQ(Mine().Coin, c.coins);
    // Dividing by the 50 coins of one claim gives the expected number of claims, 1 or 0, which the
    // model and the save must both hold.
    EXPECT_EQ(Mine().WatchAdCurrentTime, c.coins / 50);
    EXPECT_EQ(GameLocalSave::GetCoinTodayCount(), c.coins / 50);
    if (c.coins == 0) {
      EXPECT_TRUE(Open("AddCoinWindow")) << "the window stays as it was";
      EXPECT_TRUE(w->CanClick());
      EXPECT_EQ(TextAt(w->GetNode(), "mask/background/time"), "0/5");
    } else {
      EXPECT_FALSE(Open("AddCoinWindow"));
      EXPECT_EQ(LastTip(), "获得金币:50 获得钻石:20");
    }
  }
}

// ---- seven-day gifts ----

TEST_F(DailyWindows, SevenDayDaysOpenAtMidnightFromTheFirstStartAndPayOnce) {
  // First start at 23:59 (UTC): day 1 is open at once, day 2 a minute later.
  clock->Set(engine::DateTime::FromLocal(2026, 12, 30, 23, 59, 0, 0).unixMillis);
  // The gift days count from this saved moment, so it must be written before IsOpen is asked.
  GameLocalSave::SetTime(Key::GameFirstLoginTime, GameClock::Now());
  struct Case {
    int64_t at;  // ms after the first start
    const char* open;
  };
  // Days open at calendar midnights, not 24 hours apart: 59999 ms after 23:59 is still the first
  // date, and 60000 ms is midnight. Three days after that midnight day 5 would open, so one second
  // earlier exactly four are open.
  const Case cases[] = {
      {0, "1000000"},
      {59999, "1000000"},
      {60000, "1100000"},
      {60000 + 3 * kDay - 1000, "1111000"},  // (the window below runs frames while this wall clock stands)
  };
  const int64_t first = clock->NowUnixMillis();
  for (const Case& c : cases) {
    clock->Set(first + c.at);
    std::string open;
    // Builds one digit per day; index 0 is day 1.
    for (int i = 0; i < 7; ++i) open += SevenDayCalendar::IsOpen(i) ? '1' : '0';
    EXPECT_EQ(open, c.open) << c.at;
  }
  // A clock set back to before the first day's midnight closes nothing that was open.
  Jump(-10 * kDay);
  // Index 3 is day 4. The wall clock now reads earlier than the first start, so the answer cannot
  // come from that clock alone.
  EXPECT_TRUE(SevenDayCalendar::IsOpen(3));
  EXPECT_FALSE(SevenDayCalendar::IsOpen(4));
  Jump(10 * kDay);

  auto* w = OpenWindow<GameSevenDayWindow>(GameSevenDayWindow::Path);
  Frames(10);
  // The children are named by zero-based index, so "4" is day 5 and "2" is day 3.
  engine::Node* rotate = w->GetNode()->Find("background/rotate");
  EXPECT_EQ(TextAt(rotate, "0/dayText"), "第1日");
  EXPECT_EQ(TextAt(rotate, "0/desc"), "X20");
  EXPECT_TRUE(Active(rotate, "0/can1"));
  EXPECT_TRUE(Active(rotate, "3/can2"));
  EXPECT_TRUE(Active(rotate, "4/cant1"));
  TapAt(rotate, "4");
  Frames(4);
  EXPECT_EQ(LastTip(), "别着急,时间到了即可领取");
  TapAt(rotate, "2");  // day 3, claimed on day 4 (days 1 and 2 left for later)
  Frames(4);
  EXPECT_EQ(Mine().Gem, 30);
  EXPECT_EQ(LastTip(), "成功领取30钻石");
  EXPECT_TRUE(Active(rotate, "2/mask"));
  // A second tap on the claimed day must change nothing but the tip.
  TapAt(rotate, "2");
  Frames(4);
  EXPECT_EQ(Mine().Gem, 30) << "paid once";
  EXPECT_EQ(LastTip(), "已经领取过了");
  TapAt(rotate, "3");
  Frames(4);
  EXPECT_EQ(Mine().Coin, 600);
  EXPECT_EQ(LastTip(), "成功领取600金币");
  w->OnClickClose();
  Frames(20);
  EXPECT_FALSE(Open("GameSevenDayWindow"));

  // Day 7: its look makes its role family owned, so the wardrobe lists it. Claimed days keep their overlay.
  Jump(3 * kDay);
  // Three days on, the clock is one second before the end of day 7. The window is built anew, so
  // the overlays on claimed days have to come from the saved claims.
  w = OpenWindow<GameSevenDayWindow>(GameSevenDayWindow::Path);
  Frames(10);
  rotate = w->GetNode()->Find("background/rotate");
  EXPECT_TRUE(Active(rotate, "2/mask"));
  EXPECT_TRUE(Active(rotate, "3/mask"));
  EXPECT_FALSE(Active(rotate, "1/mask")) << "day 2 is still there to claim";
  EXPECT_TRUE(Active(rotate, "6/role"));
  // Checked before the claim, so that the key found afterwards is known to come from it.
  EXPECT_FALSE(GameLocalSave::HasKey("HadRole4"));
  TapAt(rotate, "6");
  Frames(4);
  EXPECT_TRUE(GameLocalSave::HasKey("HadSkinKey4000001"));
  EXPECT_TRUE(GameLocalSave::HasKey("HadRole4"));
  EXPECT_EQ(LastTip(), "皮肤已领取,请到衣柜进行查看");
  TapAt(rotate, "1");
  Frames(4);
  // Day 2 adds 300 coins to the 600 from day 4.
  EXPECT_EQ(Mine().Coin, 900) << "a day left unclaimed stays claimable";
}

// ---- the watch-advert activity ----

TEST_F(DailyWindows, WatchAdvertWindowCountsEveryShownVideoClaimsAndShowsTheEnd) {
  GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, GameClock::Now());
  auto* w = OpenWindow<PopWindos>(PopWindos::Path);
  engine::Node* pop = w->GetNode()->Find("mask/PopUp");
  // A stage of 24 hours less the 0.4 s of opening frames, cut to whole seconds.
  EXPECT_EQ(TextAt(pop, "timeCount"), "23:59:59");
  EXPECT_TRUE(Active(pop, "watchAd"));
  EXPECT_FALSE(Active(pop, "getIt"));
  EXPECT_EQ(TextAt(pop, "tip"), "再观看<color=brown><size=60>3</size></color>次即刻获得");
  // Two videos from the strength window count too, and the window follows.
  SetStrength(10);
  // These videos go straight to the manager with no callback, so the count cannot depend on which
  // window asked or on a reward being handed out. The watchAd tap below brings it to the required
  // 3.
  for (int i = 0; i < 2; ++i) {
    AdPlayerManager::ShowVideoAd(std::nullopt);
    RewardedVideo::FinishNow();
  }
  TapAt(pop, "watchAd");
  RewardedVideo::FinishNow();
  Frames(4);
  EXPECT_EQ(Mine().GameAdWatchCount, 3);
  EXPECT_TRUE(Active(pop, "getIt"));
  EXPECT_EQ(TextAt(pop, "tip"), "点击领取即可获得");
  TapAt(pop, "getIt");
  Frames(4);
  // Claiming clears the count, so the next stage starts again from zero.
  EXPECT_EQ(Mine().GameAdWatchCount, 0);
  EXPECT_EQ(WatchAdActivity::State(0), 1);
  EXPECT_TRUE(Active(pop, "item0/ok"));
  EXPECT_EQ(TextAt(pop, "timeCount"), "47:59:59") << "the second stage's two days start with the claim";

  // Away for longer than the remaining stages: on sight stage 2 expires and stage 3 starts; then it ends.
  Jump(3 * kDay);
  // Expiry is noticed when the window refreshes, so each jump is followed by a refresh by hand.
  // Three days exceed the second stage's two, which marks it -1.
  w->RefreshThis();
  EXPECT_EQ(WatchAdActivity::State(1), -1);
  EXPECT_TRUE(Active(pop, "item1/late"));
  Jump(10 * kDay);
  w->RefreshThis();
  Jump(10 * kDay);
  w->RefreshThis();
  // A null config stands for the finished activity; both texts must then show the ending.
  EXPECT_EQ(w->CurrentConfig(), nullptr);
  EXPECT_EQ(TextAt(pop, "tip"), "活动已结束");
  EXPECT_EQ(TextAt(pop, "timeCount"), "活动已结束");
  // Taken after the last refresh by hand, so any increase over the next 30 frames would come from
  // the window itself.
  const int refreshes = w->RefreshCount();
  Frames(30);
  EXPECT_EQ(w->RefreshCount(), refreshes) << "nothing left to refresh on every frame";
}

}  // namespace
