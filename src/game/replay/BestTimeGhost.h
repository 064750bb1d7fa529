#pragma once
// BestTimeGhost: a see-through copy of the player's runner that runs the level's best-time run again. It
// is a node of its own with the runner model of the run's family, no body and no collider (nothing meets
// it), drawn translucent in a pale blue glow instead of the skin (the eyes stay), its shadow off. It stands
// at the run's start until Go() (the start signal), then follows the run by the scaled frame time,
// interpolating between the samples, posed by the run's animation states; shortly after the run's end it
// fades from view.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/replay/BestTimeRun.h"

namespace engine {
class Animator;
class Scene;
}  // namespace engine

class BestTimeGhost : public engine::Behaviour {
 public:
  /// The ghost's tint and opacity.
  static constexpr float Opacity = 0.55f;
  /// Seconds the ghost stays at the goal before it leaves.
  static constexpr float LingerSeconds = 1.5f;

  /// A ghost node for `run` at the top of `scene`, standing at the run's start.
  static BestTimeGhost* Spawn(engine::Scene& scene, BestTimeRun run);

  void Go();
  bool Running() const { return running_; }
  float Seconds() const { return seconds_; }
  const BestTimeRun& Run() const { return run_; }
  /// Puts the ghost where the run was `seconds` after the start (Update does it every frame).
  void ShowAt(float seconds);

 protected:
  void Update() override;

 private:
  BestTimeRun run_;
  engine::Handle<engine::Animator> animator_;
  bool running_ = false;
  float seconds_ = 0;
  int shownState_ = -1;
};
