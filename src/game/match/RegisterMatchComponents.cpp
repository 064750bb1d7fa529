/*
 * Enters the match layer's component types into the engine's registry, each under its class name
 * as text, by way of one small template that checks the name first.
 */
#include "game/match/RegisterMatchComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/match/GameDeadUi.h"
#include "game/match/GameResultWindow.h"
#include "game/match/GameRoot.h"
#include "game/match/GameRootTest.h"
#include "game/match/GameWinItem.h"
#include "game/match/GameWindowCountTimeItem.h"
#include "game/match/GameWindowUi.h"
#include "game/match/LevelLook.h"
#include "game/match/LoadingPlayerItem.h"
#include "game/match/LoadingWindow.h"
#include "game/match/RaceFallProbe.h"
#include "game/match/RaceStats.h"

namespace {
template <class T>
void Add(const char* name) {
  // A name already present is left with its existing registration, so a second call changes
  // nothing, and a type registered earlier under the same name stays in place.
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

// The strings are the lookup keys: renaming a class here without its string keeps existing data
// working, while changing a string breaks whatever names the component by it.
void RegisterMatchComponents() {
  Add<GameRoot>("GameRoot");
  Add<GameRootTest>("GameRootTest");
  Add<GameWinItem>("GameWinItem");
  Add<LoadingWindow>("LoadingWindow");
  Add<LoadingPlayerItem>("LoadingPlayerItem");
  Add<GameWindowUi>("GameWindowUi");
  Add<GameWindowCountTimeItem>("GameWindowCountTimeItem");
  Add<GameDeadUi>("GameDeadUi");
  Add<GameResultWindow>("GameResultWindow");
  Add<RaceStats>("RaceStats");
  Add<RaceFallProbe>("RaceFallProbe");
  Add<LevelLook>("LevelLook");
}
