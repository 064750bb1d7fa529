#pragma once
// SevenDayCalendar: the seven daily gifts counted from the first start. Day index n (0-6) opens at the
// midnight that begins the n-th calendar day after the date of the first start ("GameFirstLoginTime") and
// stays open; each is paid once ("GameSevenDayActivity_" + n = 1). Days and "now" are the game clock's
// (GameClock: one fixed zone, never backwards), so a clock set back closes no open day and opens none early,
// and a zone change moves no midnight.
#include <cstdint>
#include <string>

struct DayActivity;

class SevenDayCalendar {
 public:
  static constexpr int DayCount = 7;

  enum class Claim { Paid, AlreadyClaimed, NotOpen };

  /// The day's reward from the seven-day table; throws std::runtime_error naming the table when the day is
  /// not in it (the table must define "0".."6").
  static const DayActivity& Reward(int index);
  /// The instant (ms since 1970 UTC) day `index` opens.
  static int64_t OpensAt(int index);
  static bool IsOpen(int index);
  static bool IsClaimed(int index);
  /// Claims day `index`: pays its reward (gems, coins, or the look and its role family) and marks it.
  static Claim TryClaim(int index);
};
