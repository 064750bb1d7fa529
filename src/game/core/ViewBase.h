#pragma once
// ViewBase: the base of every window. A window is a template under "Prefab/Ui/" named after its class,
// opened with Utils::LoadView, and it exists from its opening to its closing: it is never hidden for reuse.
#include "game/core/MonoBase.h"

namespace engine {
class Node;
}

namespace engine {
class CanvasGroup;
}

class ViewBase : public MonoBase {
 public:
  /// The back action (Escape, the console's `back`) on the topmost window under `uiRoot`: walks the active
  /// children from the last (drawn on top) to the first and stops at the first window whose OnBack() takes
  /// it. Returns the window that took it, or nullptr when none did.
  static ViewBase* BackTopmost(engine::Node* uiRoot);

  /// What the back action does on this window. The default closes it like its close button would; a window
  /// with its own close action (a slide-out, a confirmation) overrides this, a window that must not be left
  /// this way (the title screen, the main menu) returns true without closing, and a window that lets the
  /// action pass to the one beneath it (a transient tip) returns false.
  virtual bool OnBack();
  /// A window a player always leaves before reaching a level card (the splash, the title screen): a round
  /// started straight from a script closes it.
  virtual bool IsTitleScreen() const { return false; }

 protected:
  /// Deactivates the window's node and destroys it (removed at the end of the frame). Not overridden.
  virtual void CloseView();
  /// Fades `group` out over `seconds`, then closes the window (at once without a group).
  void FadeOutThenClose(engine::CanvasGroup* group, float seconds);
};
