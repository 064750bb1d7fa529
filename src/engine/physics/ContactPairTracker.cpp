#include "engine/physics/ContactPairTracker.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

ContactPairTracker::Change ExitOf(const ContactPairTracker::Pair& p) {
  return {PairChange::Exit, p.key, p.trigger, -1, p.ends};
}

}  // namespace

ContactPairTracker::ContactPairTracker() {
  // Room for a busy level's pairs from the start, so that the first rounds do not grow the buffers step by
  // step.
  constexpr size_t kReserved = 256;
  live_.reserve(kReserved);
  next_.reserve(kReserved);
  enters_.reserve(kReserved);
  stays_.reserve(kReserved);
}

void ContactPairTracker::Update(const std::vector<Touch>& touching, std::vector<Change>& out) {
  next_.clear();
  enters_.clear();
  stays_.clear();
  // Both sequences are sorted by key: one merge walk finds what ended, what began and what goes on.
  size_t i = 0;  // live_
  for (size_t t = 0; t < touching.size(); ++t) {
    const Touch& touch = touching[t];
    if (t > 0 && !(touching[t - 1].key < touch.key))
      throw std::logic_error("contact pairs must come sorted by key, each once");
    while (i < live_.size() && live_[i].key < touch.key) out.push_back(ExitOf(live_[i++]));
    bool continuing = false;
    if (i < live_.size() && live_[i].key == touch.key) {
      // A pair that changed between trigger and collision is a new contact: the old one ends first.
      continuing = live_[i].trigger == touch.trigger;
      if (!continuing) out.push_back(ExitOf(live_[i]));
      ++i;
    }
    next_.push_back(Pair{touch.key, touch.trigger, touch.ends});
    if (!touch.listened) continue;
    (continuing ? stays_ : enters_)
        .push_back({continuing ? PairChange::Stay : PairChange::Enter, touch.key, touch.trigger,
                    static_cast<int>(t), touch.ends});
  }
  while (i < live_.size()) out.push_back(ExitOf(live_[i++]));
  out.insert(out.end(), enters_.begin(), enters_.end());
  out.insert(out.end(), stays_.begin(), stays_.end());
  live_.swap(next_);
}

void ContactPairTracker::EndPairsOf(uint64_t colliderId, std::vector<Change>& out) {
  std::erase_if(live_, [&](const Pair& p) {
    if (p.key.a != colliderId && p.key.b != colliderId) return false;
    out.push_back(ExitOf(p));
    return true;
  });
}

void ContactPairTracker::EndAll(std::vector<Change>& out) {
  for (const Pair& p : live_) out.push_back(ExitOf(p));
  live_.clear();
}

bool ContactPairTracker::IsAlive(const PairKey& key) const {
  auto it = std::lower_bound(live_.begin(), live_.end(), key,
                             [](const Pair& p, const PairKey& k) { return p.key < k; });
  return it != live_.end() && it->key == key;
}

}  // namespace engine
