#pragma once
// TweenSequence: a timeline of tweens and callbacks that plays as one tween (with its own delay, loops,
// ease and callbacks). Tweens put into a sequence belong to it: they no longer play on their own.
//
//   Append(t)          t starts where the sequence currently ends
//   Join(t)            t starts with the last appended or inserted tween
//   Insert(at, t)      t starts `at` seconds into the sequence
//   AppendInterval(s)  the sequence gets `s` seconds longer
//   PrependInterval(s) everything moves `s` seconds later
//   AppendCallback / InsertCallback   a call when the playhead passes that time
//
// A sequence eases linearly unless told otherwise (its intervals keep their length). A sequence is built
// before it starts playing; changes after that are refused with an error. Loops:
// Restart puts every tween back to its start value; Incremental lets every tween read its start value
// again (relative tweens continue from where they ended); Yoyo plays backwards, callbacks included.
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenSequence final : public Tween {
 public:
  TweenSequence();

  void Append(std::shared_ptr<Tween> tween);
  void Join(std::shared_ptr<Tween> tween);
  /// `at` in seconds from the sequence's start (negative values are treated as 0).
  void Insert(float at, std::shared_ptr<Tween> tween);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  void AppendCallback(Callback callback);
  void InsertCallback(float at, Callback callback);

  bool LinksAlive() const override;
  bool Targets(const void* key) const override;
  size_t ItemCount() const { return items_.size(); }

 protected:
  void Begin() override;
  void Apply(int loop, double fraction) override;
  void OnLoopStart(int loop) override;
  void OnRewound() override;

 private:
  struct Item {
    double at = 0.0;
    std::shared_ptr<Tween> tween;  // null for a callback
    Callback callback;
  };
  bool CheckBuildable(const char* what) const;
  bool Adopt(const std::shared_ptr<Tween>& tween, const char* what);
  void Place(double at, std::shared_ptr<Tween> tween);
  void PlaceCallback(double at, Callback callback);
  void StepTo(double time);

  std::vector<Item> items_;  // ordered by start time, ties in insertion order
  double length_ = 0.0;
  double lastStart_ = 0.0;
  double cursor_;  // playhead in seconds of one loop; -infinity before the loop's start
};

}  // namespace engine
