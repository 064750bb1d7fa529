/*
 * Runs coroutine sequences and delayed calls, both advanced by Tick. A co_await stores a
 * SequenceWait in the coroutine's promise, Ready checks it on later ticks, and Resume runs the
 * coroutine on to its next wait. Stopping empties an entry's handle or sets its cancelled flag,
 * and Tick erases such entries after its walks, so indices hold while coroutines and calls add or
 * stop others. Coroutines being resumed are listed in executing_, which leaves the destruction of
 * a running one to Resume.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Slack for rounding in summed frame times: a wait due at 2.5 also ends at 2.49999995.
constexpr double kTimeEpsilon = 1e-7;

std::string OwnerName(const Handle<Behaviour>& owner) {
  if (Behaviour* b = owner.Get())
    return b->GetNode() ? b->GetNode()->Path() + " (" + b->TypeName() + ")" : "?";
  return "(gone)";
}
}  // namespace

// Room for a busy scene's sequences from the start: a race runs a hundred or more at once (every runner's
// own, the obstacles', the HUD's), and growing the list mid-race would allocate in a frame.
SequenceScheduler::SequenceScheduler() {
  running_.reserve(256);
  executing_.reserve(16);
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& r : running_)
    if (r.handle) r.handle.destroy();
}

void WaitFrames::await_suspend(Sequence::Handle h) const {
  auto& w = h.promise().wait;
  // Starting from a fresh wait drops what the last one held, such as a predicate and its captures.
  w = SequenceWait{};
  w.kind = SequenceWait::Kind::Frames;
  w.startFrame = Time::FrameCount();
  // At least one frame, so WaitFrames(0) also ends in the next frame: begun in frame 10, it is
  // ready at 11.
  w.frames = std::max<int64_t>(1, frames);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  auto& w = h.promise().wait;
  w = SequenceWait{};
  w.kind = SequenceWait::Kind::Seconds;
  w.startFrame = Time::FrameCount();
  w.until = Time::TimeSinceStart() + seconds;
}

void WaitSecondsRealtime::await_suspend(Sequence::Handle h) const {
  auto& w = h.promise().wait;
  w = SequenceWait{};
  w.kind = SequenceWait::Kind::Realtime;
  w.startFrame = Time::FrameCount();
  w.until = Time::RealtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  auto& w = h.promise().wait;
  w = SequenceWait{};
  w.kind = SequenceWait::Kind::Until;
  w.startFrame = Time::FrameCount();
  w.predicate = predicate;
}

bool Sequence::ChildAwaiter::await_suspend(Handle parent) {
  SequenceScheduler* scheduler = parent.promise().scheduler;
  // Copied first, because the child may end inside StartChild, and Resume then destroys its frame
  // and promise. final_suspend sets the flag even after an exception, so a failed child is logged
  // and the parent goes on.
  auto done = child.handle_.promise().done;
  if (!scheduler) {
    // Not under a scheduler (should not happen): run the child inline as far as it goes.
    child.handle_.resume();
    return !*done;
  }
  scheduler->StartChild(parent, std::move(child));
  if (*done) return false;  // finished at once: continue the parent without a frame of delay
  auto& w = parent.promise().wait;
  w = SequenceWait{};
  w.kind = SequenceWait::Kind::Child;
  w.childDone = done;
  return true;
}

uint64_t SequenceScheduler::Start(Behaviour* owner, Sequence sequence) {
  if (!sequence.Valid()) return 0;
  Sequence::Handle h = sequence.Release();
  // Must be set before the first Resume: awaiting another sequence reads the owner and scheduler
  // from this promise.
  h.promise().owner = owner;
  h.promise().scheduler = this;
  uint64_t id = nextId_++;
  running_.push_back(Running{id, h, Handle<Behaviour>(owner), owner});
  // Runs up to the first wait. A sequence that ends before one returns 0, as nothing is left to
  // stop.
  if (!Resume(running_.size() - 1)) return 0;
  return id;
}

uint64_t SequenceScheduler::StartChild(Sequence::Handle parent, Sequence child) {
  return Start(parent.promise().owner, std::move(child));
}

bool SequenceScheduler::Resume(size_t index) {
  Sequence::Handle h = running_[index].handle;
  const uint64_t id = running_[index].id;
  executing_.push_back(h.address());
  h.resume();  // may push to running_ (entries are only erased by Tick, after its walk): `index` still holds
  executing_.pop_back();
  Running* entry = index < running_.size() && running_[index].id == id ? &running_[index] : nullptr;
  if (!entry) {
    auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
    if (it != running_.end()) entry = &*it;
  }
  // An emptied handle means that StopEntry was called during the resume and left the frame for
  // this function to destroy.
  const bool stopped = !entry || !entry->handle;
  if (h.promise().error) {
    const Handle<Behaviour> owner = entry ? entry->owner : Handle<Behaviour>();
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      Log::Error("timed sequence of {} failed: {}", OwnerName(owner), e.what());
    } catch (...) {
      Log::Error("timed sequence of {} failed with an unknown exception", OwnerName(owner));
    }
  }
  if (h.done() || h.promise().error || stopped) {
    // Cleared before destroy(), so a local's destructor that stops this sequence finds nothing
    // left to destroy. The promise could still be read above because final_suspend keeps an ended
    // frame alive.
    if (entry) entry->handle = {};
    h.destroy();
    return false;
  }
  return true;
}

bool SequenceScheduler::Ready(const SequenceWait& w) const {
  const int64_t frame = Time::FrameCount();
  switch (w.kind) {
    case SequenceWait::Kind::None:
      return true;
    case SequenceWait::Kind::Frames:
      return frame >= w.startFrame + w.frames;
    case SequenceWait::Kind::Seconds:
      return frame > w.startFrame && Time::TimeSinceStart() + kTimeEpsilon >= w.until;
    case SequenceWait::Kind::Realtime:
      return frame > w.startFrame && Time::RealtimeSinceStartup() + kTimeEpsilon >= w.until;
    case SequenceWait::Kind::Until:
      return frame > w.startFrame && w.predicate && w.predicate();
    case SequenceWait::Kind::Child:
      // A parent sits before its child in running_, so Tick has passed it when the child ends
      // there, and it resumes on the next Tick.
      return w.childDone && *w.childDone;
  }
  return true;
}

void SequenceScheduler::Tick() {
  // Sequences started during this walk lie beyond count; Start has already run them to their first
  // wait.
  const size_t count = running_.size();
  for (size_t i = 0; i < count && i < running_.size(); ++i) {
    if (!running_[i].handle) continue;
    if (!running_[i].owner) {  // owner deleted without a removal (should not happen): drop it
      running_[i].handle.destroy();
      running_[i].handle = {};
      continue;
    }
    if (!Ready(running_[i].handle.promise().wait)) continue;
    Resume(i);
  }
  std::erase_if(running_, [](const Running& r) { return !r.handle; });

  const size_t delayedCount = delayed_.size();
  const int64_t frame = Time::FrameCount();
  for (size_t i = 0; i < delayedCount && i < delayed_.size(); ++i) {
    Delayed& d = delayed_[i];
    if (d.cancelled) continue;
    if (!d.owner) {
      d.cancelled = true;
      continue;
    }
    if (frame <= d.startFrame || Time::TimeSinceStart() + kTimeEpsilon < d.due) continue;
    std::function<void()> call = d.call;  // the call may add invokes and move the vector
    // Settled before the call, so the call can cancel its own repeat and d is not touched once the
    // vector may have moved. Adding repeat to due keeps the schedule free of drift: due 1.0 with
    // repeat 0.5, run at 1.1, is next due at 1.5, not 1.6.
    if (d.repeat > 0) {
      d.due += d.repeat;
    } else {
      d.cancelled = true;
    }
    try {
      call();
    } catch (const std::exception& e) {
      Log::Error("delayed call failed: {}", e.what());
    }
  }
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

bool SequenceScheduler::IsExecuting(Sequence::Handle h) const {
  return std::find(executing_.begin(), executing_.end(), h.address()) != executing_.end();
}

void SequenceScheduler::StopEntry(Running& r) {
  if (!r.handle) return;
  Sequence::Handle h = r.handle;
  r.handle = {};
  // A sequence stopped while it runs (it stopped itself, or a sequence it started did) is destroyed by
  // Resume as soon as it suspends.
  if (!IsExecuting(h)) h.destroy();
}

void SequenceScheduler::Stop(uint64_t id) {
  for (auto& r : running_)
    if (r.id == id) StopEntry(r);
}

void SequenceScheduler::StopAll(const Behaviour* owner) {
  // Matched by raw address, which also works when the owner's handle no longer resolves; the
  // pointer is not dereferenced.
  for (auto& r : running_)
    if (r.ownerKey == owner) StopEntry(r);
}

size_t SequenceScheduler::RunningCount(const Behaviour* owner) const {
  return static_cast<size_t>(std::count_if(running_.begin(), running_.end(), [owner](const Running& r) {
    return r.handle && r.ownerKey == owner;
  }));
}

size_t SequenceScheduler::RunningCount() const {
  return static_cast<size_t>(
      std::count_if(running_.begin(), running_.end(), [](const Running& r) { return r.handle; }));
}

void SequenceScheduler::Invoke(Behaviour* owner, std::string name, double delay, double repeatRate,
                               std::function<void()> call) {
  delayed_.push_back(Delayed{std::move(name), Handle<Behaviour>(owner), owner, Time::TimeSinceStart() + delay,
                             Time::FrameCount(), repeatRate, std::move(call)});
}

void SequenceScheduler::CancelInvoke(const Behaviour* owner, const std::string& name) {
  // Marks all of the owner's invokes of that name and leaves erasing to Tick, because a delayed
  // call may cancel while Tick walks the list.
  for (auto& d : delayed_)
    if (d.ownerKey == owner && d.name == name) d.cancelled = true;
}

void SequenceScheduler::CancelAllInvokes(const Behaviour* owner) {
  for (auto& d : delayed_)
    if (d.ownerKey == owner) d.cancelled = true;
}

bool SequenceScheduler::IsInvoking(const Behaviour* owner, const std::string& name) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const Delayed& d) { return !d.cancelled && d.ownerKey == owner && d.name == name; });
}

void SequenceScheduler::ForgetOwner(const Behaviour* owner) {
  StopAll(owner);
  CancelAllInvokes(owner);
}

}  // namespace engine
