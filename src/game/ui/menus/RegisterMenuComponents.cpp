#include "game/ui/menus/RegisterMenuComponents.h"

#include "game/ui/menus/CommonWindows.h"

void RegisterMenuComponents() {
  RegisterCommonWindowComponents();
  RegisterLoginAndSettingsComponents();
  RegisterMainMenuComponents();
  RegisterLevelMapComponents();
}
