#pragma once
// Random: the game's random source, seedable so that a seeded headless run reproduces exactly. Uses its own
// generator (PCG32) rather than the standard library's distributions, whose results differ between
// library implementations.
#include <cstdint>

namespace engine {

/// One independent stream.
class Rng {
 public:
  explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Uniform real in [minInclusive, maxInclusive] (both ends can be drawn).
  float Range(float minInclusive, float maxInclusive);
  /// Uniform in [0, 1], both included.
  float Value();
  /// The generator's whole state, to continue a stream exactly where it was (replays).
  struct State {
    uint64_t state = 0, inc = 0;
  };
  State GetState() const { return {state_, inc_}; }
  void SetState(State s) {
    state_ = s.state;
    inc_ = s.inc | 1u;
  }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

/// The process-wide stream used by game code.
class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive) { return Stream().Range(minInclusive, maxExclusive); }
  static float Range(float minInclusive, float maxInclusive) {
    return Stream().Range(minInclusive, maxInclusive);
  }
  static float Value() { return Stream().Value(); }
  static Rng& Stream();
};

}  // namespace engine
