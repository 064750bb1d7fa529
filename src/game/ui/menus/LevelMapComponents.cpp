#include "engine/core/ComponentRegistry.h"
#include "game/ui/menus/GameMapItem.h"
#include "game/ui/menus/GameMapRewardBoxItem.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/menus/RegisterMenuComponents.h"

void RegisterLevelMapComponents() {
  engine::ComponentRegistry::Register<GameMapUi>("GameMapUi");
  engine::ComponentRegistry::Register<GameMapRewardBoxItem>("GameMapRewardBoxItem");
  engine::ComponentRegistry::Register<GameMapItem>("GameMapItem");
}
