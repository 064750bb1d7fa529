#pragma once
// ReplayRecorder: records every round as a ReplayFile, from the moment the round is asked for (the level
// card, "again", "next", the console's `level`) to the message that ends it. Input comes through the
// input's frame tap (whatever source injected it); the console's stick, jump and autoplay, which act on the
// runner directly, are noted by the console. The last finished round stays available for saving.
// Recording is on by default and stays quiet: per frame it copies the events the frame applies.
#include <optional>
#include <string>
#include <vector>

#include "game/core/MsgValue.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class Scene;
}

class ReplayRecorder {
 public:
  static ReplayRecorder& Ins();

  /// Hooks the recorder into the round start (GameModel::RoundStarting). Once at start-up.
  void Install(engine::Scene& scene);
  /// A console control that bypasses the input, at the point it happens (before the frame it acts in).
  void NoteControl(const ReplayControl& control);
  /// While off (playback), rounds are not recorded.
  void SetEnabled(bool on) { enabled_ = on; }
  bool Recording() const { return current_.has_value(); }
  /// The last round that reached its end, with its result; nullptr when none has.
  const ReplayFile* LastRound() const { return last_ ? &*last_ : nullptr; }
  /// The state a replay must end in: level, outcome, placings and times, every runner's position and
  /// rotation as bits. Taken when the round-ending message arrives.
  static std::string ResultText(int outcomeId);
  /// Called with the result text whenever a round ends (playback compares it).
  void SetRoundEndListener(std::function<void(const std::string&)> fn) { onEnd_ = std::move(fn); }
  /// Seconds the recorder spent in its frame work since start-up, and the frames it saw (the cost figure).
  double SecondsSpent() const { return seconds_; }
  int64_t FramesSeen() const { return framesSeen_; }

 private:
  void BeginRound(const char* how);
  void OnBeginLevel();
  void OnFrame(const std::vector<engine::InputEvent>& events);
  void OnRoundEnd(const MsgArgs& args);

  engine::Scene* scene_ = nullptr;
  bool enabled_ = true;
  std::optional<ReplayFile> current_;
  std::optional<ReplayFile> last_;
  std::vector<ReplayControl> pendingControls_;
  bool startedInFrame_ = false;
  std::function<void(const std::string&)> onEnd_;
  double seconds_ = 0;
  int64_t framesSeen_ = 0;
};
