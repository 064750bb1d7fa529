// Wall-clock calendar parts across zones and day boundaries; the seeded random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Holds tables and draws against fixed expected values. Each calendar case is turned from a Unix
// time and zone offset into local parts and then back into the same instant, so both directions
// must agree. The clock test swaps in a hand-driven source through the static Clock and puts the
// default back at the end, since the source is shared by all later callers. The random tests use
// fixed seeds, so a given generator yields the same result on each run.
TEST(DateTimeTest, CalendarPartsAcrossZonesAndDayBoundaries) {
  struct Case {
    int64_t unixSec;
    int offset;
    int y, mo, d, h, mi, doy, dow;
  };
  // The weekday counts from Sunday as 0 (1 January 1970, a Thursday, is 4) and the day of the year
  // from 1. 1 March 2024 is day 31 + 29 + 1 = 61, which only comes out right if the leap day is
  // counted.
  const Case cases[] = {
      {0, 0, 1970, 1, 1, 0, 0, 1, 4},
      {1612310400, 8 * 3600, 2021, 2, 3, 8, 0, 34, 3},     // 2021-02-03 00:00 UTC seen in UTC+8
      {1612310399, 0, 2021, 2, 2, 23, 59, 33, 2},          // one second before midnight
      {1640995199, 0, 2021, 12, 31, 23, 59, 365, 5},       // last second of 2021
      {1640995199, 3600, 2022, 1, 1, 0, 59, 1, 6},         // already next year east of UTC
      {1709164800, -5 * 3600, 2024, 2, 28, 19, 0, 59, 3},  // leap year, west of UTC
      {1709251200, 0, 2024, 3, 1, 0, 0, 61, 5},
  };
  for (const Case& c : cases) {
    DateTime t = DateTime::FromUnixMillis(c.unixSec * 1000, c.offset);
    EXPECT_EQ(t.year, c.y) << c.unixSec;
    EXPECT_EQ(t.month, c.mo) << c.unixSec;
    EXPECT_EQ(t.day, c.d) << c.unixSec;
    EXPECT_EQ(t.hour, c.h) << c.unixSec;
    EXPECT_EQ(t.minute, c.mi) << c.unixSec;
    EXPECT_EQ(t.dayOfYear, c.doy) << c.unixSec;
    EXPECT_EQ(t.dayOfWeek, c.dow) << c.unixSec;
    // Seconds are not compared on their own above. This round trip covers them, as a lost 59 would
    // shift the instant.
    DateTime back = DateTime::FromLocal(t.year, t.month, t.day, t.hour, t.minute, t.second, c.offset);
    EXPECT_EQ(back.unixMillis, c.unixSec * 1000);
  }
}

TEST(DateTimeTest, ParsesIsoWithAndWithoutZone) {
  DateTime t;
  ASSERT_TRUE(DateTime::ParseIso8601("2021-02-03T10:20:30+08:00", 0, t));
  // 10:20:30 at +08:00 is 02:20:30 UTC, that is 1612310400 + 8430 seconds. The hour still reads
  // 10, because the parts stay in the zone that was written.
  EXPECT_EQ(t.UnixSeconds(), 1612318830);
  EXPECT_EQ(t.hour, 10);
  ASSERT_TRUE(DateTime::ParseIso8601("2021-02-03T02:20", 0, t));
  EXPECT_EQ(t.UnixSeconds(), 1612318800);
  // A zone in the text wins over the offset passed in, so Z gives 0 and not 3600.
  ASSERT_TRUE(DateTime::ParseIso8601("2021-02-03T02:20:30Z", 3600, t));
  EXPECT_EQ(t.offsetSeconds, 0);
  ASSERT_TRUE(DateTime::ParseIso8601("2024-02-29T23:59:59-12:00", 0, t));  // a leap day, the westernmost zone
  ASSERT_TRUE(DateTime::ParseIso8601("2026-12-31 00:00+14:00", 0, t));
  // Impossible days and zones are refused rather than rolled over into the next month or day.
  for (const char* bad : {"",
                          "2021-13-01T00:00",
                          "yesterday",
                          "2021-02-03T02:20junk",
                          "2021-02-03",
                          "2026-02-31T00:00",
                          "2025-02-29T00:00",
                          "2026-04-31T00:00",
                          "2026-01-00T00:00",
                          "2026-01-01T24:00",
                          "2026-01-01T00:60",
                          "2026-01-01T00:00:60",
                          "2026-01-01T00:00+99:99",
                          "2026-01-01T00:00+14:30",
                          "2026-01-01T00:00-13:00",
                          "2026-01-01T00:00+05:60",
                          "2026-01-01T00:00+-5:00",
                          "26-01-01T00:00",
                          "2026-1-01T00:00",
                          "2026-01-01T-1:00",
                          "+2026-01-01T00:00",
                          "2026-01-01T00:00+0500"})
    EXPECT_FALSE(DateTime::ParseIso8601(bad, 0, t)) << bad;
  EXPECT_EQ(DateTime::FromUnixMillis(1612318830000, 8 * 3600).ToIso8601(), "2021-02-03T10:20:30+08:00");
}

TEST(ClockTest, ManualClockIsInjectedAndAdvances) {
  auto manual = std::make_shared<ManualClock>(1612310400000, 8 * 3600);
  Clock::SetSource(manual);
  EXPECT_EQ(Clock::Now().hour, 8);
  ASSERT_NE(Clock::Manual(), nullptr);
  // The clock starts at 08:00 local time on the 3rd, so 16 hours lead exactly to midnight of the
  // 4th. In UTC it would still be the 3rd.
  Clock::Manual()->AdvanceSeconds(3600 * 16);
  EXPECT_EQ(Clock::Now().day, 4);
  const int64_t before = Clock::NowUnixMillis();
  // A step is 16.67 ms. Cutting each one to 16 whole milliseconds would give 9600 after 600 steps.
  for (int i = 0; i < 600; ++i) Clock::Manual()->AdvanceSeconds(1.0 / 60.0);  // ten seconds of frames
  EXPECT_EQ(Clock::NowUnixMillis() - before, 10000) << "frame steps must not lose their fractions";
  Clock::SetSource(nullptr);
  EXPECT_EQ(Clock::Manual(), nullptr);
}

TEST(RandomTest, SeededStreamsRepeatAndRangesKeepTheirBounds) {
  Rng a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs |= x != c.NextU32();
  }
  EXPECT_TRUE(differs);

  Rng r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u) << "every value of [3, 8) is drawn";
  // An empty or reversed range gives back its lower bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-3, -2), -3);
  for (int i = 0; i < 1000; ++i) {
    float f = r.Range(-1.0f, 2.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, IntegerDrawsAreUniform) {
  Rng r(99);
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) ++counts[r.Range(0, 4)];
  // The tolerance is about 4.6 standard deviations, since 40000 draws at a chance of 1/4 spread by
  // roughly 87.
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);
}

}  // namespace
