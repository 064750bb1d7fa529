#include "game/ui/menus/RegisterMenuComponents.h"

void RegisterLevelMapComponents() {}
