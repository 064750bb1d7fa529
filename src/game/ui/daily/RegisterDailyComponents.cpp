/*
 * Ties each daily window and row class to the string name the component registry knows it by. The
 * strings are not checked against the class names, so renaming a class leaves its registered name
 * unchanged until the string is edited too.
 */
#include "game/ui/daily/RegisterDailyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/daily/AddCoinWindow.h"
#include "game/ui/daily/GameSevenDayItem.h"
#include "game/ui/daily/GameSevenDayWindow.h"
#include "game/ui/daily/PopShwContor.h"
#include "game/ui/daily/PopWindos.h"
#include "game/ui/daily/PopWindowItem.h"
#include "game/ui/daily/StrengthWindow.h"

void RegisterDailyComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<StrengthWindow>("StrengthWindow");
  ComponentRegistry::Register<AddCoinWindow>("AddCoinWindow");
  ComponentRegistry::Register<GameSevenDayWindow>("GameSevenDayWindow");
  ComponentRegistry::Register<GameSevenDayItem>("GameSevenDayItem");
  ComponentRegistry::Register<PopWindos>("PopWindos");
  ComponentRegistry::Register<PopWindowItem>("PopWindowItem");
  ComponentRegistry::Register<PopShwContor>("PopShwContor");
}
