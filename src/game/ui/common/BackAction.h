#pragma once
// BackAction: the back action (Escape, the phone's back button, the console's `back`). A rewarded video on
// screen takes it first, as its close button (closed early, nothing paid); otherwise the topmost window
// under the UI root does what its own close or cancel button does (ViewBase::OnBack), or nothing.
#include <string>

namespace engine {
class Node;
}

class BackAction {
 public:
  /// Runs the back action; returns what took it, for the console ("video #3 closed", a window's path, or
  /// "no window took it").
  static std::string Run(engine::Node* uiRoot);
};
