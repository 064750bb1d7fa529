// The stored time-stamp encoding: the exact 64-bit value, instants kept across zones and day boundaries,
// and texts that are not stamps.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Clock.h"
#include "game/profile/GameTimeStamp.h"

using engine::DateTime;

namespace {

class TimeStampTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Clock::SetSource(clock_); }
  void TearDown() override { engine::Clock::SetSource(nullptr); }
  void ReadInZone(int offsetSeconds) { clock_->SetOffset(offsetSeconds); }
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
};

TEST_F(TimeStampTest, StoresUtcTicksSince0001WithTheLocalFlag) {
  struct Case {
    DateTime local;
    const char* stored;
  };
  const Case cases[] = {
      // 2021-02-03 00:00 UTC: 637479072000000000 ticks, with bit 63 set.
      {DateTime::FromLocal(2021, 2, 3, 0, 0, 0, 0), "-8585892964854775808"},
      // The same instant seen at 08:00 in UTC+8 is stored identically: the stamp keeps the instant.
      {DateTime::FromLocal(2021, 2, 3, 8, 0, 0, 8 * 3600), "-8585892964854775808"},
      {DateTime::FromLocal(1970, 1, 1, 0, 0, 0, 0), "-8602016068854775808"},
      {DateTime::FromUnixMillis(1, 0), "-8602016068854765808"},  // one millisecond = 10000 ticks
      {DateTime::FromLocal(1, 1, 1, 0, 0, 0, 0), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameTimeStamp::Encode(c.local), c.stored) << c.local.ToIso8601();
    EXPECT_LT(GameTimeStamp::ToBinary(c.local), 0);
    const auto back = GameTimeStamp::Decode(c.stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->unixMillis, c.local.unixMillis);
  }
}

TEST_F(TimeStampTest, AStampWrittenInOneZoneReadsAsTheSameInstantInAnother) {
  struct Case {
    DateTime written;
    int readOffset;
    int y, mo, d, h, mi, dayOfYear;
  };
  const Case cases[] = {
      // New Year's Eve in UTC+8 is still the afternoon of 31 December in UTC ...
      {DateTime::FromLocal(2021, 12, 31, 23, 30, 0, 8 * 3600), 0, 2021, 12, 31, 15, 30, 365},
      // ... and already New Year's Day in UTC+9.
      {DateTime::FromLocal(2021, 12, 31, 23, 30, 0, 8 * 3600), 9 * 3600, 2022, 1, 1, 0, 30, 1},
      // West of UTC the previous day; a leap day stays a leap day.
      {DateTime::FromLocal(2024, 2, 29, 3, 0, 0, 0), -5 * 3600, 2024, 2, 28, 22, 0, 59},
      {DateTime::FromLocal(2024, 12, 31, 12, 0, 0, 0), 0, 2024, 12, 31, 12, 0, 366},
  };
  for (const Case& c : cases) {
    ReadInZone(c.readOffset);
    const auto t = GameTimeStamp::Decode(GameTimeStamp::Encode(c.written));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->unixMillis, c.written.unixMillis);
    EXPECT_EQ(t->offsetSeconds, c.readOffset);
    EXPECT_EQ(t->year, c.y);
    EXPECT_EQ(t->month, c.mo);
    EXPECT_EQ(t->day, c.d);
    EXPECT_EQ(t->hour, c.h);
    EXPECT_EQ(t->minute, c.mi);
    EXPECT_EQ(t->dayOfYear, c.dayOfYear);
  }
}

TEST_F(TimeStampTest, ReadingClearsBothTopBits) {
  // A stamp without the local flag (never written by the game) still names its instant.
  const DateTime t = DateTime::FromLocal(2021, 2, 3, 0, 0, 0, 0);
  const auto plain = GameTimeStamp::Decode("637479072000000000");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->unixMillis, t.unixMillis);
}

TEST_F(TimeStampTest, TextThatIsNotAStampDecodesToNothing) {
  const char* texts[] = {
      "",
      "abc",
      "-8585892964854775808 ",
      " -8585892964854775808",
      "+637479072000000000",
      "-",
      "1.5",
      "99999999999999999999",
      "-0x10",
      "٣",   // Arabic-Indic digit three
      "-1",  // all 62 tick bits set: beyond 9999-12-31
  };
  for (const char* text : texts) EXPECT_FALSE(GameTimeStamp::Decode(text)) << text;
  EXPECT_TRUE(GameTimeStamp::FromBinary(GameTimeStamp::MaxTicks));
  EXPECT_FALSE(GameTimeStamp::FromBinary(GameTimeStamp::MaxTicks + 1));
}

}  // namespace
