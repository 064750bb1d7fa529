#pragma once
// SaveKeyRanges: what each saved key may hold. A save file is the player's to edit and a disk's to damage, so
// every integer read from it is checked against its key's range here before the game computes with it: a
// value outside is clamped into the range, a value of the wrong kind is read as the caller's default, and
// either is logged once with the key named (GameLocalSave). No profile is ever reset for one bad key.
//
// The bounds also keep every sum the game makes of saved values far from the limits of a 32-bit int.
// A new key is one line in the table (SaveKeyRanges.cpp); a key without a line is only held to 32 bits.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

class SaveKeyRanges {
 public:
  /// Highest amount of coins, gems or experience a profile holds; rewards beyond it are not kept.
  static constexpr int CurrencyCap = 1'000'000'000;
  /// Highest count of anything counted (logins, adverts watched, rewards taken).
  static constexpr int CountCap = 1'000'000;
  /// Highest player level (the profile's LevelMax).
  static constexpr int LevelMax = 20;
  /// Stored foster levels run 0..FosterTop.
  static constexpr int FosterTop = 39;

  struct Range {
    std::string_view key;  // the whole key, or its family's prefix when `family`
    bool family;
    engine::KeyValueStore::Kind kind;
    int min, max;  // integers only
  };

  /// The range of `key`: its own line, else the line of the longest family prefix it starts with; nullptr
  /// for a key the table does not know.
  static const Range* Find(std::string_view key);
  /// Every line of the table (tests walk it with extreme values).
  static std::span<const Range> All();
};
