#pragma once
// TweenSequenceHandle: the handle of a TweenSequence, with the building calls on top of the common
// options (see TweenSequence.h for the timing rules).
//
//   auto seq = Tweens::NewSequence(scene);
//   seq.AppendCallback([=] { node->SetActive(true); })
//      .Append(Tweens::LocalMove(node, end, time).SetEase(Ease::Linear))
//      .AppendCallback([=] { node->SetActive(false); })
//      .AppendInterval(interval)
//      .SetDelay(delay)
//      .SetLoops(-1);
#include <memory>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

class TweenSequenceHandle final : public BasicTweenHandle<TweenSequenceHandle> {
 public:
  TweenSequenceHandle() = default;
  explicit TweenSequenceHandle(std::shared_ptr<TweenSequence> sequence)
      : BasicTweenHandle<TweenSequenceHandle>(sequence), sequence_(sequence) {}

  /// `tween` starts where the sequence currently ends.
  TweenSequenceHandle& Append(const TweenHandle& tween) {
    if (auto s = Seq()) s->Append(tween.Lock());
    return *this;
  }
  /// `tween` starts together with the last appended or inserted one.
  TweenSequenceHandle& Join(const TweenHandle& tween) {
    if (auto s = Seq()) s->Join(tween.Lock());
    return *this;
  }
  /// `tween` starts `atSeconds` into the sequence.
  TweenSequenceHandle& Insert(float atSeconds, const TweenHandle& tween) {
    if (auto s = Seq()) s->Insert(atSeconds, tween.Lock());
    return *this;
  }
  TweenSequenceHandle& AppendInterval(float seconds) {
    if (auto s = Seq()) s->AppendInterval(seconds);
    return *this;
  }
  TweenSequenceHandle& PrependInterval(float seconds) {
    if (auto s = Seq()) s->PrependInterval(seconds);
    return *this;
  }
  TweenSequenceHandle& AppendCallback(Tween::Callback callback) {
    if (auto s = Seq()) s->AppendCallback(std::move(callback));
    return *this;
  }
  TweenSequenceHandle& InsertCallback(float atSeconds, Tween::Callback callback) {
    if (auto s = Seq()) s->InsertCallback(atSeconds, std::move(callback));
    return *this;
  }

  /// A sequence can go into another sequence, or be kept as a plain TweenHandle.
  operator TweenHandle() const { return TweenHandle(Lock()); }

 private:
  std::shared_ptr<TweenSequence> Seq() const { return Live() ? sequence_.lock() : nullptr; }
  std::weak_ptr<TweenSequence> sequence_;
};

}  // namespace engine
