#pragma once
// WindowOpener: opens a window template that may not exist yet (windows of later features: the result
// window, the in-round settings, the main menu). A missing or broken template is logged, saying what would
// have opened, and the caller goes on in a safe state instead of failing the round.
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
