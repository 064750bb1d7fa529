#pragma once
// BestTimeStore: the best-time runs in the save store, one text per race level under
// "GameLevelGhostRunKey_" + level (BestTimeRun::ToText). A run is kept when it is the fastest known: its
// whole seconds are no more than the level's best time before the round (so it is the run that saved or
// matched that best) and it beats the stored run's milliseconds. A stored run that does not read back is
// reported in the log with its key and treated as absent: the next best run replaces it.
#include <optional>
#include <string>

#include "game/replay/BestTimeRun.h"

class BestTimeStore {
 public:
  static std::string KeyOf(int level);
  /// The stored run of `level`; nullopt when there is none or it is damaged (logged).
  static std::optional<BestTimeRun> Load(int level);
  /// Keeps `run` when it is the fastest known (see above); `wholeSeconds` is the round's time as the
  /// level's best time counts it, `bestBefore` the level's best time before the round (999: none).
  /// True when it was stored.
  static bool Offer(const BestTimeRun& run, int wholeSeconds, int bestBefore);
};
