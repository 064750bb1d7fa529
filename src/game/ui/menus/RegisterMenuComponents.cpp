/*
 * Registers the menu windows group by group, shared dialogs first, in one call.
 */
#include "game/ui/menus/RegisterMenuComponents.h"

#include "game/ui/common/CommonWindows.h"

void RegisterMenuComponents() {
  RegisterCommonWindowComponents();
  RegisterLoginAndSettingsComponents();
  RegisterMainMenuComponents();
  RegisterLevelMapComponents();
}
