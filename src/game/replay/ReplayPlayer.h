#pragma once
// ReplayPlayer: plays a ReplayFile back. Begin() puts the game in the state the round started from (worn
// look, foster levels, random stream, wall clock, physics phase, the desktop controls) and starts the level
// as the console does; then, before every frame, the frame's recorded events are injected while the live
// input sources are shut, and the frame runs with its recorded frame time. When the round ends, its result
// is compared with the recorded one.
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"

namespace engine {
class Scene;
}

class ReplayPlayer {
 public:
  static ReplayPlayer& Ins();

  /// Starts playing; returns a line for the console. Throws std::logic_error when the game cannot start
  /// the round (no window root yet), std::invalid_argument for a level this build does not have.
  std::string Begin(ReplayFile file, engine::Scene& scene);
  /// Before each frame while playing: injects the next frame's events. False once playback is over
  /// (the round ended or the frames ran out); the input sources are open again then.
  bool BeforeFrame();
  /// The frame time of the frame about to run (the recorded one while playing, else `live`).
  float FrameTime(float live) const;
  bool Playing() const { return playing_; }
  /// After playback: whether the round ended as recorded, and a report (the first differing line).
  bool Matched() const { return matched_; }
  std::string Report() const;
  /// Stops at once (tests); opens the input sources again.
  void Stop();

 private:
  std::optional<ReplayFile> file_;
  size_t next_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  bool matched_ = false;
  float frameTime_ = 0;
  std::string endResult_;
};
