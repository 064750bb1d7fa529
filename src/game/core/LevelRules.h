#pragma once
// LevelRules: what a level id tells. Id 0 is the tutorial, 1-999 race levels (1-65 exist), and each special
// mode owns a thousand: memory 1000s, hive-fall 2000s, ghost-chase 3000s, where a round is the mode's first
// id plus its difficulty (0 easy, 1 normal, 2 hard). Every id above 999 is a special round. The race levels
// that are multiples of ten are big ones, which pay more and weigh their stars more. Runners start on
// slots of six to a row ("cAndR/<row>").
#include <string>

#include "engine/core/Math.h"

enum class LevelKind { Tutorial, Race, Memory, Hive, Ghost, None };

struct LevelRules {
  static constexpr int TutorialLevel = 0;
  static constexpr int FirstRace = 1;
  static constexpr int LastRace = 65;
  static constexpr int FirstMemory = 1000;
  static constexpr int FirstHive = 2000;
  static constexpr int FirstGhost = 3000;
  static constexpr int ModeRounds = 3;  // difficulties 0, 1, 2
  static constexpr int SlotsPerRow = 6;

  static constexpr LevelKind KindOf(int level) {
    if (level == TutorialLevel) return LevelKind::Tutorial;
    if (level > 0 && level < FirstMemory) return LevelKind::Race;
    if (level >= FirstMemory && level < FirstHive) return LevelKind::Memory;
    if (level >= FirstHive && level < FirstGhost) return LevelKind::Hive;
    if (level >= FirstGhost && level < FirstGhost + 1000) return LevelKind::Ghost;
    return LevelKind::None;
  }
  /// Every id above 999: the round flow's one test for a special round.
  static constexpr bool IsSpecial(int level) { return level >= FirstMemory; }
  /// One of the three rounds of `kind` (memory, hive-fall or ghost-chase): its first id + 0, 1 or 2.
  static constexpr bool IsModeRound(int level, LevelKind kind) {
    const int first = kind == LevelKind::Memory  ? FirstMemory
                      : kind == LevelKind::Hive  ? FirstHive
                      : kind == LevelKind::Ghost ? FirstGhost
                                                 : -1;
    return first >= 0 && level >= first && level < first + ModeRounds;
  }
  /// A special round's difficulty: 0 easy, 1 normal, 2 hard.
  static constexpr int Difficulty(int level) { return level % 1000; }
  /// The language key of its word: "简单", "普通", "困难" (anything past hard reads as hard).
  static constexpr const char* DifficultyKey(int level) {
    const int d = Difficulty(level);
    return d == 0 ? "简单" : (d == 1 ? "普通" : "困难");
  }

  /// 10, 20, ... 60: the race levels that are multiples of ten.
  static constexpr bool IsBig(int level) {
    return level >= FirstRace && level <= LastRace && level % 10 == 0;
  }
  /// What `stars` saved stars (0-3; anything else is clamped) weigh on the map and for the locks: a big
  /// level weighs 2 stars as 3 and 3 stars as 5.
  static constexpr int WeightedStar(int level, int stars) {
    stars = stars < 0 ? 0 : (stars > 3 ? 3 : stars);
    if (!IsBig(level)) return stars;
    return stars == 3 ? 5 : (stars == 2 ? 3 : stars);
  }
  /// The most `level` can weigh (three stars).
  static constexpr int PossibleStars(int level) { return WeightedStar(level, 3); }

  /// Start slot of computer runner `index` (0 .. runners-2) when the player stands on `playerSlot`: its own
  /// index, or the last slot (runners - 1) when its index is the player's slot.
  static constexpr int ComputerSlot(int index, int playerSlot, int runners) {
    return index == playerSlot ? runners - 1 : index;
  }
  /// The row of slot `slot` under "cAndR" ("2" for slot 17), and the slot's local position on it (metres).
  static std::string StartRow(int slot) { return std::to_string(slot / SlotsPerRow); }
  static std::string StartRowPath(int slot) { return "cAndR/" + StartRow(slot); }
  static engine::Vec3 StartLocalPosition(int slot) {
    return engine::Vec3(static_cast<float>((slot % SlotsPerRow) * 5 - 12), -278.47f, 0.0f);
  }
};
