// The stored time-stamp decoder on any text: never crashes, and whatever it accepts encodes back to a stamp
// that decodes to the same instant.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/profile/GameTimeStamp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto t = GameTimeStamp::Decode(text);
  if (!t) return 0;
  const auto again = GameTimeStamp::Decode(GameTimeStamp::Encode(*t));
  if (!again || again->unixMillis != t->unixMillis) std::abort();
  return 0;
}
