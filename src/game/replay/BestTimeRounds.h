#pragma once
// BestTimeRounds: the best-time ghost's part in a race round. When a race level is set up (the runners
// placed) it puts the level's stored best run on the course as a ghost, unless the player switched the
// ghost off; at the start signal the ghost sets off and the player's run starts recording; when the
// player finishes, the run is offered to the store (BestTimeStore: kept when it is the fastest known).
// Only race levels have ghosts; the tutorial and the special rounds do not. It works through the round's
// messages and reads the player's runner, so the round itself is the same with or without it.
#include <optional>

#include "engine/core/Object.h"
#include "game/core/MsgValue.h"
#include "game/replay/BestTimeGhost.h"
#include "game/replay/BestTimeRecorder.h"

namespace engine {
class Scene;
}

class BestTimeRounds {
 public:
  static BestTimeRounds& Ins();

  /// Listens to the round's messages. Once at start-up.
  void Install(engine::Scene& scene);

  /// The ghost of the round under way, nullptr when there is none (off, no best run, not a race).
  BestTimeGhost* Ghost() const { return ghost_.Get(); }
  BestTimeRecorder* Recorder() const { return recorder_.Get(); }
  /// Whether the last finished run was kept as the level's best run.
  bool LastRunKept() const { return lastKept_; }

 private:
  void OnRunnersPlaced();
  void OnStart();
  void OnRoundEnd(const MsgArgs& args);
  void Clear();

  engine::Scene* scene_ = nullptr;
  engine::Handle<BestTimeGhost> ghost_;
  engine::Handle<BestTimeRecorder> recorder_;
  engine::Handle<engine::Node> recorderNode_;
  int level_ = -1;
  int bestBefore_ = 999;
  bool lastKept_ = false;
};
