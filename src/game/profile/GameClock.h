#pragma once
// GameClock: the time the daily economy counts with, a wall clock that cannot be cheated by setting it back.
//
// The rule (docs/clock.md): the game's time G never runs backwards. G starts as the wall clock (UTC) and
// moves with it, except that a backward step of the wall clock is not followed: it becomes a debt, and a
// later forward jump of the wall clock pays the debt back before G moves on. Inside one run the frame time
// tells a jump from time that really passed (the wall clock moving with the frames always counts, so a
// player who set the clock back is never locked out for longer than they wait); between two runs the whole
// forward step counts as a jump. So G = wall + debt, with debt >= 0.
//
// Calendar days (day of the year, local midnight) are counted in one fixed zone: the zone the device had
// the first time this clock was read, stored with the clock's state. Moving the device's zone between or
// during runs does not move the game's days.
//
// State lives in the save store (new keys "GameClockWall", "GameClockDebt", "GameClockZone"), so it carries
// across runs; a store without them starts the clock afresh from the wall clock.
#include <cstdint>

#include "engine/core/Clock.h"

class GameClock {
 public:
  /// G now (milliseconds since 1970 UTC). Every call updates the stored state.
  static int64_t NowMillis();
  /// G now, with calendar parts in the game's zone.
  static engine::DateTime Now();
  /// The game's zone (seconds east of UTC), fixed at the first reading.
  static int ZoneOffsetSeconds();
  /// The calendar parts of an instant in the game's zone.
  static engine::DateTime InGameZone(int64_t unixMillis);
  /// The number of the calendar day (in the game's zone) holding an instant: consecutive across years.
  static int64_t DayNumber(int64_t unixMillis);
  /// The instant of the midnight that begins that day.
  static int64_t MidnightOf(int64_t unixMillis);
  /// The debt: how far G is ahead of the wall clock (0 unless the clock was set back).
  static int64_t DebtMillis();

  /// Forgets the in-run reference (tests that start a "new run" on the same store).
  static void ForgetRun();
};
