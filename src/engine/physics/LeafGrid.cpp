#include "engine/physics/LeafGrid.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The cell is the median leaf's larger side, and at least a 128th of the area's (measured on a race, a
// hive round and the physics benchmark's field of boxes: half the size lists fewer leaves per short probe,
// but long rays cross twice the cells and moving leaves change cells twice as often; it came out slower).
constexpr float kCellPerLeaf = 1.0f;
constexpr float kMinCell = 0.25f;
constexpr float kMaxCell = 64.0f;
constexpr int kMaxCellsPerSide = 128;
constexpr float kMaxCells = 16384.0f;
// A leaf covering more cells than this is looked at by every query instead (a whole floor, a fall zone).
constexpr int kBigCells = 256;
// Leaves larger than this many median leaves do not widen the grid's area.
constexpr float kAreaLeaf = 16.0f;

bool Finite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

}  // namespace

LeafGrid::LeafGrid() {
  keys_.assign(64, nullptr);
  values_.assign(64, kNone);
}

// ---- slot lookup ----

size_t LeafGrid::Bucket(const btDbvtProxy* proxy) const {
  uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(proxy)) >> 4;
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 32)) & (keys_.size() - 1);
}

uint32_t* LeafGrid::FindSlot(const btDbvtProxy* proxy) {
  const size_t mask = keys_.size() - 1;
  for (size_t i = Bucket(proxy);; i = (i + 1) & mask) {
    if (keys_[i] == proxy) return &values_[i];
    if (!keys_[i]) return nullptr;
  }
}

void LeafGrid::GrowTable() {
  std::vector<const btDbvtProxy*> keys(keys_.size() * 2, nullptr);
  std::vector<uint32_t> values(keys.size(), kNone);
  keys.swap(keys_);
  values.swap(values_);
  keyCount_ = 0;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i]) InsertSlot(keys[i], values[i]);
}

void LeafGrid::InsertSlot(const btDbvtProxy* proxy, uint32_t slot) {
  if ((keyCount_ + 1) * 2 > keys_.size()) GrowTable();
  const size_t mask = keys_.size() - 1;
  size_t i = Bucket(proxy);
  while (keys_[i]) i = (i + 1) & mask;
  keys_[i] = proxy;
  values_[i] = slot;
  ++keyCount_;
}

void LeafGrid::EraseSlot(const btDbvtProxy* proxy) {
  const size_t mask = keys_.size() - 1;
  size_t i = Bucket(proxy);
  while (keys_[i] != proxy) {
    if (!keys_[i]) return;
    i = (i + 1) & mask;
  }
  // Backward shift: pull later keys of the probe run into the hole, so lookups never need tombstones.
  for (size_t j = (i + 1) & mask; keys_[j]; j = (j + 1) & mask) {
    const size_t home = Bucket(keys_[j]);
    const bool stays = (i <= j) ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    keys_[i] = keys_[j];
    values_[i] = values_[j];
    i = j;
  }
  keys_[i] = nullptr;
  values_[i] = kNone;
  --keyCount_;
}

// ---- leaves ----

void LeafGrid::Add(btDbvtProxy* proxy) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[slot] = Entry{};
  entries_[slot].proxy = proxy;
  entries_[slot].stamp = 0;
  InsertSlot(proxy, slot);
  ++live_;
  if (built_) Place(slot, CoverOf(*proxy));
}

void LeafGrid::Remove(btDbvtProxy* proxy) {
  uint32_t* found = FindSlot(proxy);
  if (!found) return;
  const uint32_t slot = *found;
  Unplace(slot);
  entries_[slot] = Entry{};
  freeSlots_.push_back(slot);
  EraseSlot(proxy);
  --live_;
  if (live_ == 0) built_ = false;  // the next world starts with a grid of its own
}

void LeafGrid::Update(btDbvtProxy* proxy) {
  if (!built_) return;
  uint32_t* found = FindSlot(proxy);
  if (!found) return;
  const uint32_t slot = *found;
  const Entry& e = entries_[slot];
  const Cover c = CoverOf(*proxy);
  if (e.placed && c.big == e.big && c.outside == e.outside && c.x0 == e.x0 && c.z0 == e.z0 && c.x1 == e.x1 &&
      c.z1 == e.z1)
    return;
  Unplace(slot);
  Place(slot, c);
}

// ---- cells ----

int LeafGrid::CellX(float x) const {
  const float f = (x - ox_) * inv_;
  if (!(f >= 1.0f)) return 0;  // below the area, the first cell, or not a number
  if (f >= static_cast<float>(nx_)) return nx_ - 1;
  return static_cast<int>(f);
}

int LeafGrid::CellZ(float z) const {
  const float f = (z - oz_) * inv_;
  if (!(f >= 1.0f)) return 0;
  if (f >= static_cast<float>(nz_)) return nz_ - 1;
  return static_cast<int>(f);
}

LeafGrid::Cover LeafGrid::CoverOf(const btDbvtProxy& proxy) const {
  const btVector3& mn = proxy.leaf->volume.Mins();
  const btVector3& mx = proxy.leaf->volume.Maxs();
  Cover c{0, 0, -1, -1, true, false};
  if (!Finite(mn.x(), mn.z(), mx.x(), mx.z())) return c;
  c.x0 = CellX(mn.x());
  c.z0 = CellZ(mn.z());
  c.x1 = CellX(mx.x());
  c.z1 = CellZ(mx.z());
  c.outside = mn.x() < ox_ || mn.z() < oz_ || mx.x() > ox_ + static_cast<float>(nx_) * cell_ ||
              mx.z() > oz_ + static_cast<float>(nz_) * cell_;
  // An inverted volume is garbage, but a query must still see what Bullet's own walk would.
  c.big = c.x1 < c.x0 || c.z1 < c.z0 || (c.x1 - c.x0 + 1) * (c.z1 - c.z0 + 1) > kBigCells;
  return c;
}

void LeafGrid::Place(uint32_t slot, const Cover& c) {
  Entry& e = entries_[slot];
  e.x0 = c.x0;
  e.z0 = c.z0;
  e.x1 = c.x1;
  e.z1 = c.z1;
  e.big = c.big;
  e.outside = c.outside;
  e.placed = true;
  if (c.outside) ++outside_;
  if (c.big) {
    big_.push_back(slot);
    return;
  }
  for (int z = c.z0; z <= c.z1; ++z)
    for (int x = c.x0; x <= c.x1; ++x) {
      uint32_t link;
      if (freeLink_ != kNone) {
        link = freeLink_;
        freeLink_ = links_[link].next;
      } else {
        link = static_cast<uint32_t>(links_.size());
        links_.push_back(Link{});
      }
      uint32_t& head = heads_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)];
      links_[link] = Link{slot, head};
      head = link;
    }
}

void LeafGrid::Unplace(uint32_t slot) {
  Entry& e = entries_[slot];
  if (!e.placed) return;
  e.placed = false;
  if (e.outside) --outside_;
  if (e.big) {
    auto it = std::find(big_.begin(), big_.end(), slot);
    *it = big_.back();
    big_.pop_back();
    return;
  }
  for (int z = e.z0; z <= e.z1; ++z)
    for (int x = e.x0; x <= e.x1; ++x) {
      uint32_t* at = &heads_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)];
      while (*at != kNone && links_[*at].entry != slot) at = &links_[*at].next;
      if (*at == kNone) continue;
      const uint32_t link = *at;
      *at = links_[link].next;
      links_[link].next = freeLink_;
      freeLink_ = link;
    }
}

// Rebuilt when many leaves lie outside the area, or the world has grown well past the grid it was built
// for (the first query may come while a level is still being filled). Obstacles that come and go during a
// round do neither, so a running round never rebuilds (a rebuild may allocate).
bool LeafGrid::NeedsBuild() const {
  return !built_ || live_ > 4 * builtCount_ + 64 || outside_ * 4 > live_ + 16;
}

void LeafGrid::Build() {
  // The cell size from the median leaf; the area from the leaves not far larger than it (a fall zone under
  // the whole level goes to the big list and must not stretch the grid).
  scratch_.clear();
  for (const Entry& e : entries_) {
    if (!e.proxy) continue;
    const btVector3& mn = e.proxy->leaf->volume.Mins();
    const btVector3& mx = e.proxy->leaf->volume.Maxs();
    if (!Finite(mn.x(), mn.z(), mx.x(), mx.z()) || mx.x() < mn.x() || mx.z() < mn.z()) continue;
    scratch_.push_back(std::max(mx.x() - mn.x(), mx.z() - mn.z()));
  }
  ox_ = oz_ = 0.0f;
  cell_ = 1.0f;
  nx_ = nz_ = 1;
  if (!scratch_.empty()) {
    auto mid = scratch_.begin() + static_cast<std::ptrdiff_t>(scratch_.size() / 2);
    std::nth_element(scratch_.begin(), mid, scratch_.end());
    const float median = *mid;
    float minX = std::numeric_limits<float>::infinity(), minZ = minX;
    float maxX = -minX, maxZ = -minX;
    for (const Entry& e : entries_) {
      if (!e.proxy) continue;
      const btVector3& mn = e.proxy->leaf->volume.Mins();
      const btVector3& mx = e.proxy->leaf->volume.Maxs();
      if (!Finite(mn.x(), mn.z(), mx.x(), mx.z()) || mx.x() < mn.x() || mx.z() < mn.z()) continue;
      if (std::max(mx.x() - mn.x(), mx.z() - mn.z()) > kAreaLeaf * median) continue;
      minX = std::min(minX, mn.x());
      minZ = std::min(minZ, mn.z());
      maxX = std::max(maxX, mx.x());
      maxZ = std::max(maxZ, mx.z());
    }
    const float w = maxX - minX, d = maxZ - minZ;
    if (std::isfinite(w) && std::isfinite(d)) {
      float cell = std::clamp(median * kCellPerLeaf, kMinCell, kMaxCell);
      cell = std::max({cell, w / kMaxCellsPerSide, d / kMaxCellsPerSide, std::sqrt(w * d / kMaxCells)});
      ox_ = minX;
      oz_ = minZ;
      cell_ = cell;
      nx_ = std::clamp(static_cast<int>(std::ceil(w / cell)), 1, kMaxCellsPerSide);
      nz_ = std::clamp(static_cast<int>(std::ceil(d / cell)), 1, kMaxCellsPerSide);
    }
  }
  inv_ = 1.0f / cell_;
  heads_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(nz_), kNone);
  links_.clear();
  freeLink_ = kNone;
  big_.clear();
  outside_ = 0;
  built_ = true;
  builtCount_ = live_;
  for (uint32_t slot = 0; slot < entries_.size(); ++slot) {
    Entry& e = entries_[slot];
    e.placed = false;
    if (e.proxy) Place(slot, CoverOf(*e.proxy));
  }
  // Room for the leaves that come and go while the level plays, so that they do not allocate.
  links_.reserve(links_.size() * 2 + 256);
  big_.reserve(big_.size() * 2 + 16);
  entries_.reserve(entries_.size() * 2 + 64);
  freeSlots_.reserve(entries_.capacity());
  near_.reserve(live_ + 16);
}

void LeafGrid::Prepare() {
  if (live_ > 0 && NeedsBuild()) Build();
}

// ---- queries ----

void LeafGrid::Visit(uint32_t slot) {
  Entry& e = entries_[slot];
  if (e.stamp == stamp_) return;
  e.stamp = stamp_;
  near_.push_back(e.proxy);
}

const std::vector<btDbvtProxy*>& LeafGrid::Near(const btVector3& from, const btVector3& to) {
  near_.clear();
  if (live_ == 0) return near_;
  if (NeedsBuild()) Build();
  if (++stamp_ == 0) {
    for (Entry& e : entries_) e.stamp = 0;
    stamp_ = 1;
  }
  const float fx = from.x(), fz = from.z(), tx = to.x(), tz = to.z();
  if (!Finite(fx, fz, tx, tz)) {
    for (uint32_t slot = 0; slot < entries_.size(); ++slot)
      if (entries_[slot].proxy) Visit(slot);
    return near_;
  }
  for (uint32_t slot : big_) Visit(slot);
  // Widening against rounding: Bullet's slab test may accept a volume that the segment misses by a few
  // units in the last place of the coordinates involved.
  const float extent =
      std::max({std::fabs(ox_), std::fabs(oz_), std::fabs(ox_ + static_cast<float>(nx_) * cell_),
                std::fabs(oz_ + static_cast<float>(nz_) * cell_)});
  const float reach = std::max({std::fabs(fx), std::fabs(fz), std::fabs(tx), std::fabs(tz)});
  const float pad = 1e-3f + 1e-5f * (extent + reach);
  const float zlo = std::min(fz, tz), zhi = std::max(fz, tz);
  const int r0 = CellZ(zlo - pad), r1 = CellZ(zhi + pad);
  const float dx = tx - fx, dz = tz - fz;
  // Along x (or a single row): every row takes the segment's whole x span.
  const bool whole = r0 == r1 || !(std::fabs(dz) > 1e-6f * std::fabs(dx));
  for (int r = r0; r <= r1; ++r) {
    float xlo = std::min(fx, tx), xhi = std::max(fx, tx);
    if (!whole) {
      // The part of the segment whose z lies in this row, the row widened by the pad.
      const float a = (r == r0 ? zlo : oz_ + static_cast<float>(r) * cell_) - pad;
      const float b = (r == r1 ? zhi : oz_ + static_cast<float>(r + 1) * cell_) + pad;
      const float ta = std::clamp((a - fz) / dz, 0.0f, 1.0f);
      const float tb = std::clamp((b - fz) / dz, 0.0f, 1.0f);
      const float xa = fx + ta * dx, xb = fx + tb * dx;
      xlo = std::min(xa, xb);
      xhi = std::max(xa, xb);
    }
    const int c0 = CellX(xlo - pad), c1 = CellX(xhi + pad);
    const uint32_t* row = &heads_[static_cast<size_t>(r) * static_cast<size_t>(nx_)];
    for (int c = c0; c <= c1; ++c)
      for (uint32_t link = row[c]; link != kNone; link = links_[link].next) Visit(links_[link].entry);
  }
  return near_;
}

}  // namespace engine
