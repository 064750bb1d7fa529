/*
 * Registers the hive-fall components by name, then hooks the mode into the match console and the
 * floor-round autopilot.
 */
#include "game/modes/RegisterHiveComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/MatchConsole.h"
#include "game/modes/BeeAi.h"
#include "game/modes/BeeLevelCold.h"
#include "game/modes/BeeLevelRoot.h"
#include "game/modes/FloorRoundConsole.h"
#include "game/modes/ModeAutopilot.h"

namespace {
template <class T>
void Add(const char* name) {
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterHiveComponents() {
  Add<BeeLevelRoot>("BeeLevelRoot");
  Add<BeeLevelCold>("BeeLevelCold");
  Add<BeeAi>("BeeAi");
  // The static's initialiser runs on the first call only, so repeated calls do not add the round
  // lines twice.
  static bool once = [] {
    MatchConsole::AddRoundLines(&FloorRoundConsole::HiveLines);
    return true;
  }();
  (void)once;
  ModeAutopilot::Install();
}
