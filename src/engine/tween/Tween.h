#pragma once
// Tween: one running value animation, owned by the scene's TweenSystem (or by the TweenSequence it was
// put into). Game code never holds a Tween directly; it holds a TweenHandle, which answers "gone" once the
// tween is dead. This class carries the timeline that every kind shares:
//
//   [delay][loop 0][loop 1]...[loop n-1]      all in seconds; the delay runs once, before the first loop
//
// Loop modes: Restart jumps back to the start value each loop; Yoyo plays every odd loop backwards (so
// two yo-yo loops go out and back); Incremental adds the start-to-end change again each loop.
//
// The start value is read when the tween first starts playing (after its delay), so a tween queued behind
// another one on the same property continues from where the first one ended.
//
// Lifetime: a tween linked to a node or a component (the node and component kinds of Tweens:: link to their
// target; To() tweens are linked with SetLink) dies silently, without callbacks, once that object is
// destroyed, so it never touches a dead object.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

/// The identity Kill(target) matches: the address of the most-derived object, so a component tweened as
/// Image and killed as Component is the same target.
template <class T>
const void* TweenTargetKey(const T* target) {
  if constexpr (std::is_polymorphic_v<T>)
    return target ? dynamic_cast<const void*>(target) : nullptr;
  else
    return static_cast<const void*>(target);
}

class Component;
class Node;
class TweenSequence;

enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  /// Loops whose ends one step runs (callbacks included) at most; the loops before them are skipped over.
  static constexpr int MaxLoopsPerStep = 16;
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // Options. Most matter only before the tween starts playing; see TweenHandle for the game-facing names.
  /// Seconds per loop; negative values are treated as 0 (an instant tween).
  void SetDuration(float seconds) { SetDuration(static_cast<double>(seconds)); }
  void SetDuration(double seconds);
  /// Seconds before the first loop (once, not per loop).
  void SetDelay(float seconds);
  void SetEase(Ease ease) { ease_ = ease; }
  /// `loops` >= 1, or -1 for forever (0 is treated as 1).
  void SetLoops(int loops, LoopType type);
  /// Unscaled time runs while the time scale is 0 (windows over a paused round).
  void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
  void SetId(std::string id) { id_ = std::move(id); }
  void SetIntId(int64_t id) { intId_ = id; }
  /// The object that Kill(target) matches (see TweenTargetKey).
  void SetTargetKey(const void* key) { targetKey_ = key; }
  /// Ties the tween's life to an object: once it is destroyed, the tween is killed silently.
  void LinkTo(Node* node);
  void LinkTo(Component* component);

  void OnStart(Callback c) {
    onStart_ = std::move(c);
    ++callbackWrites_;
  }
  void OnUpdate(Callback c) {
    onUpdate_ = std::move(c);
    ++callbackWrites_;
  }
  void OnStepComplete(Callback c) {
    onStepComplete_ = std::move(c);
    ++callbackWrites_;
  }
  void OnComplete(Callback c) {
    onComplete_ = std::move(c);
    ++callbackWrites_;
  }
  void OnKill(Callback c) {
    onKill_ = std::move(c);
    ++callbackWrites_;
  }

  // Control.
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  /// Stops the tween where it is (or, with `complete`, jumps to its end and runs the completion callback
  /// first). Safe inside any callback, including the tween's own.
  void Kill(bool complete = false);
  /// Jumps to the end (a forever-looping tween: to the end of its current loop), runs the completion
  /// callback and kills the tween.
  void Complete();
  /// Dies without any callback (its target is gone, or its system is going away).
  void KillSilently() { killed_ = true; }

  // State.
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsComplete() const { return completed_; }
  bool HasStarted() const { return begun_; }
  bool IsUnscaled() const { return unscaled_; }
  bool IsInSequence() const { return inSequence_; }
  float Duration() const { return static_cast<float>(duration_); }
  float Delay() const { return static_cast<float>(delay_); }
  int Loops() const { return loops_; }
  LoopType GetLoopType() const { return loopType_; }
  Ease GetEase() const { return ease_; }
  /// Delay plus all loops, in seconds; infinity for forever-looping tweens.
  double FullDuration() const;
  /// Seconds played since creation, delay included.
  double Elapsed() const { return position_; }
  /// Loops finished so far.
  int CompletedLoops() const { return completedLoops_; }
  const std::string& Id() const { return id_; }
  int64_t IntId() const { return intId_; }
  const void* TargetKey() const { return targetKey_; }
  /// False once a linked object is gone (or is being destroyed).
  virtual bool LinksAlive() const;
  /// True when Kill(key) should kill this tween (its own target, or for a sequence any tween inside).
  virtual bool Targets(const void* key) const { return key != nullptr && key == targetKey_; }
  /// Short description for logs: kind, id and target.
  std::string Describe() const;

  // Driving (TweenSystem and TweenSequence).
  /// Advances by `seconds`; completes and kills the tween when its end is reached. The caller has found its
  /// links alive (TweenSystem looks at them first, in the same frame).
  void Advance(double seconds);
  /// Puts the tween at `position` seconds of its own timeline (delay included) and applies the value,
  /// running the callbacks of what it passed. Used by sequences to drive the tweens inside them.
  void GoTo(double position);
  /// Creation frame: a tween starts counting in the first tween phase after the frame it was made in.
  int64_t CreatedFrame() const { return createdFrame_; }
  void MarkInSequence() { inSequence_ = true; }
  /// Back to the very start of the timeline (a sequence restarting its loop). With `forgetStart` the
  /// start values are read again when the tween next plays; otherwise the start value is applied now.
  void Rewind(bool forgetStart);
  /// Rewound but not yet put anywhere: the next GoTo must apply even at the same position.
  bool NeedsApply() const { return rewound_; }

  // Kind-specific options; the base answers false ("not supported by this kind").
  /// The end value is added to the start value ("by" instead of "to").
  virtual bool SetRelative(bool /*relative*/) { return false; }
  /// Plays from the end value to the current value instead (the end value is applied at once).
  virtual bool SetFromEnd() { return false; }

 protected:
  explicit Tween(const char* kind);

  /// Reads the start values (first time the tween plays after its delay; again for incremental
  /// sequence loops).
  virtual void Begin() = 0;
  /// Applies loop `loop` at linear progress `fraction` (0..1) of that loop.
  virtual void Apply(int loop, double fraction) = 0;
  /// A new loop `loop` (>= 1) is about to play.
  virtual void OnLoopStart(int /*loop*/) {}
  /// The tween is put back before its start (a sequence restarting): forget the read start values.
  virtual void OnRewound() {}
  /// Eased progress of `fraction` in loop `loop`, yo-yo reversal included.
  double EasedFraction(int loop, double fraction) const;

  void Invoke(Callback& c, const char* which);
  void ResetBegun() { begun_ = false; }

 private:
  /// Loop index and fraction at `t` seconds after the delay.
  void LoopAt(double t, int& loop, double& fraction) const;
  /// LoopAt, remembering the last answer (t >= 0; the timing options reset it).
  void LoopAtRemembered(double t, int& loop, double& fraction);
  void ApplyAt(double t);

  const char* kind_;
  double duration_ = 0.0;
  double delay_ = 0.0;
  Ease ease_ = Ease::Unset;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  std::string id_;
  int64_t intId_ = 0;
  const void* targetKey_ = nullptr;
  Handle<Node> linkNode_;
  Handle<Component> linkComponent_;
  bool linkedNode_ = false;
  bool linkedComponent_ = false;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
  uint64_t callbackWrites_ = 0;  // counts callback replacements, so Invoke knows whether one happened

  double lastLoopAt_ = -1.0;  // the t of the last LoopAtRemembered, -1: none
  int lastLoop_ = 0;
  double lastFraction_ = 0.0;
  double position_ = 0.0;
  int completedLoops_ = 0;
  int64_t createdFrame_ = 0;
  bool begun_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool inSequence_ = false;
  bool rewound_ = false;
};

}  // namespace engine
