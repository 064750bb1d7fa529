#pragma once
// GamePlayerSettings: the player's comfort settings beyond music, sound and language, saved in the save
// store beside them:
//   "ControlKeysKey"    string  the key bindings, "MoveForward=W,Up;MoveBack=S,Down;..." (absent: defaults)
//   "Fps30Key"          int 0/1 the 30 fps battery setting: the window's frame rate capped at 30
//   "ReducedMotionKey"  int 0/1 no camera shakes, no screen-wide flashes
//   "BestTimeGhostKey"  int 0/1 the best-time ghost runs along in race levels (absent: on)
// Apply() pushes the saved values into the engine (input bindings, frame rate, tweens); the settings
// window calls the setters, which save and apply at once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

class GamePlayerSettings {
 public:
  struct Key {
    static constexpr std::string_view ControlKeys = "ControlKeysKey";
    static constexpr std::string_view Fps30 = "Fps30Key";
    static constexpr std::string_view ReducedMotion = "ReducedMotionKey";
    static constexpr std::string_view BestTimeGhost = "BestTimeGhostKey";
  };

  /// The actions the controls page lists, in its order, with their captions (localisation keys).
  struct Action {
    std::string_view name;     // engine::Input action
    std::string_view caption;  // key language text
  };
  static const std::vector<Action>& RebindableActions();

  enum class Rebind { Bound, Conflict, Reserved };
  /// Makes `key` the action's first key and saves. Refused, changing nothing, when another action holds
  /// the key (Conflict; `holder` names that action) or the key is kept for the window itself (Reserved: F11).
  static Rebind RebindKey(std::string_view action, engine::Key key, std::string* holder = nullptr);
  /// Every action back to its default keys, saved.
  static void ResetKeys();
  /// "W / Up": the action's keys as the controls page shows them.
  static std::string KeysText(std::string_view action);

  /// The bindings as stored, and read back into the engine. Unknown actions or key names in the stored
  /// text are skipped with a log line naming them; actions not in the text keep their defaults.
  static std::string EncodeKeys();
  static void DecodeKeys(std::string_view text);

  static bool Fps30();
  static void SetFps30(bool on);
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  /// Read when a race level is set up: switching it during a round takes effect at the next one.
  static bool BestTimeGhost();
  static void SetBestTimeGhost(bool on);
  /// The frame rate the window runs at under the current setting (60, or 30 with the battery setting).
  static int FrameRate();

  /// Pushes every saved setting into the engine.
  static void Apply();
};
