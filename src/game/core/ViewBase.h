#pragma once
// ViewBase: the base of every window. A window is a template under "Prefab/Ui/" named after its class,
// opened with Utils::LoadView, and it exists from its opening to its closing: it is never hidden for reuse.
#include "game/core/MonoBase.h"

class ViewBase : public MonoBase {
 protected:
  /// Deactivates the window's node and destroys it (removed at the end of the frame). Not overridden.
  virtual void CloseView();
};
