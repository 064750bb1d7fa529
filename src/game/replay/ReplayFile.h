#pragma once
// ReplayFile: one recorded round. What the round starts from (level, random stream, wall clock, physics
// phase, worn look and foster levels, the desktop controls' state) and, frame by frame, the frame time and
// every input event the frame applied, plus the console controls that bypass the input (held stick, jump,
// autoplay). The text form is versioned and carries a checksum; floats are written as their bits so a
// replay is exact. A result block (placings, times, final positions) lets playback prove it ended the same.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "game/core/RandomSkinData.h"

/// A replay that cannot be read: the message names the file and the line.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReplayControl {
  enum class Kind { Stick, StickOff, Jump, AutoplayOn, AutoplayOff } kind = Kind::Jump;
  engine::Vec2 stick{0, 0};
};

struct ReplayFrame {
  float dt = 0;
  std::vector<engine::InputEvent> input;
  std::vector<ReplayControl> controls;
};

struct ReplayProfileValue {
  std::string key;
  int value = 0;
};

class ReplayFile {
 public:
  static constexpr int Version = 1;

  int level = 1;
  /// How the round was asked for: "loading" (a level card or the console: through the loading screen),
  /// "next" (the result window's next level) or "again" (its replay, with the same computer runners).
  std::string start = "loading";
  /// Asked for inside a frame (a click): the recording's first frame is the rest of that frame, and
  /// playback starts the round inside it, after the frame's clicks.
  bool startedInFrame = false;
  int aiCount = 0;                    // runners of the round, the player included ("again" keeps them)
  std::vector<RandomSkinData> looks;  // the computer runners' looks ("again" keeps them)
  engine::Rng::State random;
  int64_t clockMs = 0;
  int clockOffset = 0;
  double clockCarryMs = 0;
  double physicsAccumulator = 0;
  double timeScaled = 0, timeReal = 0;  // the engine's running times at the start (of the starting frame)
  float timeScale = 1;
  int screenWidth = 1280, screenHeight = 720;
  int roleId = 1000;
  std::string skinId = "001", colorId = "001";
  std::vector<ReplayProfileValue> profile;  // foster levels
  bool autoplay = false;
  std::optional<engine::Vec2> stick;
  /// Keys, pad buttons and sticks held as the round starts (a round can start with the stick pushed).
  engine::Input::HeldState held;
  /// The key bindings in force ("MoveForward=W,Up;..."); empty: the defaults (files before bindings).
  std::string keyBindings;
  std::vector<ReplayFrame> frames;
  std::string result;  // ReplayResult text at the round's end; empty while unfinished

  std::string Write() const;
  /// Parses `text`; `name` (the file) goes into every error message with the line number.
  static ReplayFile Parse(const std::string& text, const std::string& name);
  void Save(const std::filesystem::path& file) const;
  static ReplayFile Load(const std::filesystem::path& file);
};
