#pragma once
// Clock: the wall clock, injectable. Game code reads local time (with its zone offset and calendar parts)
// through Clock::Now(); tests and the headless simulator install a ManualClock.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct DateTime {
  int64_t unixMillis = 0;  // milliseconds since 1970-01-01 00:00 UTC
  int offsetSeconds = 0;   // local time minus UTC
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfYear = 1;  // 1..366
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday

  /// Calendar parts of the instant `unixMillis` seen in a zone `offsetSeconds` east of UTC.
  static DateTime FromUnixMillis(int64_t unixMillis, int offsetSeconds);
  /// The instant of a local calendar time in a zone; month 1..12.
  static DateTime FromLocal(int year, int month, int day, int hour, int minute, int second,
                            int offsetSeconds);
  /// Parses ISO-8601 "YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM|-HH:MM]" (no zone: `defaultOffset`). False on error.
  static bool ParseIso8601(const std::string& text, int defaultOffsetSeconds, DateTime& out);
  std::string ToIso8601() const;
  int64_t UnixSeconds() const;
};

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  virtual int64_t NowUnixMillis() = 0;
  virtual int OffsetSecondsAt(int64_t unixMillis) = 0;
};

/// The machine's clock and time zone.
class SystemClock final : public ClockSource {
 public:
  int64_t NowUnixMillis() override;
  int OffsetSecondsAt(int64_t unixMillis) override;
};

/// A clock that moves only when told to.
class ManualClock final : public ClockSource {
 public:
  ManualClock(int64_t unixMillis = 1609459200000 /* 2021-01-01 UTC */, int offsetSeconds = 0)
      : now_(unixMillis), offset_(offsetSeconds) {}
  int64_t NowUnixMillis() override { return now_; }
  int OffsetSecondsAt(int64_t) override { return offset_; }
  void Set(int64_t unixMillis) { now_ = unixMillis; }
  void SetOffset(int offsetSeconds) { offset_ = offsetSeconds; }
  /// The fraction of a millisecond carried to the next advance (replays restore it with the time).
  double CarryMs() const { return carryMs_; }
  void SetCarryMs(double ms) { carryMs_ = ms; }
  /// Moves on by `seconds`; fractions of a millisecond add up over many small steps (frames).
  void AdvanceSeconds(double seconds) {
    const double ms = seconds * 1000.0 + carryMs_;
    const double whole = std::floor(ms);
    carryMs_ = ms - whole;
    now_ += static_cast<int64_t>(whole);
  }

 private:
  int64_t now_;
  int offset_;
  double carryMs_ = 0.0;
};

class Clock {
 public:
  /// Local time now.
  static DateTime Now();
  static int64_t NowUnixMillis();
  /// Installs a source (nullptr: back to the system clock).
  static void SetSource(std::shared_ptr<ClockSource> source);
  static ClockSource& Source();
  /// The installed manual clock, or nullptr when another source is active.
  static ManualClock* Manual();
};

}  // namespace engine
