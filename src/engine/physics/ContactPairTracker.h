#pragma once
// ContactPairTracker: which collider pairs touch, from one physics step to the next, and what changed.
// It knows nothing of Bullet: each step the world hands it the pairs that touch now (plain records, sorted
// by key), and it answers with the changes in delivery order:
//   every exit (pairs that stopped touching, or whose kind changed between trigger and collision), then
//   every enter, then every stay, each group ordered by the pair's key (the colliders' instance ids, i.e.
//   creation order), so that a seeded run replays identically.
// Pairs nobody listens to are tracked as well (a listener may appear while they touch, and then hears a
// stay and, later, the exit) but make no enter or stay.
//
// Storage is two sorted vectors swapped each step: after the first steps of a round nothing is allocated.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class RigidBody;

/// A collider pair, the older collider (lower instance id) first.
struct PairKey {
  uint64_t a = 0;
  uint64_t b = 0;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

/// Who a pair's hooks go to: the two colliders and the bodies they belonged to when the pair was last seen.
struct PairEnds {
  Handle<Collider> a, b;
  Handle<RigidBody> bodyA, bodyB;
};

enum class PairChange { Enter, Stay, Exit };

class ContactPairTracker {
 public:
  ContactPairTracker();
  /// A pair touching in this step.
  struct Touch {
    PairKey key;
    bool trigger = false;
    /// Some node of the pair has a component that may hear it.
    bool listened = false;
    PairEnds ends;
  };
  /// One change to deliver. `touch` indexes the step's touches for enters and stays; -1 for exits.
  struct Change {
    PairChange change = PairChange::Enter;
    PairKey key;
    bool trigger = false;
    int touch = -1;
    PairEnds ends;
  };

  /// Diffs the touches of this step (sorted by key, no key twice) against the pairs alive after the last
  /// one and appends the changes to `out` in delivery order. Afterwards the touches are the live pairs.
  void Update(const std::vector<Touch>& touching, std::vector<Change>& out);
  /// Ends at once every live pair of the collider with this instance id (it left the world): appends their
  /// exits to `out`, in key order.
  void EndPairsOf(uint64_t colliderId, std::vector<Change>& out);
  /// Ends every live pair (the world is cleared): appends their exits in key order.
  void EndAll(std::vector<Change>& out);

  /// True while the pair touches with these two colliders.
  bool IsAlive(const PairKey& key) const;
  size_t Count() const { return live_.size(); }
  struct Pair {
    PairKey key;
    bool trigger = false;
    PairEnds ends;
  };
  /// The live pairs, in key order.
  const std::vector<Pair>& Pairs() const { return live_; }

 private:
  std::vector<Pair> live_;
  std::vector<Pair> next_;              // reused: the live pairs being built by Update
  std::vector<Change> enters_, stays_;  // reused: Update's groups before they join `out`
};

}  // namespace engine
