/*
 * Turns the list of remaining tiles into scored cells for one decision. Build links the tiles once
 * by place; Look renews the links if an intact tile has moved, then fills each intact cell's room,
 * below and patch. Crowd and Worth use the runner positions stored by the last Look, so Look has
 * to come first.
 */
#include "game/modes/HiveMap.h"

#include <algorithm>
#include <bit>
#include <cmath>

using engine::Vec3;

// Layers count downwards from height 0, to the nearest: y = -19 gives 1.9, so layer 2.
int HiveMap::TileLayer(float y) {
  return static_cast<int>(std::lround(-y / kLayerDrop));
}

void HiveMap::Build(const std::vector<Vec3>& places) {
  places_ = places;
  Link();
}

void HiveMap::Link() {
  ++builds_;
  const size_t n = places_.size();
  layers_.resize(n);
  for (size_t i = 0; i < n; ++i) layers_[i] = TileLayer(places_[i].y);
  next_.assign(n, {});
  under_.assign(n, {});
  // Visits each pair once, so the work grows with the square of the tile count, which is why the
  // links are kept between looks.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const int li = layers_[i], lj = layers_[j];
      if (li == lj) {
        if (Flat(places_[i], places_[j]) < kStep) {
          next_[i].push_back(static_cast<uint32_t>(j));
          next_[j].push_back(static_cast<uint32_t>(i));
        }
      } else if (lj > li && lj < 32) {
        if (Flat(places_[j], places_[i]) < kUnder) under_[i].push_back(static_cast<uint32_t>(j));
      } else if (li > lj && li < 32) {
        if (Flat(places_[i], places_[j]) < kUnder) under_[j].push_back(static_cast<uint32_t>(i));
      }
    }
}

void HiveMap::Look(const std::vector<Tile>& tiles, const std::vector<Vec3>& others) {
  others_ = others;
  // The links hold while every intact tile is where it was built.
  bool moved = false;
  for (const Tile& t : tiles) {
    const size_t k = static_cast<size_t>(t.index);
    if (k >= places_.size()) {
      places_.resize(k + 1, t.at);
      moved = true;
    } else if (t.intact && t.at != places_[k]) {
      moved = true;
    }
  }
  if (moved) {
    for (const Tile& t : tiles) places_[static_cast<size_t>(t.index)] = t.at;
    Link();
  }

  cells_.clear();
  // Tiles absent from this look keep -1 and so count as not intact.
  cellOf_.assign(places_.size(), -1);
  for (const Tile& t : tiles) {
    cellOf_[static_cast<size_t>(t.index)] = static_cast<int>(cells_.size());
    cells_.push_back({t.index, t.at, TileLayer(t.at.y), t.intact, t.life});
  }
  auto intact = [this](uint32_t index) {
    const int c = cellOf_[index];
    return c >= 0 && cells_[static_cast<size_t>(c)].intact;
  };
  for (Cell& c : cells_) {
    if (!c.intact) continue;
    const size_t k = static_cast<size_t>(c.index);
    for (uint32_t j : next_[k]) c.room += intact(j) ? 1 : 0;
    unsigned layers = 0;
    for (uint32_t j : under_[k])
      if (intact(j)) layers |= 1u << layers_[j];
    // Counts layers, not tiles: two intact tiles under it on layer 2 and one on layer 4 set two
    // bits, so below is 2.
    c.below = std::popcount(layers);
  }
  // Patches: a flood fill over intact neighbours (of the same layer, as the links are).
  seen_.assign(cells_.size(), 0);
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (!cells_[i].intact || seen_[i]) continue;
    members_.clear();
    stack_.assign(1, static_cast<uint32_t>(i));
    seen_[i] = 1;
    while (!stack_.empty()) {
      const uint32_t k = stack_.back();
      stack_.pop_back();
      members_.push_back(k);
      for (uint32_t j : next_[static_cast<size_t>(cells_[k].index)]) {
        if (!intact(j)) continue;
        const uint32_t m = static_cast<uint32_t>(cellOf_[j]);
        if (!seen_[m]) {
          // Marked when pushed, not when popped; otherwise a tile reached from two neighbours
          // would be counted twice in the patch.
          seen_[m] = 1;
          stack_.push_back(m);
        }
      }
    }
    for (uint32_t k : members_) cells_[k].patch = static_cast<int>(members_.size());
  }
}

// Runners more than 2 m above or below are ignored. At 2 m flat distance one adds 4 + 0.4 * 6 =
// 6.4, at 5 m only 1.2.
float HiveMap::Crowd(const Vec3& p) const {
  float crowd = 0;
  for (const Vec3& o : others_) {
    if (std::abs(o.y - p.y) > 2.0f) continue;
    const float d = Flat(o, p);
    if (d < 3.0f) crowd += 4.0f;
    if (d < 8.0f) crowd += 0.4f * (8.0f - d);
  }
  return crowd;
}

// The patch stops counting at 40 tiles, worth 6 at most. Room 6, patch 50 and below 3 give 9 + 6 +
// 3 = 18; a crowd can push the result below zero.
float HiveMap::Worth(const Cell& c) const {
  return 1.5f * static_cast<float>(c.room) + 0.15f * static_cast<float>(std::min(c.patch, 40)) +
         1.0f * static_cast<float>(c.below) - Crowd(c.at);
}
