#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the scene's scheduler, in the
// "timed sequences and delayed calls" phase of the frame (after the per-frame hooks).
//
//   Sequence Blink() {
//     co_await WaitSeconds(0.5f);        // scaled time: stops while the time scale is 0
//     co_await WaitSecondsRealtime(1);  // unscaled
//     co_await WaitFrames(1);           // the next frame
//     co_await OtherSequence();         // runs it to its end
//   }
//   behaviour->StartSequence(Blink());
//
// A started sequence runs at once up to its first wait. A wait never ends in the frame it began. Stopping
// a sequence destroys its coroutine frame (locals are destructed, nothing after the wait runs).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/FramePool.h"

namespace engine {

class Behaviour;
class SequenceScheduler;

struct SequenceWait {
  enum class Kind { None, Frames, Seconds, Realtime, Until, Child };
  Kind kind = Kind::None;
  int64_t startFrame = 0;
  int64_t frames = 0;
  double until = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<bool> childDone;
};

class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    std::shared_ptr<bool> done = std::allocate_shared<bool>(FramePoolAllocator<bool>{}, false);
    Behaviour* owner = nullptr;
    SequenceScheduler* scheduler = nullptr;
    std::exception_ptr error;

    // Frames come from the pool: sequences start and end all round (a jump, a knock-down, a window's fade).
    static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FramePool::Free(frame, size); }

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  /// Awaiting a sequence inside another runs it (under the same owner) and resumes when it has ended.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  friend struct ChildAwaiter;
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Sequence::ChildAwaiter {
  Sequence child;
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Sequence::ChildAwaiter Sequence::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

/// Suspends until `frames` frames have passed (1: the next frame).
struct WaitFrames {
  int64_t frames;
  explicit WaitFrames(int64_t n = 1) : frames(n) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Suspends for `seconds` of scaled game time.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Suspends for `seconds` of unscaled time (runs while the game is paused by time scale 0).
struct WaitSecondsRealtime {
  double seconds;
  explicit WaitSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Suspends until `predicate` returns true (checked once per frame, from the next frame on).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
