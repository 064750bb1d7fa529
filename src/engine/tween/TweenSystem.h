#pragma once
// TweenSystem: the tweens of one scene. Owned by the scene (scene.GetOrAddSystem<TweenSystem>(); the
// Tweens:: functions do that for you) and advanced in the "tweens" phase of the frame, after timed
// sequences and before the late hooks. Tweens on scaled time stop while the time scale is 0; tweens on
// unscaled time keep running.
//
// Rules of the phase:
//  - A tween starts counting in the first tween phase after the frame it was created in, whichever phase
//    of that frame created it.
//  - Callbacks run here, on the main thread. A callback may start, kill or complete any tween (its own
//    included) and destroy nodes; tweens it starts wait for the next frame.
//  - A tween whose linked node or component is destroyed (or being destroyed) is dropped without callbacks.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem() = default;
  ~TweenSystem() override;

  void OnAfterSequences(Scene& scene) override;

  /// Takes a new tween and plays it (from the next tween phase).
  void Add(std::shared_ptr<Tween> tween);

  /// Kills every tween whose target is `targetKey` (see TweenTargetKey), sequences holding such a tween
  /// included. With `complete` they jump to their end and run their completion callbacks first. Returns
  /// how many were killed.
  int Kill(const void* targetKey, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  /// Pauses or resumes the tweens of a target; returns how many changed.
  int Pause(const void* targetKey);
  int Play(const void* targetKey);
  bool IsTweening(const void* targetKey) const;
  /// Tweens alive and not inside a sequence.
  size_t ActiveCount() const;

 private:
  template <class Fn>
  int ForEachLive(Fn&& fn);
  void Compact();

  std::vector<std::shared_ptr<Tween>> tweens_;
  int updating_ = 0;
};

}  // namespace engine
