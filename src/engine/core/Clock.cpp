/*
 * Converts instants to calendar parts and back, reads and writes ISO-8601, and holds the installed
 * clock source. Calendar work goes through day counts: ParseIso8601 ends in FromLocal, which
 * computes an instant and lets FromUnixMillis fill in the fields. Clock's functions share one
 * static slot, so SetSource changes what later calls read.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, which puts the leap day last; January and February count towards
  // the year before.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. The -399 rounds down for negative years: y = -1 gives era
  // -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 has era 4 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and March-based years.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
  // doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates towards zero; taking 1 off for an inexact negative quotient makes -1 /
  // 1000 give -1 instead of 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::shared_ptr<ClockSource>& SourceSlot() {
  static std::shared_ptr<ClockSource> source = std::make_shared<SystemClock>();
  return source;
}
}  // namespace

DateTime DateTime::FromUnixMillis(int64_t unixMillis, int offsetSeconds) {
  DateTime t;
  t.unixMillis = unixMillis;
  t.offsetSeconds = offsetSeconds;
  int64_t localMs = unixMillis + static_cast<int64_t>(offsetSeconds) * 1000;
  // Rounding down keeps msOfDay in 0..86399999 before 1970 too: -1 ms in UTC is day -1 with
  // 86399999 ms, so 1969-12-31 23:59:59.999.
  int64_t days = FloorDiv(localMs, 86400000);
  int64_t msOfDay = localMs - days * 86400000;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(msOfDay / 3600000);
  t.minute = static_cast<int>(msOfDay / 60000 % 60);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.millisecond = static_cast<int>(msOfDay % 1000);
  t.dayOfYear = static_cast<int>(days - DaysFromCivil(t.year, 1, 1)) + 1;
  int64_t dow = (days + 4) % 7;  // 1970-01-01 was a Thursday
  t.dayOfWeek = static_cast<int>(dow < 0 ? dow + 7 : dow);
  return t;
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second,
                             int offsetSeconds) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Parts are not range-checked but carry over: 2021-02-31 becomes 2021-03-03.
  int64_t localSec = days * 86400 + hour * 3600 + minute * 60 + second;
  return FromUnixMillis((localSec - offsetSeconds) * 1000, offsetSeconds);
}

int64_t DateTime::UnixSeconds() const {
  return FloorDiv(unixMillis, 1000);
}

namespace {
// Exactly `count` decimal digits at `c` (no sign, no space): the fixed-width fields of ISO-8601.
bool Digits(const char*& c, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++c) {
    // The terminating zero of a short text fails this test too, so the scan stops there.
    if (*c < '0' || *c > '9') return false;
    value = value * 10 + (*c - '0');
  }
  return true;
}
}  // namespace

bool DateTime::ParseIso8601(const std::string& text, int defaultOffsetSeconds, DateTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const char* c = text.c_str();
  if (!Digits(c, 4, y) || *c++ != '-' || !Digits(c, 2, mo) || *c++ != '-' || !Digits(c, 2, d)) return false;
  if (*c != 'T' && *c != ' ') return false;
  ++c;
  if (!Digits(c, 2, h) || *c++ != ':' || !Digits(c, 2, mi)) return false;
  if (*c == ':' && (++c, !Digits(c, 2, s))) return false;
  int offset = defaultOffsetSeconds;
  if (*c == 'Z') {
    offset = 0;
    ++c;
  } else if (*c == '+' || *c == '-') {
    const bool west = *c == '-';
    ++c;
    int oh = 0, om = 0;
    if (!Digits(c, 2, oh) || *c++ != ':' || !Digits(c, 2, om)) return false;
    // Zones on Earth lie between -12:00 and +14:00.
    if (om > 59 || oh * 60 + om > (west ? 12 * 60 : 14 * 60)) return false;
    offset = (oh * 3600 + om * 60) * (west ? -1 : 1);
  }
  // Nothing may follow the zone, and fractional seconds such as ".250" are refused here as well.
  if (*c != '\0') return false;
  if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return false;
  // Earlier failures leave `out` untouched; from here on it is overwritten, even if the date is
  // then refused.
  out = FromLocal(y, mo, d, h, mi, s, offset);
  // A day past the end of its month (02-31) would roll into the next one: refused instead.
  return out.day == d && out.month == mo && out.year == y;
}

std::string DateTime::ToIso8601() const {
  char buf[64];
  int off = offsetSeconds;
  char sign = off < 0 ? '-' : '+';
  // The sign is split off first so that / and % work on a positive number: -19800 prints as
  // -05:30.
  if (off < 0) off = -off;
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, month, day, hour, minute,
                second, sign, off / 3600, off / 60 % 60);
  return buf;
}

int64_t SystemClock::NowUnixMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::OffsetSecondsAt(int64_t unixMillis) {
  std::time_t t = static_cast<std::time_t>(unixMillis / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff includes any daylight saving in force at that instant, so the offset has to be asked
  // for each instant.
  return static_cast<int>(local.tm_gmtoff);
}

DateTime Clock::Now() {
  ClockSource& s = Source();
  // One reading serves both calls, so the offset belongs to the very instant shown.
  int64_t ms = s.NowUnixMillis();
  return DateTime::FromUnixMillis(ms, s.OffsetSecondsAt(ms));
}

int64_t Clock::NowUnixMillis() {
  return Source().NowUnixMillis();
}

void Clock::SetSource(std::shared_ptr<ClockSource> source) {
  // The slot is never left empty, which lets Source() dereference it unchecked.
  SourceSlot() = source ? std::move(source) : std::make_shared<SystemClock>();
}

ClockSource& Clock::Source() {
  return *SourceSlot();
}

ManualClock* Clock::Manual() {
  return dynamic_cast<ManualClock*>(SourceSlot().get());
}

}  // namespace engine
