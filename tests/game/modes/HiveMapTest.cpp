// The hive as the autopilot reads it: intact neighbours, patches and the layers below a tile, from links
// worked out once, while tiles crack, go and (rarely) move.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/modes/HiveMap.h"

namespace {

using engine::Vec3;

struct Expect {
  int index, room, patch, below;
};

const HiveMap::Cell* CellOf(const HiveMap& map, int index) {
  for (const HiveMap::Cell& c : map.Cells())
    if (c.index == index) return &c;
  return nullptr;
}

void Check(const HiveMap& map, const std::vector<Expect>& expected) {
  for (const Expect& e : expected) {
    SCOPED_TRACE(testing::Message() << "tile " << e.index);
    const HiveMap::Cell* c = CellOf(map, e.index);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->room, e.room);
    EXPECT_EQ(c->patch, e.patch);
    EXPECT_EQ(c->below, e.below);
  }
}

TEST(HiveMap, NeighboursPatchesAndFloorBelowFollowTheTilesThatAreStillIntact) {
  // Layer 0: a row of three (0, 1, 2) and a lone tile (3). Layer 1: tiles 4 and 5 under 0 and 1. Layer 2:
  // tile 6 under 0 and 4.
  const std::vector<Vec3> places = {{0, 0, 0},   {2.9f, 0, 0},   {5.8f, 0, 0},  {20, 0, 0},
                                    {0, -10, 0}, {2.9f, -10, 0}, {0.5f, -20, 0}};
  HiveMap map;
  map.Build(places);
  std::vector<HiveMap::Tile> tiles;
  for (int i = 0; i < 7; ++i) tiles.push_back({i, places[static_cast<size_t>(i)], true, 10.0f});
  map.Look(tiles, {});
  Check(map, {{0, 1, 3, 2}, {1, 2, 3, 1}, {2, 1, 3, 0}, {3, 0, 1, 0}, {4, 1, 2, 1}, {5, 1, 2, 0}});

  // Tile 1 cracked and tile 5 gone: the row falls apart, and 1 is nobody's room (its own counts stay 0).
  tiles[1].intact = false;
  tiles[1].at += Vec3(0.2f, 0.1f, 0);  // shaking
  tiles.erase(tiles.begin() + 5);
  map.Look(tiles, {});
  Check(map, {{0, 0, 1, 2}, {1, 0, 0, 0}, {2, 0, 1, 0}, {4, 0, 1, 1}});
  EXPECT_EQ(map.Builds(), 1) << "a touched tile's shake does not move the hive";

  // An intact tile found elsewhere: tile 6 now lies under tile 2, no longer under 0 and 4.
  tiles.back().at = Vec3(5.8f, -20, 0.3f);
  map.Look(tiles, {});
  EXPECT_EQ(map.Builds(), 2);
  Check(map, {{0, 0, 1, 1}, {2, 0, 1, 1}, {4, 0, 1, 0}});
}

TEST(HiveMap, ALookAfterManyChangesReadsAsAFreshMapOfTheSameTiles) {
  // Three layers of a hexagonal grid; tiles crack and go at random, and once an intact tile moves.
  std::vector<Vec3> places;
  for (int layer = 0; layer < 3; ++layer)
    for (int row = 0; row < 9; ++row)
      for (int col = 0; col < 9; ++col)
        places.emplace_back(2.9f * static_cast<float>(col) + (row % 2 ? 1.45f : 0.0f) + 0.7f * layer,
                            -10.0f * static_cast<float>(layer), 2.51f * static_cast<float>(row));
  std::vector<HiveMap::Tile> tiles;
  for (size_t i = 0; i < places.size(); ++i) tiles.push_back({static_cast<int>(i), places[i], true, 10.0f});
  HiveMap map;
  map.Build(places);
  std::mt19937 random(5);
  for (int look = 0; look < 12; ++look) {
    SCOPED_TRACE(look);
    for (size_t i = 0; i < tiles.size();) {
      const unsigned r = random() % 100;
      if (r < 4) {
        tiles.erase(tiles.begin() + static_cast<long>(i));
        continue;
      }
      if (r < 12) tiles[i].intact = false;
      if (!tiles[i].intact) tiles[i].at.x += 0.05f;
      ++i;
    }
    if (look == 6)
      for (HiveMap::Tile& t : tiles)
        if (t.intact) {
          t.at.z += 1.3f;
          break;
        }
    map.Look(tiles, {});
    std::vector<Vec3> now = places;
    for (const HiveMap::Tile& t : tiles) now[static_cast<size_t>(t.index)] = t.at;
    HiveMap fresh;
    fresh.Build(now);
    fresh.Look(tiles, {});
    ASSERT_EQ(map.Cells().size(), fresh.Cells().size());
    for (size_t i = 0; i < map.Cells().size(); ++i) {
      const HiveMap::Cell &a = map.Cells()[i], &b = fresh.Cells()[i];
      ASSERT_EQ(a.index, b.index);
      EXPECT_EQ(a.room, b.room) << "tile " << a.index;
      EXPECT_EQ(a.patch, b.patch) << "tile " << a.index;
      EXPECT_EQ(a.below, b.below) << "tile " << a.index;
    }
  }
  EXPECT_EQ(map.Builds(), 2) << "built once, and again for the moved tile only";
}

}  // namespace
