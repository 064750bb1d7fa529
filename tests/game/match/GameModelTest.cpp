// The match state: runner counts and computer-runner looks, the saved results, the star rules and the
// routing of "next level".
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "MatchFixture.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"

namespace match_test {
namespace {

// Checks GameModel's rules by setting its public state, calling one operation and reading back the
// fields or the saved keys. The model, the clock, the random generator and the key-value store are
// shared by the whole process, so the fixture puts them in a known state before a test body runs.
// Time moves only when a test sets or advances the manual clock, and the fixed seed makes the
// random draws repeatable. The routing test at the end uses MatchFixture instead, because it needs
// a game root and the recorded messages.
class GameModelTest : public ::testing::Test {
 protected:
  GameModelTest() {
    engine::Clock::SetSource(clock);
    // A memory store keeps saved results away from real save data and starts out without any keys.
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    GameModel::Ins().ResetForTests();
    GameMineModel::Ins().ResetForTests();
    engine::Random::Seed(11);
  }
  ~GameModelTest() override {
    // Both settings are process-wide, so they are cleared for whichever test runs next.
    engine::Clock::SetSource(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
  }
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
};

// Every look the draw may give: the plain look of the early levels, or a role of families 1-8 with the
// skin and colour rules of its branch.
::testing::AssertionResult IsValidLook(const RandomSkinData& d, bool familyOneAllowed) {
  const std::set<std::string> colours = {"001", "002", "003"};
  // The family is the thousands part of the role: 1002 / 1000 = 1 and 8000 / 1000 = 8.
  const int family = d.RoleId / 1000;
  if (family < 1 || family > 8) return ::testing::AssertionFailure() << "role " << d.RoleId;
  if (!familyOneAllowed && family == 1)
    return ::testing::AssertionFailure() << "family 1 in the launch window";
  if (family == 1) {
    // Role 1000 is the only one that may wear another skin, and then it carries no colour.
    if (d.RoleId == 1000 && d.SkinId != "001") {
      // Comparing as text works as a range check here because the ids are zero-padded to three
      // digits: "002" <= "004" <= "005".
      if (d.SkinId < "002" || d.SkinId > "005") return ::testing::AssertionFailure() << "skin " << d.SkinId;
      if (!d.ColorId.empty()) return ::testing::AssertionFailure() << "a skin other than 001 has no colour";
      return ::testing::AssertionSuccess();
    }
    // What is left of family 1 is roles 1000 to 1002 in skin 001 with one of the three colours. No
    // lower bound is needed, since the division has already ruled out anything below 1000.
    if (d.RoleId > 1002 || d.SkinId != "001" || !colours.count(d.ColorId))
      return ::testing::AssertionFailure() << d.RoleId << "/" << d.SkinId << "/" << d.ColorId;
    return ::testing::AssertionSuccess();
  }
  // Families 2 to 8 have a single role each, such as 3000, and only skin 001.
  if (d.RoleId % 1000 != 0 || d.SkinId != "001")
    return ::testing::AssertionFailure() << d.RoleId << "/" << d.SkinId;
  // Families 2 and 3 must have one of the three colours; families 4 to 8 must have none.
  if (family >= 4 ? !d.ColorId.empty() : !colours.count(d.ColorId))
    return ::testing::AssertionFailure() << "role " << d.RoleId << " colour \"" << d.ColorId << "\"";
  return ::testing::AssertionSuccess();
}

TEST_F(GameModelTest, RunnerCountFollowsTheLevelAndEveryRunnerGetsALook) {
  // The levels sit on both sides of the steps: 12 runners up to level 9, 18 from 10 to 19, 24 from
  // 20 on. Special round 1001 also gets 24.
  const std::map<int, int> expected = {{1, 12},  {9, 12},  {10, 18}, {19, 18},
                                       {20, 24}, {25, 24}, {65, 24}, {1001, 24}};
  GameModel& m = GameModel::Ins();
  for (const auto& [level, count] : expected) {
    m.LevelCurrent = level;
    m.AiRandomSkin[99] = {};  // a stale record from an earlier round must go
    m.SetAiCountAndRandom();
    EXPECT_EQ(m.MaxAiLoadCount, count) << "level " << level;
    // Keys are unique, so `count` entries that all lie in 0 to count - 1 mean exactly one look per
    // runner, with no gaps.
    ASSERT_EQ(m.AiRandomSkin.size(), static_cast<size_t>(count)) << "level " << level;
    for (const auto& [key, look] : m.AiRandomSkin) {
      EXPECT_TRUE(key >= 0 && key < count);
      EXPECT_TRUE(IsValidLook(look, true)) << "level " << level << " runner " << key;
    }
  }
}

TEST_F(GameModelTest, EarlyLevelsMostlyShowThePlainRunnerAndLaterOnesAMix) {
  // Share of the plain look (role 1000, skin 001, colour 001): 4/5 up to level 4, 3/4 up to 9, 1/2 up to
  // 19, and only by chance (under 1 %) from level 20 on.
  struct Case {
    int level;
    double lo, hi;
  };
  // The bands leave room for chance: 100 rounds give 1200 looks at levels 3 and 7, 1800 at level
  // 15 and 2400 at level 25.
  for (const Case c : {Case{3, 0.76, 0.85}, Case{7, 0.71, 0.80}, Case{15, 0.45, 0.55}, Case{25, 0.0, 0.01}}) {
    GameModel& m = GameModel::Ins();
    m.LevelCurrent = c.level;
    int plain = 0, total = 0;
    std::set<int> families;
    for (int round = 0; round < 100; ++round) {
      m.SetAiCountAndRandom();
      for (const auto& [key, look] : m.AiRandomSkin) {
        ++total;
        // The comparison yields 0 or 1, so this counts the looks that match in role, skin and
        // colour together.
        plain += look == RandomSkinData{1000, "001", "001"};
        families.insert(look.RoleId / 1000);
      }
    }
    const double share = static_cast<double>(plain) / total;
    EXPECT_GE(share, c.lo) << "level " << c.level;
    EXPECT_LE(share, c.hi) << "level " << c.level;
    // Even at level 3, where about 960 of 1200 looks are plain, the remaining 240 or so must cover
    // the other seven families.
    EXPECT_EQ(families.size(), 8u) << "all eight role families appear on level " << c.level;
  }
}

TEST_F(GameModelTest, LaunchWindowKeepsRoleFamilyOneOutOnIPhoneOnly) {
  struct Case {
    const char* when;
    bool iPhone;
    bool familyOne;
  };
  const Case cases[] = {{"2021-02-05T12:00", true, false},
                        {"2021-02-07T00:00", true, false},  // exactly 96 hours after: still inside
                        {"2020-12-01T08:00", true, false},  // earlier times count too
                        {"2021-02-07T00:01", true, true},
                        {"2021-02-05T12:00", false, true}};
  GameModel& m = GameModel::Ins();
  for (const Case& c : cases) {
    engine::DateTime t;
    ASSERT_TRUE(engine::DateTime::ParseIso8601(c.when, 0, t));
    // The clock is set to an absolute time, so a case may lie earlier than the one before it.
    clock->Set(t.unixMillis);
    GameMineModel::Ins().IPhonePlatform = c.iPhone;
    bool sawFamilyOne = false;
    // One level from each of three different plain-look shares. The window has to hold even at
    // level 3, where a family 1 look would otherwise be the usual result.
    for (int level : {3, 15, 30}) {
      m.LevelCurrent = level;
      for (int round = 0; round < 20; ++round) {
        m.SetAiCountAndRandom();
        for (const auto& [key, look] : m.AiRandomSkin) {
          // This rejects family 1 where it is barred. The check after the loops covers the
          // reverse, that family 1 does turn up where it is allowed, which valid looks alone would
          // not show.
          EXPECT_TRUE(IsValidLook(look, c.familyOne)) << c.when << " level " << level;
          sawFamilyOne |= look.RoleId < 2000;
        }
      }
    }
    EXPECT_EQ(sawFamilyOne, c.familyOne) << c.when << (c.iPhone ? " iPhone" : " desktop");
  }
}

TEST_F(GameModelTest, SavedResultsKeepTheBestStarsPlacingAndTime) {
  struct Round {
    int level;
    int placing;
    int64_t millis;  // from "go" to the finish
  };
  struct Case {
    const char* what;
    std::vector<Round> rounds;
    int level;
    // `clearMax` is the highest unlocked level: winning level 5 stores 6, while winning 65 stores
    // 65.
    int stars, placing, time, clearMax;  // stored afterwards (-2: key absent)
  };
  // Times are stored in whole seconds, rounded down: 61900 ms becomes 61 and 80500 ms becomes 80.
  // Stars, placing and time are each compared with what an earlier round saved, so the order of
  // the rounds within a case matters.
  const Case cases[] = {
      {"first win", {{5, 1, 61900}}, 5, 3, 1, 61, 6},
      {"a worse second round keeps the best", {{5, 1, 50000}, {5, 2, 70000}}, 5, 3, 1, 50, 6},
      {"a better second round replaces", {{5, 4, 90000}, {5, 2, 80500}}, 5, 2, 2, 80, 6},
      {"third place on a big level saves 2 stars", {{20, 3, 30000}}, 20, 2, 3, 30, 21},
      {"fourth place or worse saves 1 star", {{21, 7, 30000}}, 21, 1, 7, 30, 22},
      {"998.7 s is stored as 998", {{8, 5, 998700}}, 8, 1, 5, 998, 9},
      {"999.2 s is never a best time", {{8, 5, 999200}}, 8, 1, 5, -2, 9},
      {"the last race level caps the unlocked level", {{65, 1, 10000}}, 65, 3, 1, 10, 65},
      {"memory rounds: lasting longer is better", {{1001, 1, 40000}, {1001, 1, 30000}}, 1001, 3, 1, 40, -2},
      {"lower levels never lower the unlocked level", {{30, 1, 5000}, {4, 1, 5000}}, 30, 3, 1, 5, 31},
  };
  for (const Case& c : cases) {
    // Best results persist between rounds, so each case needs an empty store; otherwise the level
    // 5 cases would compete with one another.
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    GameModel& m = GameModel::Ins();
    for (const Round& r : c.rounds) {
      m.LevelCurrent = r.level;
      // Must come before the start time is set, because InitRoleWin zeroes both the start and the
      // finish time.
      m.InitRoleWin();
      m.EveryGameStartTime = engine::Clock::Now();
      // Dividing by 1000.0 keeps the fraction, so 999200 ms advances the clock by 999.2 s and the
      // case really tests the limit.
      clock->AdvanceSeconds(r.millis / 1000.0);
      m.CurrentSelfWinNum = r.placing;
      m.CurrentSelfWinTime = engine::Clock::Now();
      m.SaveGameLevel(r.placing);
    }
    const std::string id = std::to_string(c.level);
    // Asks for the key first, so that a value never written (-2) can be told from a stored 0.
    auto stored = [](const std::string& key) {
      return GameLocalSave::HasKey(key) ? GameLocalSave::GetGameLevel(key, 0) : -2;
    };
    EXPECT_EQ(stored("GameLevelStarKey_" + id), c.stars) << c.what;
    EXPECT_EQ(stored("GameLevelWinNumKey_" + id), c.placing) << c.what;
    EXPECT_EQ(stored("GameLevelWinTimeKey_" + id), c.time) << c.what;
    EXPECT_EQ(stored("GameLevelClearMax"), c.clearMax) << c.what;
  }
}

TEST_F(GameModelTest, DisplayedStarsAreKinderOnBigLevels) {
  struct Case {
    int placing, level, stars;
  };
  // Third place earns 2 stars on levels 20 and 60 but 1 on levels 21 and 65. A placing of 0 still
  // gives 1 star.
  for (const Case c : {Case{1, 20, 3}, Case{2, 20, 2}, Case{3, 20, 2}, Case{4, 20, 1}, Case{1, 21, 3},
                       Case{2, 21, 2}, Case{3, 21, 1}, Case{0, 21, 1}, Case{3, 60, 2}, Case{3, 65, 1}})
    EXPECT_EQ(GameRoot::GetWinNum(c.placing, c.level), c.stars)
        << "placing " << c.placing << " level " << c.level;
}

TEST_F(GameModelTest, InitRoleWinForgetsOnlyThePerRoundResults) {
  GameModel& m = GameModel::Ins();
  m.CurrentWinCount = 4;
  m.WinIds = {3, 1};
  m.WinTimes.resize(2);
  m.CurrentSelfWinNum = 5;
  m.EveryGameStartTime = engine::Clock::Now();
  m.CurrentSelfWinTime = engine::Clock::Now();
  m.LevelCurrent = 9;
  m.MaxAiLoadCount = 12;
  m.InitRoleWin();
  EXPECT_EQ(m.CurrentWinCount, 0);
  EXPECT_TRUE(m.WinIds.empty());
  EXPECT_TRUE(m.WinTimes.empty());
  EXPECT_EQ(m.CurrentSelfWinNum, 0);
  EXPECT_EQ(m.EveryGameStartTime.unixMillis, 0);
  EXPECT_EQ(m.CurrentSelfWinTime.unixMillis, 0);
  // The level and the runner count must survive, since they describe the round about to start and
  // not the result of the last one.
  EXPECT_EQ(m.LevelCurrent, 9);
  EXPECT_EQ(m.MaxAiLoadCount, 12);
}

class NextLevelTest : public MatchFixture {};

TEST_F(NextLevelTest, BeginLevelLoadsTheNextRaceLevelASpecialRoundOrGoesBackToTheMenu) {
  gameRoot->Load = false;  // stop each load after its clearing steps: only the routing matters here
  struct Case {
    int level;
    const char* message;
    std::vector<int> args;
  };
  // 65 is the last level that loads a race map, and 66 leads back to the menu. Special rounds are
  // told apart by the integer argument 2, which race levels do not carry.
  const Case cases[] = {{12, "OnLoadNewMap", {}},    {65, "OnLoadNewMap", {}},    {66, "OnBackToMainUi", {}},
                        {1001, "OnLoadNewMap", {2}}, {2000, "OnLoadNewMap", {2}}, {3002, "OnLoadNewMap", {2}},
                        {1003, "OnLoadNewMap", {2}}};  // every id above 999 is a special round
  for (const Case& c : cases) {
    GameModel::Ins().LevelCurrent = c.level;
    // Clearing per case makes index 1 the second message of this case, not one left from an
    // earlier case.
    posted.clear();
    MsgManager::Ins().ExecuteMsg(MSG::OnBeginLevel);
    // Stops the test before posted[1] is read if fewer than two messages came.
    ASSERT_GE(posted.size(), 2u) << c.level;
    EXPECT_EQ(posted[1].name, c.message) << "level " << c.level;
    EXPECT_EQ(posted[1].ints, c.args) << "level " << c.level;
  }
}

}  // namespace
}  // namespace match_test
