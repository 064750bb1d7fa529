#pragma once
// Tweener<T>: a tween of one value of type T (float, Vec3, Color) read and written through a getter and a
// setter. Every kind of Tweens:: (moves, rotations, scales, fades, any float or colour) is one of these
// with the right accessors. T needs +, - and multiplication by a float.
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  /// Adjusts the end value once the start value is known (absolute rotations take the short way).
  using EndResolver = std::function<T(const T& start, const T& end)>;

  /// `kind` is a static string for logs ("Move"); `seconds` per loop.
  Tweener(const char* kind, Getter getter, Setter setter, const T& end, float seconds)
      : Tween(kind), getter_(std::move(getter)), setter_(std::move(setter)), endInput_(end) {
    SetDuration(seconds);
  }

  void SetEndResolver(EndResolver resolver) { resolver_ = std::move(resolver); }

  bool SetRelative(bool relative) override {
    relative_ = relative;
    return true;
  }

  /// Starts from `value` instead of the current value; `value` is applied at once.
  void SetFrom(const T& value) {
    from_ = value;
    hasFrom_ = true;
    if (LinksAlive()) setter_(value);
  }

  bool SetFromEnd() override {
    if (!LinksAlive()) return true;
    const T current = getter_();
    SetFrom(relative_ ? current + endInput_ : endInput_);
    endInput_ = current;
    relative_ = false;
    return true;
  }

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void Begin() override {
    start_ = hasFrom_ ? from_ : getter_();
    end_ = relative_ ? start_ + endInput_ : endInput_;
    if (resolver_) end_ = resolver_(start_, end_);
  }

  void Apply(int loop, double fraction) override {
    const T change = end_ - start_;
    const bool incremental = GetLoopType() == LoopType::Incremental;
    const float eased = static_cast<float>(EasedFraction(loop, fraction));
    // Land exactly on the end value: start + (end - start) can miss it by a rounding step.
    if (eased == 1.0f && !incremental) {
      setter_(end_);
      return;
    }
    const T base = incremental ? start_ + change * static_cast<float>(loop) : start_;
    setter_(base + change * eased);
  }

 private:
  Getter getter_;
  Setter setter_;
  EndResolver resolver_;
  T endInput_;
  T from_{};
  T start_{};
  T end_{};
  bool hasFrom_ = false;
  bool relative_ = false;
};

}  // namespace engine
