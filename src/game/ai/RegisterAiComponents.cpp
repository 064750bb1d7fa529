/*
 * Makes the race AI's components creatable by name and hooks the autopilot into the player's
 * controller.
 */
#include "game/ai/RegisterAiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ai/AiTrigger.h"
#include "game/ai/AiTriggerBase.h"
#include "game/ai/AiTriggerExitJump.h"
#include "game/ai/AiTriggerLadder.h"
#include "game/ai/AiTriggerWood.h"
#include "game/ai/GameAiFool.h"
#include "game/ai/LanGanTrigger.h"
#include "game/ai/RaceAutopilot.h"

namespace {
template <class T>
void Add(const char* name) {
  // A name already in the registry keeps its first entry, which is what makes repeated calls
  // harmless.
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterAiComponents() {
  Add<GameAiFool>("GameAiFool");
  Add<AiTriggerBase>("AiTriggerBase");
  Add<AiTrigger>("AiTrigger");
  Add<AiTriggerExitJump>("AiTriggerExitJump");
  Add<AiTriggerWood>("AiTriggerWood");
  Add<AiTriggerLadder>("AiTriggerLadder");
  Add<LanGanTrigger>("LanGanTrigger");
  // The autopilot needs no name here because its hook adds it by type.
  RaceAutopilot::Install();
}
