/*
 * Produces 32-bit draws from a 64-bit state and derives integers and reals from them, so the
 * results depend on the seed and the order of calls.
 */
#include "engine/core/Random.h"

namespace engine {

void Rng::Seed(uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0xda3e39cb94b95bdbULL;
  NextU32();
}

uint32_t Rng::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask turns a left shift of 32 into 0 when rot is 0; shifting by the full width is
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Rng::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps the draw exactly uniform.
  uint64_t limit = (0x100000000ULL / span) * span;
  // For a span of 6 the limit is 4294967292, so the top four values are drawn again.
  uint64_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float Rng::Value() {
  return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0);
}

float Rng::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

Rng& Random::Stream() {
  static Rng stream(12345);
  return stream;
}

void Random::Seed(uint64_t seed) {
  Stream().Seed(seed);
}

}  // namespace engine
