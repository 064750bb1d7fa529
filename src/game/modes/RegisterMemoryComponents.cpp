/*
 * Registers the memory-round components by name, then hooks the mode into the match console and
 * the floor-round autopilot.
 */
#include "game/modes/RegisterMemoryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/MatchConsole.h"
#include "game/modes/FloorRoundConsole.h"
#include "game/modes/ModeAutopilot.h"
#include "game/modes/SpecialAi.h"
#include "game/modes/SpecialLevelChild.h"
#include "game/modes/SpecialLevelTv.h"

namespace {
template <class T>
void Add(const char* name) {
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterMemoryComponents() {
  Add<SpecialLevelChild>("SpecialLevelChild");
  Add<SpecialLevelTv>("SpecialLevelTv");
  Add<SpecialAi>("SpecialAi");
  // Initialising a function-local static runs the lambda once per process, so the round lines are
  // added a single time.
  static bool once = [] {
    MatchConsole::AddRoundLines(&FloorRoundConsole::MemoryLines);
    return true;
  }();
  (void)once;
  ModeAutopilot::Install();
}
