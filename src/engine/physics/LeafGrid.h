#pragma once
// LeafGrid: the leaves of Bullet's broadphase tree on a uniform grid over the ground plane (x and z), for ray
// queries. Internal to the physics layer: IndexedBroadphase tells it when a leaf comes, goes or may have
// changed its volume, and asks it for the leaves near a segment.
//
// A leaf is listed in every cell that the x/z rectangle of its volume covers. The cells on the grid's border
// reach out to infinity, so a leaf outside the grid's area is listed in border cells: it is looked at more
// often, never missed. Leaves covering very many cells, and leaves whose volume is not finite, sit in one
// list that every query looks at. The area and the cell size come from the leaves when the grid is built: at
// the first step or query, and again once the leaves have outgrown it (four times as many, or a quarter of
// them outside).
//
// Near() reports each leaf at most once, in no particular order: every leaf listed in a cell that the
// segment's x/z path passes through, the path widened a little against rounding. It is a superset of the
// leaves whose volume the segment touches; the caller tests the volumes themselves. Storage is reused, so
// once it has grown to the world's size neither queries nor moves allocate.
#include <cstddef>
#include <cstdint>
#include <vector>

class btVector3;
struct btDbvtProxy;

namespace engine {

class LeafGrid {
 public:
  LeafGrid();

  void Add(btDbvtProxy* proxy);
  void Remove(btDbvtProxy* proxy);
  /// The leaf's volume may have changed (it is read from proxy->leaf).
  void Update(btDbvtProxy* proxy);
  size_t Size() const { return live_; }

  /// Builds the grid now if a query would (the broadphase calls it at every step, so that the first query of
  /// a round does not pay for it).
  void Prepare();
  /// The leaves near the segment (a buffer reused by the next call).
  const std::vector<btDbvtProxy*>& Near(const btVector3& from, const btVector3& to);

  // The grid's shape, for tests and statistics (meaningful once a query has built it).
  float CellSize() const { return cell_; }
  float OriginX() const { return ox_; }
  float OriginZ() const { return oz_; }
  int CellsX() const { return nx_; }
  int CellsZ() const { return nz_; }
  size_t BigLeaves() const { return big_.size(); }

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  struct Entry {
    btDbvtProxy* proxy = nullptr;          // null: a free slot
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // cells covered (inclusive); empty while not placed
    bool big = false;
    bool outside = false;  // reaches beyond the grid's area
    bool placed = false;
    uint32_t stamp = 0;
  };
  struct Link {
    uint32_t entry;
    uint32_t next;
  };
  struct Cover {
    int x0, z0, x1, z1;
    bool big, outside;
  };

  bool NeedsBuild() const;
  void Build();
  Cover CoverOf(const btDbvtProxy& proxy) const;
  void Place(uint32_t slot, const Cover& c);
  void Unplace(uint32_t slot);
  int CellX(float x) const;
  int CellZ(float z) const;
  void Visit(uint32_t slot);

  // Slot lookup by proxy: open addressing with linear probing (no allocation per add once grown).
  uint32_t* FindSlot(const btDbvtProxy* proxy);
  void InsertSlot(const btDbvtProxy* proxy, uint32_t slot);
  void EraseSlot(const btDbvtProxy* proxy);
  size_t Bucket(const btDbvtProxy* proxy) const;
  void GrowTable();

  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  size_t live_ = 0;
  std::vector<const btDbvtProxy*> keys_;
  std::vector<uint32_t> values_;
  size_t keyCount_ = 0;

  bool built_ = false;
  size_t builtCount_ = 0;
  size_t outside_ = 0;
  float ox_ = 0.0f, oz_ = 0.0f, cell_ = 1.0f, inv_ = 1.0f;
  int nx_ = 1, nz_ = 1;
  std::vector<uint32_t> heads_;  // first link of each cell
  std::vector<Link> links_;
  uint32_t freeLink_ = kNone;
  std::vector<uint32_t> big_;  // slots of the big leaves

  uint32_t stamp_ = 0;
  std::vector<btDbvtProxy*> near_;
  std::vector<float> scratch_;
};

}  // namespace engine
