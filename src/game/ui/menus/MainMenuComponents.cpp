#include "engine/core/ComponentRegistry.h"
#include "game/ui/menus/GameMainUi.h"
#include "game/ui/menus/GameMainWatchAdIconItem.h"
#include "game/ui/menus/GameUiMenu.h"
#include "game/ui/menus/LevelUpWindow.h"
#include "game/ui/menus/RegisterMenuComponents.h"

void RegisterMainMenuComponents() {
  engine::ComponentRegistry::Register<GameMainUi>("GameMainUi");
  engine::ComponentRegistry::Register<GameUiMenu>("GameUiMenu");
  engine::ComponentRegistry::Register<GameMainWatchAdIconItem>("GameMainWatchAdIconItem");
  engine::ComponentRegistry::Register<LevelUpWindow>("LevelUpWindow");
}
