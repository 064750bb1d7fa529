#pragma once
// WatchAdActivity: the watch-advert chain of four stages ("0"-"3" of the watch-advert table). A stage
// stays open TotalTime seconds from the moment the stage before it ended or was passed over; it is won when
// the shown-video count ("GameWatchAdCount", every rewarded video shown anywhere) reaches NeedCount, and
// claiming it gives its look, spends NeedCount videos and starts the next stage. A stage whose look is
// already owned is passed over; one whose time ran out is marked expired. All times are the game clock's
// (GameClock), so setting the clock back neither revives nor extends a stage.
//
// Stored: "GameWatchAdActivity_" + stage (0 open, 1 done, -1 expired), "GameWatchAdActivityStartTime".
#include <string>

class WatchAdActivityConfig;

class WatchAdActivity {
 public:
  static constexpr int StageCount = 4;

  /// The scan every refresh starts with: settles expired and already-owned stages in order and returns
  /// the stage now running, or nullptr when the activity is over. Throws std::runtime_error naming the
  /// table when a stage is missing from it.
  static const WatchAdActivityConfig* Scan();
  /// Seconds left for `stage` (started at the stored start time); may be <= 0.
  static double SecondsLeft(const WatchAdActivityConfig& stage);
  /// State of stage `index`: 0 open, 1 done, -1 expired.
  static int State(int index);
  /// Whether the look of `stage` is owned.
  static bool Owned(const WatchAdActivityConfig& stage);
  /// The stage's record, or nullptr when the table lacks it.
  static const WatchAdActivityConfig* Find(int index);
  /// Claims the running stage when enough videos were shown; false (nothing changes) otherwise.
  static bool Claim();
  /// "hh:mm:ss" of whole seconds (hours may pass 99).
  static std::string Format(double seconds);
};
