// The console's profile and clock commands: the starting profile, recovery after the clock moves, and
// rejected arguments.
#include <gtest/gtest.h>

#include <sstream>

#include "ProfileFixture.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/ProfileConsole.h"

namespace {

using ConsoleTest = ProfileFixture;

// Finds the line that begins with the name and ": " and returns what follows. The rfind call with
// position 0 tests only the start of the line, so a name inside another line does not match. A
// missing field returns empty text, which equals the value expected of StrengthRecoverTime, so the
// recorded failure is what tells the two apart.
std::string Field(const std::string& profile, const std::string& name) {
  std::istringstream in(profile);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ": ", 0) == 0) return line.substr(name.size() + 2);
  ADD_FAILURE() << "no field " << name << " in\n" << profile;
  return {};
}

TEST_F(ConsoleTest, AnEmptySaveShowsTheStartingProfile) {
  const std::string p = ProfileConsole::Profile();
  EXPECT_EQ(Field(p, "Coin"), "0");
  EXPECT_EQ(Field(p, "Gem"), "0");
  EXPECT_EQ(Field(p, "Strength"), "100");
  EXPECT_EQ(Field(p, "CurrentLv"), "1");
  EXPECT_EQ(Field(p, "CurrentExp"), "0");
  EXPECT_EQ(Field(p, "LevelNeedExp"), "100");
  EXPECT_EQ(Field(p, "CurrentRoleId"), "1000");
  EXPECT_EQ(Field(p, "CurrentSkinId"), "001");
  // Empty at full strength. The recovery test below sees it empty again once strength is back at
  // 100.
  EXPECT_EQ(Field(p, "StrengthRecoverTime"), "");
  // 65 levels plus three difficulties in each of three modes: 65 + 9 = 74.
  EXPECT_EQ(Field(p, "JsonConfigs"), "74 levels");
  // Every line is "Name: value".
  std::istringstream in(p);
  for (std::string line; std::getline(in, line);) EXPECT_NE(line.find(": "), std::string::npos) << line;
}

TEST_F(ConsoleTest, StrengthRecoversAsTheClockIsAdvanced) {
  ProfileConsole::Profile();
  // Five uses take strength from 100 to 50, so each costs 10.
  for (int i = 0; i < 5; ++i) Mine().UseHp();  // 50
  // The fixture's clock starts at 12:00 in UTC+8. These 600 seconds bring back 10 points.
  EXPECT_EQ(ProfileConsole::ClockAdvance("600"), "clock: 2026-06-15T12:10:00+08:00");
  EXPECT_EQ(Field(ProfileConsole::Profile(), "Strength"), "60");
  // At the same rate an hour would add 60 and reach 120, but recovery stops at 100.
  ProfileConsole::ClockAdvance("3600");
  EXPECT_EQ(Field(ProfileConsole::Profile(), "Strength"), "100");
  EXPECT_EQ(Field(ProfileConsole::Profile(), "StrengthRecoverTime"), "");
}

TEST_F(ConsoleTest, ClockSetTakesIsoTimesWithOrWithoutAZone) {
  struct Case {
    const char* arg;
    const char* reply;
  };
  // The rows share one clock and run in order: the first keeps the fixture's +08:00, and the last
  // leaves 09:00-05:00 for the advance below.
  const Case cases[] = {
      {"2026-12-31T23:59", "clock: 2026-12-31T23:59:00+08:00"},      // the current zone is kept
      {"2027-01-01T00:00:30Z", "clock: 2027-01-01T00:00:30+00:00"},  // the zone is taken
      {"2027-01-01T09:00-05:00", "clock: 2027-01-01T09:00:00-05:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileConsole::ClockSet(c.arg), c.reply);
  // Half a second back from 09:00:00 is 08:59:59.5, and the reply drops the fraction.
  EXPECT_EQ(ProfileConsole::ClockAdvance("-0.5"), "clock: 2027-01-01T08:59:59-05:00");
  for (const char* bad : {"", "tomorrow", "2026-13-01T00:00", "2026-06-15T12:00 UTC"})
    EXPECT_THROW(ProfileConsole::ClockSet(bad), std::invalid_argument) << bad;
  // "1e999" is beyond a double, and "nan" is refused although number parsers commonly accept it.
  for (const char* bad : {"", "ten", "60s", "1e999", "nan"})
    EXPECT_THROW(ProfileConsole::ClockAdvance(bad), std::invalid_argument) << bad;
}

TEST_F(ConsoleTest, TheClockCommandsSwitchASystemClockToAManualOne) {
  // Removes the fixture's manual clock, so ClockSet has to install one itself.
  engine::Clock::SetSource(nullptr);
  ProfileConsole::ClockSet("2030-01-01T00:00Z");
  ASSERT_NE(engine::Clock::Manual(), nullptr);
  EXPECT_EQ(engine::Clock::Now().year, 2030);
}

}  // namespace
