// The game clock that the daily economy counts with: it never runs backwards, a set-back is made good by
// the next jump forward (not by time that really passes), calendar days stay in the zone of the first
// reading, and what the profile recovers or the watch-advert stages count follows it.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "engine/core/Time.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/WatchAdActivity.h"
#include "game/profile/WatchAdActivityConfig.h"

namespace {

using Key = GameLocalSave::Key;
constexpr int64_t kHour = 3600000LL, kDay = 24 * kHour, kYear = 365 * kDay;

class GameClockTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    engine::Time::Reset();
    GameClock::ForgetRun();
  }
  void TearDown() override {
    engine::Time::Reset();
    GameClock::ForgetRun();
    ProfileFixture::TearDown();
  }
  /// The wall clock moves by `ms` with no frame time (a clock change, or time while the game was closed).
  void Jump(int64_t ms) { clock_->Set(clock_->NowUnixMillis() + ms); }
  /// `seconds` really pass inside the run: frames and the wall clock together.
  void Pass(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      engine::Time::BeginFrame(0.25f);
      clock_->AdvanceSeconds(0.25);
    }
  }
};

TEST_F(GameClockTest, TheGameClockNeverRunsBackAndCountsNoTimeTwice) {
  struct Step {
    enum Kind { Wall, Real, Restart } kind;
    int64_t ms;          // wall jump (Wall) or real time (Real)
    int64_t expectGain;  // how far the game clock moved over this step
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"back an hour, then forward again", {{Step::Wall, -kHour, 0}, {Step::Wall, kHour, 0}}},
      {"back a day, then forward again", {{Step::Wall, -kDay, 0}, {Step::Wall, kDay, 0}}},
      {"back a year, then forward again", {{Step::Wall, -kYear, 0}, {Step::Wall, kYear, 0}}},
      {"forward a day counts once, back and forward again count nothing",
       {{Step::Wall, kDay, kDay}, {Step::Wall, -kDay, 0}, {Step::Wall, kDay, 0}, {Step::Wall, -kDay, 0}}},
      {"after a set-back, time that really passes still counts",
       {{Step::Wall, -kDay, 0}, {Step::Real, 600000, 600000}, {Step::Wall, kDay, 0}}},
      {"a set-back before closing is made good by the time away, the rest counts",
       {{Step::Wall, -kDay, 0}, {Step::Restart, 0, 0}, {Step::Wall, 3 * kDay, 2 * kDay}}},
      {"an ordinary forward jump counts in full", {{Step::Wall, 2 * kHour, 2 * kHour}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().DeleteAll();
    GameClock::ForgetRun();
    int64_t g = GameClock::NowMillis();
    EXPECT_EQ(g, clock_->NowUnixMillis()) << "a fresh clock starts at the wall clock";
    for (const Step& s : c.steps) {
      if (s.kind == Step::Wall) Jump(s.ms);
      if (s.kind == Step::Real) Pass(static_cast<double>(s.ms) / 1000.0);
      if (s.kind == Step::Restart) GameClock::ForgetRun();
      const int64_t now = GameClock::NowMillis();
      // A quarter of a second of slack between the frame time and the wall clock.
      EXPECT_NEAR(static_cast<double>(now - g), static_cast<double>(s.expectGain), 250.0);
      EXPECT_GE(now, g) << "never backwards";
      g = now;
    }
  }
}

TEST_F(GameClockTest, DaysStayInTheZoneOfTheFirstReading) {
  SetNow(Local(2026, 6, 15, 23, 30, 0));  // UTC+8
  const int64_t day = GameClock::DayNumber(GameClock::NowMillis());
  EXPECT_EQ(GameClock::ZoneOffsetSeconds(), kOffset);
  for (int offset : {14 * 3600, -12 * 3600, 14 * 3600, -12 * 3600}) {
    SCOPED_TRACE(offset);
    clock_->SetOffset(offset);  // the same instant, another zone
    const engine::DateTime now = GameClock::Now();
    EXPECT_EQ(GameClock::DayNumber(now.unixMillis), day);
    EXPECT_EQ(now.offsetSeconds, kOffset);
    EXPECT_EQ(now.hour, 23);
  }
  // The midnight that begins the day, and the next one, in UTC+8.
  EXPECT_EQ(GameClock::MidnightOf(GameClock::NowMillis()), Local(2026, 6, 15, 0, 0, 0).unixMillis);
  Jump(30 * 60 * 1000);
  EXPECT_EQ(GameClock::DayNumber(GameClock::NowMillis()), day + 1) << "00:00 in UTC+8 begins the next day";
  // The state is in the save: a new run on it keeps the zone.
  GameClock::ForgetRun();
  clock_->SetOffset(-5 * 3600);
  EXPECT_EQ(GameClock::ZoneOffsetSeconds(), kOffset);
}

TEST_F(GameClockTest, StrengthRecoversOnlyForTimeThatPassedOnce) {
  struct Case {
    const char* what;
    std::vector<int64_t> wallJumps;  // applied one after another, TryAddHp after each
    int expected;                    // strength at the end, from 50
  };
  const Case cases[] = {
      {"back an hour and forward again", {-kHour, kHour}, 50},
      {"ten minutes on, back, on again", {600000, -600000, 600000}, 60},
      {"back a year and forward again", {-kYear, kYear}, 50},
      {"a day on (the ceiling), back, on", {kDay, -kDay, kDay}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().DeleteAll();
    GameClock::ForgetRun();
    Mine().Strength = 50;
    GameLocalSave::SaveStrength(50);
    GameLocalSave::SetTime(Key::StrengthRecoverTime, GameClock::Now());
    for (int64_t ms : c.wallJumps) {
      Jump(ms);
      Mine().TryAddHp();
    }
    EXPECT_EQ(Mine().Strength, c.expected);
  }
  // A year set back while playing: two minutes of play still bring two points.
  Store().DeleteAll();
  GameClock::ForgetRun();
  Mine().Strength = 50;
  GameLocalSave::SetTime(Key::StrengthRecoverTime, GameClock::Now());
  Jump(-kYear);
  Mine().TryAddHp();
  Pass(121);
  Mine().TryAddHp();
  EXPECT_EQ(Mine().Strength, 52);
}

TEST_F(GameClockTest, TheFreeCoinDayFollowsTheGameClock) {
  struct Case {
    const char* what;
    engine::DateTime last;                       // the last reward (the game clock's first reading)
    std::vector<std::pair<int64_t, int>> moves;  // wall jump, zone offset after it
    bool reset;
  };
  const Case cases[] = {
      {"23:59:59 is still the day", Local(2026, 6, 15, 23, 59, 0), {{59000, kOffset}}, false},
      {"00:00:00 begins the next", Local(2026, 6, 15, 23, 59, 0), {{60000, kOffset}}, true},
      {"New Year's Eve to New Year's Day", Local(2026, 12, 31, 23, 0, 0), {{2 * kHour, kOffset}}, true},
      {"back a day and forward again",
       Local(2026, 6, 15, 9, 0, 0),
       {{-kDay, kOffset}, {kDay, kOffset}},
       false},
      {"zone +14 to -12 and back",
       Local(2026, 6, 15, 23, 0, 0),
       {{0, 14 * 3600}, {0, -12 * 3600}, {0, 14 * 3600}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().DeleteAll();
    GameClock::ForgetRun();
    SetNow(c.last);
    GameLocalSave::SetTime(Key::GetCoinEveryDay, GameClock::Now());
    GameLocalSave::SaveGetCoinCountDay(c.last.dayOfYear);
    GameLocalSave::SaveGetCoinTodayCount(5);
    for (auto [ms, offset] : c.moves) {
      Jump(ms);
      clock_->SetOffset(offset);
      Mine().InitWatchDay();
    }
    EXPECT_EQ(Mine().WatchAdCurrentTime, c.reset ? 0 : 5);
  }
}

// ---- the watch-advert stages ----

class WatchAdTest : public GameClockTest {
 protected:
  void SetUp() override {
    GameClockTest::SetUp();
    auto& t = Mine().WatchAdActivityConfigs;
    const int64_t times[] = {100, 200, 300, 400};
    for (int i = 0; i < 4; ++i) {
      WatchAdActivityConfig s;
      s.Id = std::to_string(i);
      s.NeedCount = 5;
      s.RoleId = 1000002 + i;
      s.TotalTime = times[i];
      t[s.Id] = s;
    }
    GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, GameClock::Now());
  }
  std::string States() {
    std::string out;
    for (int i = 0; i < 4; ++i) out += std::to_string(WatchAdActivity::State(i)) + " ";
    return out;
  }
  int CurrentId() {
    const WatchAdActivityConfig* s = WatchAdActivity::Scan();
    return s ? std::stoi(s->Id) : -1;
  }
};

TEST_F(WatchAdTest, StagesExpireAtTheirTimeOwnedLooksArePassedAndLongAbsencesStartTheNextStageOnSight) {
  Jump(99999);
  EXPECT_EQ(CurrentId(), 0) << "one millisecond before its TotalTime the stage still runs";
  Jump(1);
  EXPECT_EQ(CurrentId(), 1) << "exactly at TotalTime it has expired";
  EXPECT_EQ(States(), "-1 0 0 0 ");
  EXPECT_NEAR(WatchAdActivity::SecondsLeft(*WatchAdActivity::Scan()), 200.0, 0.01)
      << "the next starts on sight";

  GameLocalSave::SetSkinBought("HadSkinKey1000004", 1);  // stage 2's look is already owned
  Jump(10 * kDay);  // away far longer than every stage: only the one running expires, the next starts now
  EXPECT_EQ(CurrentId(), 3);
  EXPECT_EQ(States(), "-1 -1 1 0 ");
  EXPECT_NEAR(WatchAdActivity::SecondsLeft(*WatchAdActivity::Scan()), 400.0, 0.01);

  // A clock set back revives nothing and gives the running stage no extra time.
  Jump(-kDay);
  EXPECT_EQ(CurrentId(), 3);
  EXPECT_NEAR(WatchAdActivity::SecondsLeft(*WatchAdActivity::Scan()), 400.0, 0.01);
  Jump(kDay + 400000);
  EXPECT_EQ(CurrentId(), -1) << "the last stage over: the activity has ended";
  EXPECT_EQ(States(), "-1 -1 1 -1 ");
  EXPECT_EQ(WatchAdActivity::Format(3 * 3600 + 25 * 60 + 7.9), "03:25:07");
}

TEST_F(WatchAdTest, AClaimSpendsTheNeededVideosOnceAndStartsTheNextStage) {
  Mine().GameAdWatchCount = 4;
  EXPECT_FALSE(WatchAdActivity::Claim()) << "four of five";
  Mine().GameAdWatchCount = 7;
  Jump(50000);
  ASSERT_TRUE(WatchAdActivity::Claim());
  EXPECT_EQ(Mine().GameAdWatchCount, 2) << "the two left count towards the next stage";
  EXPECT_EQ(GameLocalSave::GetInt(Key::GameWatchAdCount, -1), 2);
  EXPECT_TRUE(GameLocalSave::HasKey("HadSkinKey1000002"));
  EXPECT_TRUE(GameLocalSave::HasKey("HadRole1"));
  EXPECT_EQ(States(), "1 0 0 0 ");
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_NEAR(WatchAdActivity::SecondsLeft(*WatchAdActivity::Scan()), 200.0, 0.01);
  Mine().GameAdWatchCount = 20;
  ASSERT_TRUE(WatchAdActivity::Claim());
  EXPECT_EQ(States(), "1 1 0 0 ") << "each claim is one stage";

  Mine().WatchAdActivityConfigs.erase("2");
  EXPECT_THROW(WatchAdActivity::Scan(), std::runtime_error) << "the table must define every stage";
}

}  // namespace
