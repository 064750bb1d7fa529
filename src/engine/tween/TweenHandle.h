#pragma once
// TweenHandle: game code's reference to a running tween, with the fluent options of the common tween
// libraries:
//
//   _effect = Tweens::Scale(node, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo);
//   Tweens::Move(node, target, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Close(); });
//
// A handle never keeps a tween alive: once the tween is finished or killed (or its target destroyed) the
// handle answers IsActive() == false, and every call on it does nothing. Copying is cheap.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"

namespace engine {

/// The options every handle has; `Self` is the handle type the chain returns.
template <class Self>
class BasicTweenHandle {
 public:
  BasicTweenHandle() = default;
  explicit BasicTweenHandle(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

  /// Default: OutQuad for tweens, Linear for sequences.
  Self& SetEase(Ease ease) {
    return With([&](Tween& t) { t.SetEase(ease); });
  }
  /// `loops` >= 1, or -1 for forever. Yoyo: each direction counts as a loop (2 loops = out and back).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return With([&](Tween& t) { t.SetLoops(loops, type); });
  }
  /// Seconds before the tween starts (once, before the first loop).
  Self& SetDelay(float seconds) {
    return With([&](Tween& t) { t.SetDelay(seconds); });
  }
  /// Plays on unscaled time: keeps running while the time scale is 0.
  Self& SetUnscaledTime(bool unscaled = true) {
    return With([&](Tween& t) { t.SetUnscaled(unscaled); });
  }
  /// The common libraries' name for SetUnscaledTime ("update independently of the time scale").
  Self& SetUpdate(bool independentOfTimeScale) { return SetUnscaledTime(independentOfTimeScale); }
  Self& SetId(std::string id) {
    return With([&](Tween& t) { t.SetId(std::move(id)); });
  }
  Self& SetId(int64_t id) {
    return With([&](Tween& t) { t.SetIntId(id); });
  }
  /// Makes Kill(target) match this tween (tweens made by Tweens:: already target what they change).
  template <class T>
  Self& SetTarget(const T* target) {
    return With([&](Tween& t) { t.SetTargetKey(TweenTargetKey(target)); });
  }
  /// Kills the tween silently once `owner` is destroyed (use it for To() tweens whose accessors capture
  /// an object).
  Self& SetLink(Node* owner) {
    return With([&](Tween& t) { t.LinkTo(owner); });
  }
  Self& SetLink(Component* owner) {
    return With([&](Tween& t) { t.LinkTo(owner); });
  }

  Self& OnStart(Tween::Callback c) {
    return With([&](Tween& t) { t.OnStart(std::move(c)); });
  }
  /// After every applied step.
  Self& OnUpdate(Tween::Callback c) {
    return With([&](Tween& t) { t.OnUpdate(std::move(c)); });
  }
  /// After each loop (the last one included).
  Self& OnStepComplete(Tween::Callback c) {
    return With([&](Tween& t) { t.OnStepComplete(std::move(c)); });
  }
  /// Once, when the tween reaches its end (or Complete() is called); not when it is killed.
  Self& OnComplete(Tween::Callback c) {
    return With([&](Tween& t) { t.OnComplete(std::move(c)); });
  }
  /// When it is killed or has completed (not when its target was destroyed).
  Self& OnKill(Tween::Callback c) {
    return With([&](Tween& t) { t.OnKill(std::move(c)); });
  }

  Self& Pause() {
    return With([](Tween& t) { t.Pause(); });
  }
  Self& Play() {
    return With([](Tween& t) { t.Play(); });
  }
  /// Stops the tween where it is; with `complete` it jumps to the end and runs OnComplete first.
  void Kill(bool complete = false) {
    if (auto t = Live()) t->Kill(complete);
  }
  /// Jumps to the end, runs OnComplete and kills the tween.
  void Complete() {
    if (auto t = Live()) t->Complete();
  }

  /// Alive: neither finished, killed, nor dropped with its target.
  bool IsActive() const { return Live() != nullptr; }
  /// Active and not paused.
  bool IsPlaying() const {
    auto t = Live();
    return t && !t->IsPaused();
  }
  bool IsGone() const { return !IsActive(); }
  explicit operator bool() const { return IsActive(); }
  /// Seconds played, delay included (0 once gone).
  float Elapsed() const {
    auto t = Live();
    return t ? static_cast<float>(t->Elapsed()) : 0.0f;
  }
  int CompletedLoops() const {
    auto t = Live();
    return t ? t->CompletedLoops() : 0;
  }
  /// Forgets the tween (does not kill it).
  void Reset() { tween_.reset(); }

  /// The tween itself, or null once gone (sequences and tests).
  std::shared_ptr<Tween> Lock() const { return Live(); }

 protected:
  std::shared_ptr<Tween> Live() const {
    auto t = tween_.lock();
    if (!t || !t->IsActive()) return nullptr;
    if (!t->LinksAlive()) {
      t->KillSilently();
      return nullptr;
    }
    return t;
  }
  template <class Fn>
  Self& With(Fn&& fn) {
    if (auto t = Live()) fn(*t);
    return static_cast<Self&>(*this);
  }

 private:
  std::weak_ptr<Tween> tween_;
};

class TweenHandle final : public BasicTweenHandle<TweenHandle> {
 public:
  using BasicTweenHandle<TweenHandle>::BasicTweenHandle;

  /// The end value is added to the start value ("by" instead of "to"). Not for shakes and sequences.
  TweenHandle& SetRelative(bool relative = true) {
    return With([&](Tween& t) {
      if (!t.SetRelative(relative))
        throw std::logic_error("SetRelative: " + t.Describe() + " has no end value");
    });
  }
  /// Plays from the end value to the current value; the end value is applied at once.
  TweenHandle& From() {
    return With([&](Tween& t) {
      if (!t.SetFromEnd()) throw std::logic_error("From: " + t.Describe() + " has no end value");
    });
  }
  /// Starts from `value` instead of the current value; applied at once. T must be the tweened type:
  /// float for one-axis moves, fades and To(float), Vec3 for moves, scales and rotations (Euler degrees),
  /// Color for colour tweens.
  template <class T>
  TweenHandle& From(const T& value) {
    return With([&](Tween& t) {
      auto* typed = dynamic_cast<Tweener<T>*>(&t);
      if (!typed)
        throw std::logic_error("From(value): " + t.Describe() + " does not tween a " + typeid(T).name());
      typed->SetFrom(value);
    });
  }
};

}  // namespace engine
