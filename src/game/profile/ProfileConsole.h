#pragma once
// ProfileConsole: the text behind the automation console's profile and clock commands. The console (app
// shell) registers them and turns std::invalid_argument into its own error:
//   profile                  Profile()       one "Name: value" line per profile field
//   clock set ISO-8601       ClockSet(arg)   e.g. 2026-06-15T12:00, 2026-06-15T12:00:30+08:00, ...Z
//   clock advance SECONDS    ClockAdvance(arg)  e.g. 3600, 0.5, -60 (a negative value sets the clock back)
// The clock commands drive engine::Clock's ManualClock; when another source is installed they first switch
// to a manual clock standing at the current time, so the game sees no jump but the change asked for.
#include <cstdint>
#include <string>
#include <string_view>

class ProfileConsole {
 public:
  /// `clock advance` moves the clock by at most this many seconds either way (100 years); `clock set` and
  /// `clock advance` keep it within GameLocalSave::SaneYearFrom..SaneYearTo, where saved stamps are believed.
  static constexpr double MaxClockAdvanceSeconds = 100.0 * 365 * 86400;
  /// The profile as the strength windows show it: InitData() first if it has not run yet (as leaving the
  /// title screen does), otherwise the strength recovery earned up to now (TryAddHp) is applied first.
  static std::string Profile();
  /// Sets the clock; a text without a zone keeps the current zone. Returns "clock: <local ISO time>".
  static std::string ClockSet(std::string_view iso8601);
  /// Moves the clock by a number of seconds. Returns "clock: <local ISO time>".
  static std::string ClockAdvance(std::string_view seconds);
};
