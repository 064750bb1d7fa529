/*
 * Registers the main-menu components by name and fills two GameHooks callbacks, through which code
 * that knows only the hooks can open the main menu and call ToForster, or open the level-up window
 * with a `from` value. Both callbacks are set by this registration, so it has to run before they
 * are used.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "game/core/GameHooks.h"
#include "game/match/WindowOpener.h"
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

  // The result window opens these from the round, where a broken template must not end it (WindowOpener).
  GameHooks& hooks = GameHooks::Ins();
  hooks.OpenFoster = [](engine::Node* parent) {
    engine::Node* n = WindowOpener::TryOpen(GameMainUi::Path, parent);
    // A failed open or a node without the component ends here quietly, so the caller's round
    // carries on.
    if (GameMainUi* menu = n ? n->GetComponent<GameMainUi>() : nullptr) menu->ToForster();
  };
  hooks.OpenLevelUp = [](engine::Node* parent, int from) {
    engine::Node* n = WindowOpener::TryOpen(LevelUpWindow::Path, parent);
    if (LevelUpWindow* w = n ? n->GetComponent<LevelUpWindow>() : nullptr) w->SetInfo(from);
  };
}
