/*
 * Plays tweens and callbacks along one timeline that the rest of the engine sees as a single
 * tween. The building calls pass through CheckBuildable, put items into a list kept in start order
 * and hand the resulting length to the base class as the duration. During playback Apply turns the
 * eased fraction into seconds, and StepTo moves the playhead there from cursor_, driving the
 * children and firing the callbacks in between. A new loop, unless it is Yoyo, and a rewind put
 * cursor_ back before the start.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Lies below every item time, so a callback at 0 passes the `from < item.at` test on the first
// step. A cursor starting at 0 would skip it.
constexpr double kBeforeStart = -std::numeric_limits<double>::infinity();
}

TweenSequence::TweenSequence() : Tween("Sequence"), cursor_(kBeforeStart) {
  // A sequence's time is its timeline: easing it by default would stretch its intervals.
  SetEase(Ease::Linear);
}

bool TweenSequence::CheckBuildable(const char* what) const {
  // Once inside another sequence its length is fixed there, so it must be complete before it goes in.
  if (HasStarted() || !IsActive() || IsInSequence()) {
    Log::Error(
        "TweenSequence::{}: {} has started, is dead or is inside another sequence; build a sequence "
        "before it plays or is nested",
        what, Describe());
    return false;
  }
  return true;
}

// Marks the tween only after every check has passed, so a refused one is left unmarked.
bool TweenSequence::Adopt(const std::shared_ptr<Tween>& tween, const char* what) {
  if (!CheckBuildable(what)) return false;
  if (!tween || !tween->IsActive()) {
    Log::Error("TweenSequence::{}: the tween is gone (killed or finished) and cannot join {}", what,
               Describe());
    return false;
  }
  if (tween.get() == this || tween->IsInSequence() || tween->HasStarted()) {
    Log::Error("TweenSequence::{}: {} is already playing or in a sequence", what, tween->Describe());
    return false;
  }
  // Place needs a finite end time to work out where the next Append goes.
  if (tween->Loops() < 0) {
    Log::Warn("TweenSequence::{}: {} loops forever, which a sequence cannot hold; it plays once", what,
              tween->Describe());
    tween->SetLoops(1, tween->GetLoopType());
  }
  // From here TweenSystem skips the tween and drops it from its own list; the shared pointer in
  // the item keeps it alive.
  tween->MarkInSequence();
  return true;
}

// With length 2, a 1 second tween placed at 0.5 ends at 1.5: the length stays 2, the next Join
// starts at 0.5 and the next Append at 2.
void TweenSequence::Place(double at, std::shared_ptr<Tween> tween) {
  // Has to be read before the move below empties `tween`.
  const double end = at + tween->FullDuration();
  Item item{at, std::move(tween), {}};
  const auto pos =
      std::upper_bound(items_.begin(), items_.end(), at, [](double t, const Item& i) { return t < i.at; });
  items_.insert(pos, std::move(item));
  lastStart_ = at;
  length_ = std::max(length_, end);
  SetDuration(length_);
}

// Leaves lastStart_ alone, so a Join after a callback still lines up with the last tween. A
// callback placed past the end stretches the sequence to its time.
void TweenSequence::PlaceCallback(double at, Callback callback) {
  Item item{at, nullptr, std::move(callback)};
  const auto pos =
      std::upper_bound(items_.begin(), items_.end(), at, [](double t, const Item& i) { return t < i.at; });
  items_.insert(pos, std::move(item));
  length_ = std::max(length_, at);
  SetDuration(length_);
}

void TweenSequence::Append(std::shared_ptr<Tween> tween) {
  if (Adopt(tween, "Append")) Place(length_, std::move(tween));
}

void TweenSequence::Join(std::shared_ptr<Tween> tween) {
  if (Adopt(tween, "Join")) Place(lastStart_, std::move(tween));
}

void TweenSequence::Insert(float at, std::shared_ptr<Tween> tween) {
  if (Adopt(tween, "Insert")) Place(std::max(0.0f, at), std::move(tween));
}

void TweenSequence::AppendInterval(float seconds) {
  if (!CheckBuildable("AppendInterval")) return;
  length_ += std::max(0.0f, seconds);
  SetDuration(length_);
}

// Every item moves by the same amount, so the order holds without sorting. lastStart_ moves too,
// which keeps Join aligned.
void TweenSequence::PrependInterval(float seconds) {
  if (!CheckBuildable("PrependInterval")) return;
  const double shift = std::max(0.0f, seconds);
  for (Item& i : items_) i.at += shift;
  lastStart_ += shift;
  length_ += shift;
  SetDuration(length_);
}

void TweenSequence::AppendCallback(Callback callback) {
  if (CheckBuildable("AppendCallback")) PlaceCallback(length_, std::move(callback));
}

void TweenSequence::InsertCallback(float at, Callback callback) {
  if (CheckBuildable("InsertCallback")) PlaceCallback(std::max(0.0f, at), std::move(callback));
}

// One running child with a dead link makes the whole sequence count as dead, and TweenSystem then
// drops it silently. Finished children no longer matter.
bool TweenSequence::LinksAlive() const {
  if (!Tween::LinksAlive()) return false;
  for (const Item& i : items_)
    if (i.tween && i.tween->IsActive() && !i.tween->LinksAlive()) return false;
  return true;
}

bool TweenSequence::Targets(const void* key) const {
  if (Tween::Targets(key)) return true;
  for (const Item& i : items_)
    if (i.tween && i.tween->IsActive() && i.tween->Targets(key)) return true;
  return false;
}

void TweenSequence::Begin() {
  cursor_ = kBeforeStart;
}

// The clamp keeps an overshooting ease on the timeline: 1.1 of a length of 2 gives 2.2, which
// becomes 2.
void TweenSequence::Apply(int loop, double fraction) {
  const double length = length_;
  StepTo(std::clamp(EasedFraction(loop, fraction) * length, 0.0, length));
}

void TweenSequence::OnLoopStart(int /*loop*/) {
  switch (GetLoopType()) {
    case LoopType::Yoyo:
      return;  // the playhead turns round where it is
    case LoopType::Restart:
      // Goes from last to first so that, where several children move the same target, the earliest
      // one writes its start value last and that value stays.
      for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->tween && it->tween->IsActive()) it->tween->Rewind(false);
      break;
    case LoopType::Incremental:
      for (Item& i : items_)
        if (i.tween) i.tween->Rewind(true);
      break;
  }
  cursor_ = kBeforeStart;
}

void TweenSequence::OnRewound() {
  for (Item& i : items_)
    if (i.tween) i.tween->Rewind(true);
  cursor_ = kBeforeStart;
}

void TweenSequence::StepTo(double time) {
  const double from = cursor_;
  if (time >= from) {
    for (size_t k = 0; k < items_.size(); ++k) {
      // The item vector is not changed once playing (building is refused), so references stay valid.
      Item& item = items_[k];
      if (!item.tween) {
        // The start of the step is excluded and its end included, so steps 0.9 to 1.0 to 1.1 fire
        // a callback at 1.0 once.
        if (from < item.at && item.at <= time) {
          Invoke(item.callback, "sequence callback");
          // The callback may have killed this sequence, so the walk must stop here.
          if (!IsActive()) return;
        }
        continue;
      }
      Tween& t = *item.tween;
      if (!t.IsActive()) continue;
      // Not reached yet (a rewound tween counts as not reached until the playhead gets to it again).
      if (time < item.at && (!t.HasStarted() || t.NeedsApply())) continue;
      // A child passed over in one large step still lands on its end: placed at 1 and 0.5 long, at
      // time 2 it gets 0.5.
      const double local = std::clamp(time - item.at, 0.0, t.FullDuration());
      // A child already resting at this time is not written again, so it does not overwrite a
      // later child on the same target.
      if (!t.HasStarted() || t.NeedsApply() || local != t.Elapsed()) t.GoTo(local);
      if (!IsActive()) return;
    }
  } else {
    // Undoes later items first. The test before the decrement lets the unsigned index stop at 0
    // without wrapping.
    for (size_t k = items_.size(); k-- > 0;) {
      Item& item = items_[k];
      if (!item.tween) {
        // Mirrors the forward test: a callback at 1.0 that fired when the playhead stopped there
        // does not fire again as it turns back.
        if (time <= item.at && item.at < from) {
          Invoke(item.callback, "sequence callback");
          if (!IsActive()) return;
        }
        continue;
      }
      Tween& t = *item.tween;
      if (!t.IsActive() || !t.HasStarted()) continue;
      const double local = std::clamp(time - item.at, 0.0, t.FullDuration());
      if (t.NeedsApply() || local != t.Elapsed()) t.GoTo(local);
      if (!IsActive()) return;
    }
  }
  cursor_ = time;
}

}  // namespace engine
