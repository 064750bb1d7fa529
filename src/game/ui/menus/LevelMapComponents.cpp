/*
 * Registers the six level-map component types with the engine's component registry, each under a
 * string equal to its class name. A further level-map component needs a line of its own here
 * before it can be found by name.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/ui/menus/GameMapItem.h"
#include "game/ui/menus/GameMapMenmory.h"
#include "game/ui/menus/GameMapRewardBoxItem.h"
#include "game/ui/menus/GameMapSpecialItem.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/menus/OpenGhost.h"
#include "game/ui/menus/RegisterMenuComponents.h"

void RegisterLevelMapComponents() {
  engine::ComponentRegistry::Register<GameMapUi>("GameMapUi");
  engine::ComponentRegistry::Register<GameMapRewardBoxItem>("GameMapRewardBoxItem");
  engine::ComponentRegistry::Register<GameMapItem>("GameMapItem");
  engine::ComponentRegistry::Register<GameMapMenmory>("GameMapMenmory");
  engine::ComponentRegistry::Register<GameMapSpecialItem>("GameMapSpecialItem");
  engine::ComponentRegistry::Register<OpenGhost>("OpenGhost");
}
