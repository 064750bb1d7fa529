#pragma once
// HiveMap: what the hive looks like to the hive-fall autopilot at one decision: every tile still there, by
// layer, with the intact ones' neighbourhoods (how many intact neighbours, how big the intact patch they
// belong to, how many layers below still hold a tile under them).
//
// The tiles sit where the hive was built until they are touched (a touched tile shakes before it goes), so
// which tiles neighbour which, and which lie under which, is worked out once from the built places; a
// decision only looks up which of them are still intact. An intact tile found away from its built place
// (something moved the hive) has the places taken again before the look.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class HiveMap {
 public:
  static constexpr float kLayerDrop = 10.0f;  // the hive's layers are 10 m apart
  static constexpr float kStep = 3.6f;        // neighbouring tiles are 2.9 m apart
  static constexpr float kUnder = 1.5f;       // a tile this near (flat) on a lower layer lies under it

  /// The layer of a tile at height `y`.
  static int TileLayer(float y);
  /// Flat distance (x and z).
  static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
  }

  /// A tile still there, as the decision sees it.
  struct Tile {
    int index;  // its place in the hive as built (Build's order)
    engine::Vec3 at;
    bool intact;  // never touched
    float life;   // seconds it still carries a runner
  };
  struct Cell {
    int index;
    engine::Vec3 at;
    int layer;
    bool intact;
    float life;
    int room = 0;   // intact neighbours (intact tiles only)
    int patch = 0;  // intact tiles of its patch, itself included (intact tiles only)
    int below = 0;  // layers below still holding an intact tile under it (intact tiles only)
  };

  /// The hive as built: the tiles' places, by index.
  void Build(const std::vector<engine::Vec3>& places);
  /// One decision's view of the tiles still there, in increasing index order; `others` are the other
  /// runners' positions.
  void Look(const std::vector<Tile>& tiles, const std::vector<engine::Vec3>& others);

  const std::vector<Cell>& Cells() const { return cells_; }
  /// Other runners near `p` on its layer eat the tiles there: the closer, the worse.
  float Crowd(const engine::Vec3& p) const;
  /// How good a place to be the intact tile is: room to go on, a big patch, floor below, nobody near.
  float Worth(const Cell& c) const;
  /// Times the places were taken (Build, and again after an intact tile moved).
  int Builds() const { return builds_; }

 private:
  void Link();

  std::vector<engine::Vec3> places_;
  std::vector<int> layers_;
  // Neighbours on the same layer, and tiles under each one on layers below, as index lists.
  std::vector<std::vector<uint32_t>> next_;
  std::vector<std::vector<uint32_t>> under_;
  int builds_ = 0;

  std::vector<Cell> cells_;
  std::vector<engine::Vec3> others_;
  std::vector<int> cellOf_;  // per index: its cell this look, or -1
  std::vector<uint32_t> stack_, members_;
  std::vector<char> seen_;
};
