#pragma once
// WindowOpener: opens a window from the round's flow, where a missing or broken template (a window of a
// later feature, such as the strength window) must not end the round: it is logged, saying what would have
// opened, and the caller goes on in a safe state. Menu buttons use ComingSoon instead, which tells the
// player.
#include <string>

namespace engine {
class Node;
}

class WindowOpener {
 public:
  /// Instantiates `path` under `parent`; nullptr (logged) when `parent` is null, the template does not exist
  /// or it fails to load.
  static engine::Node* TryOpen(const std::string& path, engine::Node* parent);
};
