// The saved key layout: defaults of a fresh store, the exact key texts, presence-only keys, and stored
// values that are damaged.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameTimeStamp.h"

namespace {

using Key = GameLocalSave::Key;
using SaveTest = ProfileFixture;

// Nothing is written before the reads, so each value is the default that its accessor supplies.
// Changing one of them changes what a new player starts with.
TEST_F(SaveTest, AFreshStoreReadsAsTheStartingProfile) {
  struct Case {
    const char* what;
    // Each read is wrapped in a function that returns text, so numbers and strings fit one table
    // and the store is read only when the loop reaches the row.
    std::function<std::string()> read;
    std::string expected;
  };
  const auto s = [](int v) { return std::to_string(v); };
  const Case cases[] = {
      {"coins", [&] { return s(GameLocalSave::GetCoin()); }, "0"},
      {"gems", [&] { return s(GameLocalSave::GetGem()); }, "0"},
      {"strength", [&] { return s(GameLocalSave::GetStrength()); }, "100"},
      {"recovery time", [] { return GameLocalSave::GetStrengthRecoverTime(); }, ""},
      {"level", [&] { return s(GameLocalSave::GetRoleLevelAndExp(Key::RoleLevel)); }, "1"},
      {"experience", [&] { return s(GameLocalSave::GetRoleLevelAndExp(Key::RoleExp)); }, "0"},
      {"role", [] { return GameLocalSave::GetRoleId(Key::CurrentRoleId); }, "1000"},
      {"skin", [] { return GameLocalSave::GetSkin(Key::CurrentSkin); }, "001"},
      {"colour", [] { return GameLocalSave::GetRoleColor(Key::CurrentRoleColor); }, "001"},
      {"language", [&] { return s(GameLocalSave::GetLanguage(Key::GameLanguage)); }, "0"},
      {"music", [&] { return s(GameLocalSave::GetMusicAudio(Key::MusicSet)); }, "1"},
      {"sound", [&] { return s(GameLocalSave::GetMusicAudio(Key::AudioSet)); }, "1"},
      {"play mode", [&] { return s(GameLocalSave::GetPlayMode()); }, "100"},
      {"tutorial started", [&] { return s(GameLocalSave::GetNewRoleFinish()); }, "-1"},
      {"free-coin day", [&] { return s(GameLocalSave::GetCoinCountDay()); }, "-1"},
      {"free-coin count", [&] { return s(GameLocalSave::GetCoinTodayCount()); }, "0"},
      {"free-coin time", [] { return GameLocalSave::GetGetCoinTime(); }, ""},
      {"player name", [] { return GameLocalSave::GetRegisterAndLogin(Key::RoleName); }, ""},
      {"highest level", [&] { return s(GameLocalSave::GetGameLevel(Key::GameLevelClearMax, 1)); }, "1"},
      {"foster level", [&] { return s(GameLocalSave::GetRoleProp(Key::RoleProp, "Speed", "1")); }, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
  // The strength default follows the profile's ceiling rather than a literal.
  Mine().StrengthMax = 120;
  // No strength has been saved, so the getter has to ask the profile for its current ceiling at
  // the time of the call.
  EXPECT_EQ(GameLocalSave::GetStrength(), 120);
}

// Values go in through the accessors and are read back under literal key texts. Going through the
// accessors both ways would hide a renamed key, and a renamed key would make existing saves read
// as empty.
TEST_F(SaveTest, AccessorsWriteTheDocumentedKeysAndKinds) {
  GameLocalSave::SaveCoin(12);
  GameLocalSave::SaveGem(3);
  GameLocalSave::SaveStrength(40);
  GameLocalSave::SaveStrengthRecoverTime("-8585892964854775808");
  GameLocalSave::SaveGetCoinTime("-8585892964854775807");
  GameLocalSave::SaveGetCoinCountDay(365);
  GameLocalSave::SaveGetCoinTodayCount(4);
  GameLocalSave::SetNewRoleFinish();
  GameLocalSave::SetPlayMode(200);
  // The prefix, the property and the family are joined with underscores, giving
  // "RolePropKey_Jump_3".
  GameLocalSave::SetRoleProp(Key::RoleProp, "Jump", "3", 7);
  // The caller builds this key itself. The constant already ends in an underscore, so appending
  // "12" gives "GameLevelStarKey_12".
  GameLocalSave::SetGameLevel(std::string(Key::GameLevelStar) + "12", 3);

  EXPECT_EQ(Store().GetInt("CoinKey"), 12);
  EXPECT_EQ(Store().GetInt("GemKey"), 3);
  EXPECT_EQ(Store().GetInt("StrengthKey"), 40);
  // Times are kept as strings and must come back digit for digit, including the minus sign.
  EXPECT_EQ(Store().GetString("StrengthRecoverTimeKey"), "-8585892964854775808");
  EXPECT_EQ(Store().GetString("GetCoinEveryDayKey"), "-8585892964854775807");
  EXPECT_EQ(Store().GetInt("GetCoinCountDayKey"), 365);
  EXPECT_EQ(Store().GetInt("GetCoinTodayCountKey"), 4);
  // SetNewRoleFinish takes no value and stores 1, which differs from the -1 that a fresh store
  // reads.
  EXPECT_EQ(Store().GetInt("GetNewRolePlayKey"), 1);
  EXPECT_EQ(Store().GetInt("GamePlayModeKey"), 200);
  EXPECT_EQ(Store().GetInt("RolePropKey_Jump_3"), 7);
  EXPECT_EQ(Store().GetInt("GameLevelStarKey_12"), 3);
  // The second argument is returned when the key is absent. A value that is never stored, such as
  // -1, separates a level without a record from one with a low result.
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelStarKey_13", -1), -1);  // readers tell "never" apart
}

// For these keys the existence of the entry carries the meaning, so code that tests the value
// instead would misread a marker stored as 0.
TEST_F(SaveTest, OwnershipAndOnceOnlyMarkersAreTestedByPresence) {
  GameLocalSave::SetRoleBought(2);
  EXPECT_TRUE(Store().HasKey("HadRole2"));
  // The role number is part of the key and is stored as the value too.
  EXPECT_EQ(Store().GetInt("HadRole2"), 2);
  EXPECT_FALSE(GameLocalSave::HasKey("HadRole1"));

  EXPECT_FALSE(GameLocalSave::HasMsgKey("Share P"));
  GameLocalSave::SetMsgKey("Share P");
  EXPECT_TRUE(Store().HasKey("Event_Share P"));
  // The fallback of 99 proves that the 0 was really stored; with a fallback of 0 an absent key
  // would pass as well.
  EXPECT_EQ(Store().GetInt("Event_Share P", 99), 0);
  EXPECT_TRUE(GameLocalSave::HasMsgKey("Share P"));  // present although its value is 0
}

// Both the property and the family are part of the key. Leaving either out would make two of these
// three writes overwrite each other.
TEST_F(SaveTest, FosterLevelsOfDifferentFamiliesAreIndependent) {
  GameLocalSave::SetRoleProp(Key::RoleProp, "Speed", "1", 5);
  GameLocalSave::SetRoleProp(Key::RoleProp, "Speed", "2", 9);
  GameLocalSave::SetRoleProp(Key::RoleProp, "Agile", "1", 2);
  EXPECT_EQ(GameLocalSave::GetRoleProp(Key::RoleProp, "Speed", "1"), 5);
  EXPECT_EQ(GameLocalSave::GetRoleProp(Key::RoleProp, "Speed", "2"), 9);
  EXPECT_EQ(GameLocalSave::GetRoleProp(Key::RoleProp, "Agile", "1"), 2);
  EXPECT_EQ(GameLocalSave::GetRoleProp(Key::RoleProp, "Agile", "2"), 0);
}

TEST_F(SaveTest, ADamagedTimeStampReadsAsAbsentAndIsLoggedOnce) {
  int warnings = 0;
  const int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
    // Only warnings that name this key are counted, so unrelated log lines cannot disturb the
    // totals.
    if (level == engine::LogLevel::Warn && line.find("ShareTime") != std::string::npos) ++warnings;
  });
  EXPECT_FALSE(GameLocalSave::GetTime(Key::ShareTime));  // absent: quiet
  Store().SetString(Key::ShareTime, "");
  EXPECT_FALSE(GameLocalSave::GetTime(Key::ShareTime));  // empty: quiet
  EXPECT_EQ(warnings, 0);

  // Readable as a date, but not in the form that GameTimeStamp encodes, so it counts as damaged.
  // The second read returns nothing again but adds no second warning.
  Store().SetString(Key::ShareTime, "2026-06-15 12:00");
  EXPECT_FALSE(GameLocalSave::GetTime(Key::ShareTime));
  EXPECT_FALSE(GameLocalSave::GetTime(Key::ShareTime));
  EXPECT_EQ(warnings, 1);
  // A number under the same key is a separate problem from undecodable text, so it earns its own
  // warning and the total goes from 1 to 2.
  Store().SetInt(Key::ShareTime, 5);  // another kind reads as "", said once too
  EXPECT_FALSE(GameLocalSave::GetTime(Key::ShareTime));
  EXPECT_FALSE(GameLocalSave::GetTime(Key::ShareTime));
  EXPECT_EQ(warnings, 2);

  // Writing a valid time repairs the entry: the next read succeeds although the key was reported
  // as damaged before.
  GameLocalSave::SetTime(Key::ShareTime, Now());
  const auto t = GameLocalSave::GetTime(Key::ShareTime);
  ASSERT_TRUE(t);
  // The round trip keeps milliseconds, not just whole seconds.
  EXPECT_EQ(t->unixMillis, Now().unixMillis);
  EXPECT_EQ(Store().GetString(Key::ShareTime), GameTimeStamp::Encode(Now()));
  engine::Log::RemoveListener(listener);
}

}  // namespace
