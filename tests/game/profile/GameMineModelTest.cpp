// The profile model: currencies that never go negative, strength and its recovery across closed and
// running time and clock changes, experience and levels, the free-coin day, start slots, role properties,
// try-out offers, the launch window and start-up from the save and the shipped tables.
#include <gtest/gtest.h>

#include <set>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameTimeStamp.h"
#include "game/profile/RolePropEnum.h"
#include "game/profile/SaveKeyRanges.h"
#include "support/ExpectErrorLog.h"

namespace {

using Key = GameLocalSave::Key;
using MineTest = ProfileFixture;

// ---- currencies ----

TEST_F(MineTest, CurrencyChangesAreWrittenThroughAndAnnounced) {
  // Each successful add or spend posts one message. One of each per currency gives the two
  // messages expected below.
  Mine().AddCoin(150);
  Mine().AddGem(7);
  EXPECT_EQ(GameLocalSave::GetCoin(), 150);
  EXPECT_EQ(GameLocalSave::GetGem(), 7);
  EXPECT_TRUE(Mine().UseCoin(150));
  EXPECT_TRUE(Mine().UseGem(2));
  // The field and the store are both checked, because every change has to reach the save at once
  // and not wait for a later write.
  EXPECT_EQ(Mine().Coin, 0);
  EXPECT_EQ(GameLocalSave::GetCoin(), 0);
  EXPECT_EQ(GameLocalSave::GetGem(), 5);
  EXPECT_EQ(Posted(MSG::OnUpdateCoin), 2);
  EXPECT_EQ(Posted(MSG::OnUpdateGem), 2);
}

TEST_F(MineTest, APurchaseThatCannotBePaidChangesNothing) {
  Mine().AddCoin(99);
  Mine().AddGem(4);
  // The two rewards above posted messages of their own. They are dropped so that the zero expected
  // below covers the refused calls alone.
  ClearPosted();
  struct Case {
    const char* what;
    // A pointer to member lets one loop drive both spending methods.
    bool (GameMineModel::*spend)(int);
    int amount;
  };
  const Case cases[] = {
      {"coins short by one", &GameMineModel::UseCoin, 100},
      {"gems short by one", &GameMineModel::UseGem, 5},
      {"negative coin spend", &GameMineModel::UseCoin, -10},
      {"negative gem spend", &GameMineModel::UseGem, -10},
  };
  // A negative amount has to be refused explicitly: it would pass a plain "enough money"
  // comparison, and subtracting it would add currency.
  for (const Case& c : cases) EXPECT_FALSE((Mine().*c.spend)(c.amount)) << c.what;
  {
    testsupport::ExpectErrorLog coin("AddCoin(-50) refused"), gem("AddGem(-50) refused");
    Mine().AddCoin(-50);  // a negative reward is refused too
    Mine().AddGem(-50);
  }
  EXPECT_EQ(Mine().Coin, 99);
  EXPECT_EQ(Mine().Gem, 4);
  EXPECT_EQ(GameLocalSave::GetCoin(), 99);
  EXPECT_EQ(GameLocalSave::GetGem(), 4);
  EXPECT_EQ(Posted(MSG::OnUpdateCoin) + Posted(MSG::OnUpdateGem), 0);
  EXPECT_TRUE(Mine().UseCoin(99));  // exactly what is held can be spent
  EXPECT_EQ(Mine().Coin, 0);
}

// The two rewards add up to 4,000,000,000, beyond the 2,147,483,647 that a 32-bit int can hold.
// The sum has to be limited before it is stored as an int, or the balance could turn negative.
TEST_F(MineTest, HugeRewardsSaturateInsteadOfWrapping) {
  Mine().AddCoin(2'000'000'000);
  Mine().AddCoin(2'000'000'000);
  EXPECT_EQ(Mine().Coin, SaveKeyRanges::CurrencyCap);
  EXPECT_EQ(GameLocalSave::GetCoin(), SaveKeyRanges::CurrencyCap);
}

// ---- strength ----

TEST_F(MineTest, ARoundStartSpendsTenAndStartsTheRecoveryClockOnce) {
  // Full strength and an empty store: the first spend drops below the ceiling and, as no recovery
  // time is stored, stamps the current time.
  Mine().Strength = 100;
  Mine().UseHp();
  EXPECT_EQ(Mine().Strength, 90);
  EXPECT_EQ(GameLocalSave::GetStrength(), 90);
  EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), GameTimeStamp::Encode(Now()));
  const std::string started = GameLocalSave::GetStrengthRecoverTime();
  // Half an interval passes. Stamping again at the second round would throw those 30 seconds away.
  Advance(30);
  Mine().UseHp();  // the running interval is kept
  EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), started);
  // Less than the cost of ten: the round still starts and takes what is left. The message is
  // posted for this call too, hence three in all.
  Mine().Strength = 5;
  Mine().UseHp();
  EXPECT_EQ(Mine().Strength, 0);  // never below zero
  EXPECT_EQ(Posted(MSG::OnUpdateStrength), 3);
}

TEST_F(MineTest, RecoveryGainsOnePointPerIntervalAndCarriesThePartialInterval) {
  struct Case {
    const char* what;
    int strength;
    double storedSecondsAgo;  // negative: in the future (clock set back)
    int expected;
    bool cleared;
    double newSecondsAgo;  // when not cleared
  };
  // One point takes 60 seconds. 200 s are three points with 20 s left over, so 90 becomes 93 and
  // the stored time moves to 20 s ago; from 97 the same gap reaches 100 and the time is cleared.
  // 605 s give ten points and leave 5 s. A time in the future gives nothing and is replaced by the
  // current time.
  const Case cases[] = {
      {"three points reach the ceiling", 97, 200, 100, true, 0},
      {"three points, 20 s carried over", 90, 200, 93, false, 20},
      {"less than one interval", 90, 59, 90, false, 59},
      {"closed for minutes", 50, 10 * 60 + 5, 60, false, 5},
      {"closed for hours", 0, 3 * 3600 + 30, 100, true, 0},
      {"closed for days", 20, 5 * 86400, 100, true, 0},
      {"clock set back", 80, -3600, 80, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so messages from the previous row would otherwise add to the
    // count.
    ClearPosted();
    Mine().Strength = c.strength;
    // The stamp is placed relative to the current test time; subtracting a negative age puts it in
    // the future.
    GameLocalSave::SetTime(Key::StrengthRecoverTime,
                           engine::DateTime::FromUnixMillis(
                               Now().unixMillis - static_cast<int64_t>(c.storedSecondsAgo * 1000), kOffset));
    Mine().TryAddHp();
    EXPECT_EQ(Mine().Strength, c.expected);
    EXPECT_EQ(GameLocalSave::GetStrength(), c.expected);
    // One message per call, even in the rows that gain no point.
    EXPECT_EQ(Posted(MSG::OnUpdateStrength), 1);
    if (c.cleared) {
      EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), "");
    } else {
      const auto t = GameLocalSave::GetTime(Key::StrengthRecoverTime);
      ASSERT_TRUE(t);
      EXPECT_NEAR(static_cast<double>(Now().unixMillis - t->unixMillis) / 1000.0, c.newSecondsAgo, 0.01);
    }
  }
}

// The calls come every 25 s, less than one interval. If a call without a gain restarted the clock,
// no point would ever be earned, so the remainder must survive from call to call.
TEST_F(MineTest, RecoveryWhileRunningAddsUpToTheSameAsOneLongGap) {
  Mine().Strength = 100;
  Mine().UseHp();
  Mine().UseHp();                          // 80, clock started
  for (int tick = 0; tick < 30; ++tick) {  // a window calling TryAddHp every 25 s for 12.5 minutes
    Advance(25);
    Mine().TryAddHp();
  }
  EXPECT_EQ(Mine().Strength, 92);  // 750 s = 12 full minutes
  const auto t = GameLocalSave::GetTime(Key::StrengthRecoverTime);
  ASSERT_TRUE(t);
  // 750 s less twelve intervals of 60 s leaves 30 s, the age the stored time must have after the
  // last call.
  EXPECT_NEAR(static_cast<double>(Now().unixMillis - t->unixMillis) / 1000.0, 30.0, 0.01);
}

TEST_F(MineTest, RecoveryIsIdleAtTheCeilingOrWithoutARecoveryTime) {
  // The field is set directly, which stores no recovery time. The refill then goes past the
  // ceiling, where there is nothing to recover.
  Mine().Strength = 95;
  Mine().AddHpByGem(100);
  EXPECT_EQ(Mine().Strength, 195);  // a gem refill is not capped
  EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), "");
  ClearPosted();
  Advance(3600);
  Mine().TryAddHp();
  EXPECT_EQ(Mine().Strength, 195);
  Mine().Strength = 50;  // below the ceiling but no recovery time stored
  Mine().TryAddHp();
  EXPECT_EQ(Mine().Strength, 50);
  // Idle calls return without a message, unlike calls that find a recovery time below the ceiling.
  EXPECT_EQ(Posted(MSG::OnUpdateStrength), 0);
}

// An unreadable time is not treated like an absent one, which leaves recovery idle. The current
// time replaces it, so the player loses the elapsed time but recovers from here on: 120 s later
// two points are added.
TEST_F(MineTest, ADamagedRecoveryTimeRestartsTheInterval) {
  Mine().Strength = 50;
  Store().SetString(Key::StrengthRecoverTime, "yesterday");
  Mine().TryAddHp();
  EXPECT_EQ(Mine().Strength, 50);
  EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), GameTimeStamp::Encode(Now()));
  Advance(120);
  Mine().TryAddHp();
  EXPECT_EQ(Mine().Strength, 52);
}

TEST_F(MineTest, AnAdvertRefillIsCappedAndOnlyBelowTheCeiling) {
  Mine().Strength = 100;
  Mine().AddHpByAd(10);
  EXPECT_EQ(Mine().Strength, 100);
  EXPECT_EQ(Posted(MSG::OnUpdateStrength), 0);
  Mine().Strength = 95;
  // A stored time is needed here, as otherwise the check that the refill clears it would pass
  // without proving anything.
  GameLocalSave::SetTime(Key::StrengthRecoverTime, Now());
  // 95 plus 10 is cut to 100. Reaching the ceiling ends recovery, so the stored time goes; left in
  // place, it would credit old time after the next spend.
  Mine().AddHpByAd(10);
  EXPECT_EQ(Mine().Strength, 100);
  EXPECT_EQ(GameLocalSave::GetStrength(), 100);
  EXPECT_EQ(GameLocalSave::GetStrengthRecoverTime(), "");
  EXPECT_EQ(Posted(MSG::OnUpdateStrength), 1);
}

// ---- experience ----

TEST_F(MineTest, ALevelUpPaysItsBonusAndKeepsTheSurplus) {
  Mine().CurrentLv = 1;
  Mine().LevelNeedExp = 100;
  // 250 against a need of 100 leaves 150. The need for a level is 200 times the level less 100, so
  // level 2 asks for 300.
  EXPECT_TRUE(Mine().TryAddExp(250));
  EXPECT_EQ(Mine().CurrentLv, 2);
  EXPECT_EQ(Mine().CurrentExp, 150);
  EXPECT_EQ(Mine().LevelNeedExp, 300);
  // The bonus follows the level just reached: its base at level 2 is 6, paid as 6 gems and ten
  // times that in coins.
  EXPECT_EQ(Mine().Coin, 60);
  EXPECT_EQ(Mine().Gem, 6);
  EXPECT_EQ(GameLocalSave::GetRoleLevelAndExp(Key::RoleLevel), 2);
  EXPECT_EQ(GameLocalSave::GetRoleLevelAndExp(Key::RoleExp), 150);
  EXPECT_EQ(Posted(MSG::OnUpdateExp), 1);

  EXPECT_FALSE(Mine().TryAddExp(100));  // 250 of 300
  EXPECT_EQ(Mine().CurrentExp, 250);
  // 250 plus 10,000 less 300 leaves 9,950, more than the next level needs, yet only one level is
  // gained. The return value reports a single level-up.
  EXPECT_TRUE(Mine().TryAddExp(10'000));  // one level per call, the rest stays
  EXPECT_EQ(Mine().CurrentLv, 3);
  EXPECT_EQ(Mine().CurrentExp, 10'250 - 300);
}

// Level 19 needs 3,700 and 3,600 plus 200 makes 3,800. The surplus of 100 is dropped, because no
// further level could use it, and the bonus base at level 20 is 0.
TEST_F(MineTest, TheTopLevelPaysNothingAndThenStops) {
  Mine().CurrentLv = 19;
  Mine().LevelNeedExp = 200 * 19 - 100;
  Mine().CurrentExp = 3600;
  EXPECT_TRUE(Mine().TryAddExp(200));
  EXPECT_EQ(Mine().CurrentLv, 20);
  EXPECT_EQ(Mine().CurrentExp, 0);
  EXPECT_EQ(Mine().Coin, 0);
  EXPECT_EQ(Mine().Gem, 0);
  ClearPosted();
  // At the top the call leaves early: nothing is added and no message is posted.
  EXPECT_FALSE(Mine().TryAddExp(500));
  EXPECT_EQ(Mine().CurrentExp, 0);
  EXPECT_EQ(Posted(MSG::OnUpdateExp), 0);
  EXPECT_EQ(GameLocalSave::GetRoleLevelAndExp(Key::RoleLevel), 20);
}

// The base is six times the level less one for the levels checked between 2 and 19, so level 10
// gives 54. It is 0 at level 20, which is why the last level-up pays nothing.
TEST_F(MineTest, LevelBonusBase) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 6}, {10, 54}, {19, 108}, {20, 0}};
  for (const auto& [level, bonus] : cases) {
    Mine().CurrentLv = level;
    EXPECT_EQ(Mine().GetInt(), bonus) << level;
  }
}

// ---- free-coin day ----

TEST_F(MineTest, TheFreeCoinCountResetsOnEveryNewCalendarDay) {
  struct Case {
    const char* what;
    engine::DateTime last;  // the last reward
    bool stampStored;       // false: only the day of the year is stored
    engine::DateTime now;
    bool reset;
  };
  // With a full stamp the calendar dates are compared, so a lower day number in a later year still
  // resets. With only the day of the year, the number must be higher: 2 after 365 keeps the count.
  // A clock set back keeps it in either form.
  const Case cases[] = {
      {"same day", Local(2026, 6, 15, 8, 0, 0), true, Local(2026, 6, 15, 23, 59, 59), false},
      {"next day", Local(2026, 6, 15, 23, 59, 0), true, Local(2026, 6, 16, 0, 0, 1), true},
      {"31 December, then 2 January", Local(2025, 12, 31, 20, 0, 0), true, Local(2026, 1, 2, 9, 0, 0), true},
      {"a year later, lower day", Local(2025, 3, 1, 9, 0, 0), true, Local(2026, 2, 1, 9, 0, 0), true},
      {"clock set back a day", Local(2026, 6, 15, 9, 0, 0), true, Local(2026, 6, 14, 9, 0, 0), false},
      {"day only, later day", Local(2026, 6, 15, 9, 0, 0), false, Local(2026, 6, 16, 9, 0, 0), true},
      {"day only, 365 then 2", Local(2025, 12, 31, 9, 0, 0), false, Local(2026, 1, 2, 9, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stamp left by an earlier row would turn the rows that store only the day into stamped
    // ones.
    Store().DeleteAll();
    GameLocalSave::SaveGetCoinCountDay(c.last.dayOfYear);
    GameLocalSave::SaveGetCoinTodayCount(4);
    if (c.stampStored) GameLocalSave::SetTime(Key::GetCoinEveryDay, c.last);
    SetNow(c.now);
    // Besides deciding on the reset, this loads the saved count into the model, so the field and
    // the store must agree afterwards.
    Mine().InitWatchDay();
    EXPECT_EQ(Mine().WatchAdCurrentTime, c.reset ? 0 : 4);
    EXPECT_EQ(GameLocalSave::GetCoinTodayCount(), c.reset ? 0 : 4);
  }
}

// ---- start slot ----

TEST_F(MineTest, StartSlotsFollowTheFieldSize) {
  struct Case {
    int level;
    int slots;
  };
  // The levels are picked to hit the three field sizes of 12, 18 and 24 slots, with 2001 showing
  // that a very high level stays at the largest.
  const Case cases[] = {{1, 12}, {9, 12}, {15, 18}, {20, 24}, {65, 24}, {2001, 24}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // With at most 24 slots, 2,000 draws make it practically certain that each one turns up.
    for (int i = 0; i < 2000; ++i) {
      Mine().RandomPosIndex(c.level);
      seen.insert(Mine().RolePosIndex);
    }
    // The set is ordered, so its ends are the smallest and largest slot drawn. Together with the
    // size this shows that the range is 0 to slots - 1 without gaps.
    EXPECT_EQ(*seen.begin(), 0) << c.level;
    EXPECT_EQ(*seen.rbegin(), c.slots - 1) << c.level;
    EXPECT_EQ(static_cast<int>(seen.size()), c.slots) << c.level;
  }
  // Level 0 draws nothing and uses a fixed slot. Repeating the call would expose a random choice
  // that merely happened to hit 2.
  for (int i = 0; i < 20; ++i) {
    Mine().RandomPosIndex(0);
    EXPECT_EQ(Mine().RolePosIndex, 2);
  }
}

// ---- role properties ----

TEST_F(MineTest, PropertiesComeFromTheWornFamilyAndGainsFromItsColumn) {
  RolePropConfig one;
  one.Id = "1";
  one.Speed = 8, one.Jump = 5, one.Mass = 1, one.ControlTime = 4;
  // The copy keeps the other columns equal, so only the two overridden values can tell the
  // families apart.
  RolePropConfig three = one;
  three.Id = "3";
  three.Speed = 9, three.ControlTime = 3;
  Mine().RoleDefaultProp = {{"1", one}, {"3", three}};

  // The family is the role id divided by 1000 without the remainder: 1002 belongs to family 1,
  // 3001 to family 3.
  Mine().CurrentRoleId = 1002;
  EXPECT_EQ(Mine().GetDefaultProp(static_cast<int>(RolePropEnum::Speed)), 8);
  EXPECT_EQ(Mine().GetDefaultProp(static_cast<int>(RolePropEnum::Agile)), 4);  // Agile reads ControlTime
  EXPECT_EQ(Mine().GetDefaultProp(static_cast<int>(RolePropEnum::Mass)), 1);
  EXPECT_EQ(Mine().GetDefaultProp(static_cast<int>(RolePropEnum::Jump)), 5);
  // This property has no column in the table and reads as 0.
  EXPECT_EQ(Mine().GetDefaultProp(static_cast<int>(RolePropEnum::ControlGroundTime)), 0);
  // AiRole takes the role id as an argument, so a computer runner's value does not depend on the
  // role the player wears.
  EXPECT_EQ(Mine().AiRole(3001, static_cast<int>(RolePropEnum::Speed)), 9);
  EXPECT_EQ(Mine().GetCurrentRoleConfig().Id, "1");
  Mine().CurrentRoleId = 5000;  // a family the table lacks: zeros and an error in the log
  {
    testsupport::ExpectErrorLog unknown("role family 5 (role id 5000) is not in the table");
    EXPECT_EQ(Mine().GetDefaultProp(0), 0);
  }

  struct Case {
    int roleId;
    float speed, agile, mass, jump, other;
  };
  // 2000 and 2999 give the same gains because only the family counts. Family 8 gets the same gains
  // as family 1, and a property number outside 0 to 3 gets the last column.
  const Case cases[] = {
      {2000, 0.0875f, 0.1f, 0.05f, 0.03f, 0.5f},   {2999, 0.0875f, 0.1f, 0.05f, 0.03f, 0.5f},
      {3000, 0.075f, 0.1f, 0.0625f, 0.055f, 0.5f}, {1000, 0.0625f, 0.1f, 0.0625f, 0.03f, 0.5f},
      {8000, 0.0625f, 0.1f, 0.0625f, 0.03f, 0.5f},
  };
  for (const Case& c : cases) {
    Mine().CurrentRoleId = c.roleId;
    // The floats are compared exactly, which suits fixed gains. A result computed in another way
    // could differ in the last bit and fail.
    EXPECT_EQ(Mine().GetUpScale(0), c.speed) << c.roleId;
    EXPECT_EQ(Mine().GetUpScale(1), c.agile) << c.roleId;
    EXPECT_EQ(Mine().GetUpScale(2), c.mass) << c.roleId;
    EXPECT_EQ(Mine().GetUpScale(3), c.jump) << c.roleId;
    EXPECT_EQ(Mine().GetUpScale(4), c.other) << c.roleId;
    EXPECT_EQ(Mine().GetUpScale(17), c.other) << c.roleId;
  }
}

TEST_F(MineTest, ATryOutOfferIsDrawnAmongLooksNotYetOwned) {
  for (int k = 0; k < 3; ++k) {
    TryUseRewardConfig offer;
    offer.Id = std::to_string(k);
    // These ids exceed the 32-bit limit of 2,147,483,647, so storing one in an int would break the
    // match with the ownership key built from it.
    offer.Reward = 3000001001LL + k;  // family 3 and above need more than 32 bits
    Mine().TryUseRewardConfigs[offer.Id] = offer;
  }
  // Owning the first look leaves indexes 1 and 2 to be drawn. Ownership is a key made of the
  // prefix and the full reward number.
  GameLocalSave::SetSkinBought("HadSkinKey3000001001", 1);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    // A value that no draw can produce shows that the call really writes the index.
    int index = 99;
    ASSERT_TRUE(Mine().SetTryUseActivity(index));
    drawn.insert(index);
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 2}));
  GameLocalSave::SetSkinBought("HadSkinKey3000001002", 1);
  GameLocalSave::SetSkinBought("HadSkinKey3000001003", 1);
  int index = 99;
  EXPECT_FALSE(Mine().SetTryUseActivity(index));
  // With every look owned the index is set to -1 as well, so the caller must check the result
  // before using it.
  EXPECT_EQ(index, -1);
}

// ---- launch window ----

TEST(LaunchWindowTest, OnlyOnTheIPhoneUntil96HoursAfterLaunch) {
  struct Case {
    engine::DateTime now;
    bool iPhone;
    bool inside;
  };
  using engine::DateTime;
  const Case cases[] = {
      {DateTime::FromLocal(2021, 2, 7, 0, 0, 0, 8 * 3600), true, true},    // exactly 96 hours
      {DateTime::FromLocal(2021, 2, 7, 0, 0, 1, 8 * 3600), true, false},   // one second later
      {DateTime::FromLocal(2021, 2, 6, 23, 0, 0, -5 * 3600), true, true},  // local wall time counts
      {DateTime::FromLocal(2020, 5, 1, 0, 0, 0, 0), true, true},           // earlier times count too
      {DateTime::FromLocal(2026, 6, 15, 0, 0, 0, 0), true, false},
      {DateTime::FromLocal(2021, 2, 4, 0, 0, 0, 0), false, false},  // other platforms never
  };
  // The wall-clock reading is compared without its offset. The row at minus five hours is in
  // absolute time about twelve hours later than the row one second past the limit, and still
  // counts as inside.
  for (const Case& c : cases)
    EXPECT_EQ(GameMineModel::InLaunchWindow(c.now, c.iPhone), c.inside) << c.now.ToIso8601();
}

// ---- start-up with the shipped tables ----

TEST_F(MineTest, StartUpOnAnEmptySaveGivesTheStartingProfile) {
  // Runs the whole start-up against an empty store: defaults are read, first-start stamps and
  // starter ownership are written, and the tables are loaded.
  Mine().InitData();
  EXPECT_TRUE(Mine().Initialised());
  EXPECT_EQ(Mine().Coin, 0);
  EXPECT_EQ(Mine().Gem, 0);
  EXPECT_EQ(Mine().Strength, 100);
  EXPECT_EQ(Mine().CurrentLv, 1);
  EXPECT_EQ(Mine().CurrentExp, 0);
  EXPECT_EQ(Mine().LevelNeedExp, 100);
  EXPECT_EQ(Mine().CurrentRoleId, 1000);
  EXPECT_EQ(Mine().CurrentSkinId, "001");
  EXPECT_EQ(Mine().CurrentColorId, "001");
  // The key joins role 1000, skin "001" and colour "001" after the prefix. The starting look is
  // recorded as owned like any other.
  EXPECT_TRUE(Store().HasKey("HadSkinKey1000001001"));
  EXPECT_EQ(Store().GetInt("HadRole1"), 1);
  EXPECT_EQ(GameLocalSave::GetString(Key::GameFirstLoginTime, ""), GameTimeStamp::Encode(Now()));
  EXPECT_EQ(GameLocalSave::GetString(Key::GameWatchAdActivityStartTime, ""), GameTimeStamp::Encode(Now()));
  // Wearing the default role is not a change, so nothing is announced.
  EXPECT_EQ(Posted(MSG::OnChangeRole), 0);

  // Every table is loaded, and every level with computer runners has its record.
  EXPECT_FALSE(Mine().RoleDefaultProp.empty());
  EXPECT_FALSE(Mine().LevelRewardConfigs.empty());
  EXPECT_FALSE(Mine().LevelLockConfigs.empty());
  EXPECT_FALSE(Mine().LevelStarBoxRewardConfigs.empty());
  EXPECT_FALSE(Mine().WatchAdActivityConfigs.empty());
  EXPECT_FALSE(Mine().TryUseRewardConfigs.empty());
  EXPECT_FALSE(Mine().RolePropUpUseConfigs.empty());
  EXPECT_EQ(Mine().SevenDayActivityConfig.Days.size(), 7u);
  EXPECT_EQ(Mine().GetCurrentRoleConfig().Id, "1");

  // A second start keeps the first start's stamps.
  const std::string first = GameLocalSave::GetString(Key::GameFirstLoginTime, "");
  // A day passes before the second start, so a stamp written again would differ from the first
  // one.
  Advance(86400);
  Mine().InitData();
  EXPECT_EQ(GameLocalSave::GetString(Key::GameFirstLoginTime, ""), first);
}

TEST_F(MineTest, StartUpAppliesTheRecoveryEarnedWhileClosed) {
  GameLocalSave::SaveStrength(30);
  GameLocalSave::SaveCoin(500);
  // The store keeps the role id as text while the model holds it as a number, so start-up has to
  // convert it.
  GameLocalSave::SetRoleId(Key::CurrentRoleId, "3001");
  GameLocalSave::SetRoleLevelAndExp(Key::RoleLevel, 4);
  GameLocalSave::SetRoleLevelAndExp(Key::RoleExp, 120);
  // The stamp is written before the clock moves on, which makes the gap look like time spent with
  // the game closed.
  GameLocalSave::SetTime(Key::StrengthRecoverTime, Now());
  Advance(45 * 60 + 10);  // closed for 45 minutes
  Mine().InitData();
  // 45 minutes and 10 seconds give 45 points on top of the saved 30.
  EXPECT_EQ(Mine().Strength, 75);
  EXPECT_EQ(Mine().Coin, 500);
  EXPECT_EQ(Mine().CurrentRoleId, 3001);
  EXPECT_EQ(Mine().CurrentLv, 4);
  // The need is not saved but derived from the level: 200 times 4 less 100.
  EXPECT_EQ(Mine().LevelNeedExp, 700);
  EXPECT_EQ(Mine().CurrentExp, 120);
}

TEST_F(MineTest, StartUpInTheLaunchWindowOnTheIPhoneWearsFamilyTwo) {
  SetNow(Local(2021, 2, 4, 10, 0, 0));
  // Both the time and the platform flag must be in place before InitData, which decides on the
  // starter role.
  Mine().IPhonePlatform = true;
  Mine().InitData();
  EXPECT_TRUE(Store().HasKey("HadSkinKey2000001001"));
  EXPECT_TRUE(Store().HasKey("HadRole2"));
  // The launch starter replaces the usual one; the player does not receive both.
  EXPECT_FALSE(Store().HasKey("HadRole1"));
  EXPECT_EQ(Mine().CurrentRoleId, 2000);
  // Family 2 differs from the default role, so this start announces the change, unlike an ordinary
  // first start.
  EXPECT_EQ(Posted(MSG::OnChangeRole), 1);
  // A role chosen before is kept; a damaged one reads as the default role.
  GameLocalSave::SetRoleId(Key::CurrentRoleId, "20x0");
  // The leading digits of "20x0" must not be taken as a role. The clock is still inside the
  // window, yet role 2000 is not put on again, since a stored role counts as chosen even when it
  // cannot be read.
  Mine().InitData();
  EXPECT_EQ(Mine().CurrentRoleId, 1000);
  GameLocalSave::SetRoleId(Key::CurrentRoleId, "3000");
  Mine().InitData();
  EXPECT_EQ(Mine().CurrentRoleId, 3000);
}

}  // namespace
