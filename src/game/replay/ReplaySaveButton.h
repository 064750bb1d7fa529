#pragma once
// ReplaySaveButton: the "save replay" button of the result window. It is added to both forms of the window
// once the round has ended, beside "again", and writes the finished round to the data folder's replays/
// folder (a tip names the file). The window's template stays as it is: the button is made from the shared
// secondary-button widget.
#include <filesystem>
#include <string>

namespace engine {
class Node;
}

class ReplaySaveButton {
 public:
  /// Adds the button to the result window at `window` (its node); nothing when the forms are missing.
  static void Attach(engine::Node& window);
  /// Writes the last finished round into `folder` as "level-<id>-<local time>.qvreplay"; returns the path.
  /// Throws ReplayError when there is none or the file cannot be written.
  static std::filesystem::path SaveLast(const std::filesystem::path& folder);
};
