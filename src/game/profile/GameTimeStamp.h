#pragma once
// GameTimeStamp: the stored form of a local date and time, as every time-stamp key of the save keeps it.
//
// The text is the decimal form of a signed 64-bit integer: the low 62 bits hold the instant as UTC in ticks
// of 100 ns since 0001-01-01 00:00:00 (proleptic Gregorian), and bit 63 marks a local time, so every stamp
// the game writes is negative ("-8585..."). Writing converts the local reading to UTC with its own zone
// offset; reading clears the two top bits and expresses the instant in the local zone that applies at that
// instant (engine::Clock's source), so a stamp written in one zone reads as the same instant in another.
// Precision on reading is one millisecond (engine::DateTime's), truncated towards the past.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

class GameTimeStamp {
 public:
  /// Ticks (100 ns) from 0001-01-01 00:00 to 1970-01-01 00:00.
  static constexpr int64_t UnixEpochTicks = 621355968000000000LL;
  /// Ticks of 9999-12-31 23:59:59.9999999, the last instant the encoding holds.
  static constexpr int64_t MaxTicks = 3155378975999999999LL;

  /// The stored 64-bit value of the instant `local` (its unixMillis; the offset is only how it was seen).
  static int64_t ToBinary(const engine::DateTime& local);
  /// The decimal text of ToBinary.
  static std::string Encode(const engine::DateTime& local);
  /// Clock::Now() encoded.
  static std::string Now();

  /// The instant of a stored value, in the local zone of that instant; nullopt when the ticks lie outside
  /// 0001-01-01 .. 9999-12-31.
  static std::optional<engine::DateTime> FromBinary(int64_t value);
  /// Parses the decimal text (optional "-", digits only, fits 64 bits) and decodes it; nullopt otherwise.
  static std::optional<engine::DateTime> Decode(std::string_view text);
};
