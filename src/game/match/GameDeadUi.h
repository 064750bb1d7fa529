#pragma once
// GameDeadUi: the elimination window ("Prefab/Ui/GameDeadUi") that the third fall of a round opens. From
// its first frame the round is paused (time scale 0); the player either watches a rewarded video to go on
// from the last checkpoint ("back/Image/watch") or replays the level for strength ("back/Image/no").
//
// The revive is bound to this window: a video that pays after the window is gone does nothing, and a
// video closed early pays nothing, leaving the window open for another try.
#include "engine/core/Object.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class GameDeadUi : public ViewBase {
 public:
  /// No close button: the player chooses between the video and the replay; the back action does nothing
  /// (closing would leave the round paused with no way on).
  bool OnBack() override { return true; }
  /// Strength a replay costs (the same as any round start).
  static constexpr int ReplayStrength = 10;

  void OnClickWatch();
  void OnClickReplay();
  /// The video's reward: the runner stands 1 m above its last checkpoint with gravity and control back,
  /// the window closes and time runs again.
  void Revive();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Handle<UiButton> _watch;
  engine::Handle<UiButton> _replay;
  bool _done = false;  // revived or replayed: a late second tap does nothing
};
