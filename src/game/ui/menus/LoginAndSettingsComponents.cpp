/*
 * Registers the seven login, settings, friend, mail and language components with the engine's
 * component registry, each under a string equal to its class name. A component left out here
 * cannot be found by name in the registry.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/ui/menus/FirendWindow.h"
#include "game/ui/menus/GameTextChange.h"
#include "game/ui/menus/GameTextChangeImg.h"
#include "game/ui/menus/GamingSetWindow.h"
#include "game/ui/menus/LoginWindow.h"
#include "game/ui/menus/MailWindow.h"
#include "game/ui/menus/RegisterMenuComponents.h"
#include "game/ui/menus/SetUi.h"

void RegisterLoginAndSettingsComponents() {
  engine::ComponentRegistry::Register<GameTextChange>("GameTextChange");
  engine::ComponentRegistry::Register<GameTextChangeImg>("GameTextChangeImg");
  engine::ComponentRegistry::Register<LoginWindow>("LoginWindow");
  engine::ComponentRegistry::Register<SetUi>("SetUi");
  engine::ComponentRegistry::Register<GamingSetWindow>("GamingSetWindow");
  engine::ComponentRegistry::Register<FirendWindow>("FirendWindow");
  engine::ComponentRegistry::Register<MailWindow>("MailWindow");
}
