/*
 * Converts between engine::DateTime and the save's stamp text: Encode goes through ToBinary,
 * Decode through FromBinary, and both directions share the masks and tick scale below.
 */
#include "game/profile/GameTimeStamp.h"

#include <charconv>

namespace {
constexpr uint64_t kLocalFlag = 1ULL << 63;
constexpr uint64_t kTicksMask = (1ULL << 62) - 1;
constexpr int64_t kTicksPerMs = 10000;

// Plain division rounds towards zero, which would move instants before 1970 forward: -1 tick over
// 10000 gives 0, and the correction makes it -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

int64_t GameTimeStamp::ToBinary(const engine::DateTime& local) {
  const int64_t utcTicks = local.unixMillis * kTicksPerMs + UnixEpochTicks;
  return static_cast<int64_t>((static_cast<uint64_t>(utcTicks) & kTicksMask) | kLocalFlag);
}

std::string GameTimeStamp::Encode(const engine::DateTime& local) {
  return std::to_string(ToBinary(local));
}

std::string GameTimeStamp::Now() {
  return Encode(engine::Clock::Now());
}

std::optional<engine::DateTime> GameTimeStamp::FromBinary(int64_t value) {
  const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(value) & kTicksMask);
  // The mask leaves a value that cannot be negative, so only the upper bound needs a test.
  if (ticks > MaxTicks) return std::nullopt;
  const int64_t unixMillis = FloorDiv(ticks - UnixEpochTicks, kTicksPerMs);
  return engine::DateTime::FromUnixMillis(unixMillis, engine::Clock::Source().OffsetSecondsAt(unixMillis));
}

std::optional<engine::DateTime> GameTimeStamp::Decode(std::string_view text) {
  // Invariant digits only: from_chars takes no "+", no spaces and no locale, which is the stored form.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Requiring `ptr` to reach the end rejects text with a valid start, such as "12x".
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return FromBinary(value);
}
