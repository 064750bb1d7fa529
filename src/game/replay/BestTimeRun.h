#pragma once
// BestTimeRun: the player's fastest run of a race level, as the ghost runs it again: the runner's feet
// position, heading and animation state sampled every IntervalMs from the start signal to the finish.
//
// Stored form (Encode), compact and versioned, little-endian varints throughout:
//   version byte (1) | level | time ms | role id | skin (length, bytes) | colour (length, bytes)
//   | interval ms | sample count | first sample | later samples as deltas | FNV-1a 32 of all before
// A sample is x, y, z in whole centimetres (zig-zag varints; later samples the change since the one
// before) and one varint holding the heading in 1/1024 turns (later: its wrapped change, zig-zag) shifted
// left by 4, or'ed with the animation state (0..15). A runner at full speed moves under 64 cm a sample,
// so most samples take four or five bytes.
// Decode refuses anything short, long, out of range or failing the checksum with BestTimeRunError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class BestTimeRunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BestTimeSample {
  engine::Vec3 position{0, 0, 0};
  float yawDegrees = 0;  // heading about +y; 0 faces +z
  int state = 0;         // index into the runner animator's states
};

class BestTimeRun {
 public:
  static constexpr uint8_t Version = 1;
  /// 20 samples a second by default; stored runs may use 10 to 100 ms.
  static constexpr int DefaultIntervalMs = 50;
  static constexpr int MinIntervalMs = 10, MaxIntervalMs = 100;
  /// Longer than any race lasts (the round clock stops well before).
  static constexpr int MaxSeconds = 3600;
  static constexpr int States = 16;

  int level = 0;
  int timeMs = 0;
  int roleId = 1000;
  std::string skinId = "001", colorId = "001";
  int intervalMs = DefaultIntervalMs;
  std::vector<BestTimeSample> samples;  // samples[i] at i * intervalMs after the start

  /// Seconds covered by the samples.
  float Duration() const;
  /// Where the run was `seconds` after the start: positions and headings interpolated between the two
  /// samples around it (the heading the short way round), the state of the earlier one. Before the start
  /// the first sample, after the end the last.
  BestTimeSample At(float seconds) const;
  /// The pose `t` (0..1) of the way from `a` to `b`: position on the line, heading the short way round,
  /// the state of `a`.
  static BestTimeSample Between(const BestTimeSample& a, const BestTimeSample& b, float t);

  std::string Encode() const;
  /// Throws BestTimeRunError naming what is wrong.
  static BestTimeRun Decode(std::string_view bytes);
  /// The stored text (base64 of Encode) and back; FromText throws BestTimeRunError too.
  std::string ToText() const;
  static BestTimeRun FromText(std::string_view text);
};
