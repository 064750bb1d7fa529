// What a level id tells, as one table over the edges of every range, and the start slots.
#include <gtest/gtest.h>

#include <array>

#include "game/core/LevelRules.h"

namespace {

using K = LevelKind;

// Level ids are sorted into kinds by range, and the kind, the mode rounds, the big levels and the
// star weights are all checked from one table row per id. A second table checks how a computer
// runner's index becomes a slot, and how the slot becomes a row and a position. The rules are
// called as plain functions of their arguments, so the rows do not depend on each other or on
// their order.
TEST(LevelRules, EachIdHasOneKindAndItsStarsWeighByTheBigLevelRule) {
  struct Case {
    int level;
    LevelKind kind;
    bool special;
    LevelKind modeRound;  // None: not a round of a mode
    bool big;
    std::array<int, 4> weighted;  // for 0, 1, 2, 3 saved stars
  };
  // Rows sit on both sides of the range edges. In a big level the second and third star count
  // double: 1 + 2 + 2 gives 5 for level 10, against 3 for level 9. Being of a kind is not the same
  // as being a round of its mode: 1002 is both, 1003 is Memory only. Id 4000 is special yet has no
  // kind.
  const Case cases[] = {
      {-1, K::None, false, K::None, false, {0, 1, 2, 3}},
      {0, K::Tutorial, false, K::None, false, {0, 1, 2, 3}},
      {1, K::Race, false, K::None, false, {0, 1, 2, 3}},
      {9, K::Race, false, K::None, false, {0, 1, 2, 3}},
      {10, K::Race, false, K::None, true, {0, 1, 3, 5}},
      {60, K::Race, false, K::None, true, {0, 1, 3, 5}},
      {65, K::Race, false, K::None, false, {0, 1, 2, 3}},
      {70, K::Race, false, K::None, false, {0, 1, 2, 3}},  // past the last race level: no big level
      {999, K::Race, false, K::None, false, {0, 1, 2, 3}},
      {1000, K::Memory, true, K::Memory, false, {0, 1, 2, 3}},
      {1002, K::Memory, true, K::Memory, false, {0, 1, 2, 3}},
      {1003, K::Memory, true, K::None, false, {0, 1, 2, 3}},
      {1999, K::Memory, true, K::None, false, {0, 1, 2, 3}},
      {2000, K::Hive, true, K::Hive, false, {0, 1, 2, 3}},
      {2002, K::Hive, true, K::Hive, false, {0, 1, 2, 3}},
      {2010, K::Hive, true, K::None, false, {0, 1, 2, 3}},
      {3000, K::Ghost, true, K::Ghost, false, {0, 1, 2, 3}},
      {3002, K::Ghost, true, K::Ghost, false, {0, 1, 2, 3}},
      {3999, K::Ghost, true, K::None, false, {0, 1, 2, 3}},
      {4000, K::None, true, K::None, false, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(LevelRules::KindOf(c.level), c.kind);
    EXPECT_EQ(LevelRules::IsSpecial(c.level), c.special);
    // Each id is asked about all three modes, so a round of one mode must also be refused by the
    // other two; a row with None must be refused by all three.
    for (LevelKind mode : {K::Memory, K::Hive, K::Ghost})
      EXPECT_EQ(LevelRules::IsModeRound(c.level, mode), mode == c.modeRound) << static_cast<int>(mode);
    EXPECT_EQ(LevelRules::IsBig(c.level), c.big);
    for (int stars = 0; stars <= 3; ++stars)
      EXPECT_EQ(LevelRules::WeightedStar(c.level, stars), c.weighted[stars]) << stars;
    EXPECT_EQ(LevelRules::PossibleStars(c.level), c.weighted[3]);
    // A save holding something the game never writes counts as the nearest possible value.
    EXPECT_EQ(LevelRules::WeightedStar(c.level, -1), 0);
    // Seven stars are cut to three before weighing, so level 10 gives 5 and level 9 gives 3.
    EXPECT_EQ(LevelRules::WeightedStar(c.level, 7), c.weighted[3]);
  }
  // The difficulty is counted from 0 within a mode's rounds: 2001 is the second one and gives 1.
  EXPECT_EQ(LevelRules::Difficulty(2001), 1);
  EXPECT_EQ(LevelRules::Difficulty(3002), 2);
}

TEST(LevelRules, ComputerRunnersLeaveThePlayersSlotAndTakeTheLastOne) {
  struct Case {
    int index, playerSlot, runners, slot;
    const char* row;
    float x;
  };
  // Only the runner whose index equals the player's slot moves, to slot runners - 1. Index 5 with
  // the player on 5 and 12 runners goes to 11: row 11 / 6 = 1, column 11 % 6 = 5, x = 5 * 5 - 12 =
  // 13. Index 6 in the same field keeps slot 6, the first of row 1, at x = -12.
  const Case cases[] = {
      {0, 5, 12, 0, "cAndR/0", -12.0f},  {5, 5, 12, 11, "cAndR/1", 13.0f}, {6, 5, 12, 6, "cAndR/1", -12.0f},
      {17, 3, 24, 17, "cAndR/2", 13.0f}, {3, 3, 24, 23, "cAndR/3", 13.0f}, {0, 0, 18, 17, "cAndR/2", 13.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.index << " with the player on " << c.playerSlot);
    const int slot = LevelRules::ComputerSlot(c.index, c.playerSlot, c.runners);
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(LevelRules::StartRowPath(slot), c.row);
    EXPECT_EQ(LevelRules::StartLocalPosition(slot), engine::Vec3(c.x, -278.47f, 0.0f));
  }
}

}  // namespace
