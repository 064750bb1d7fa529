#pragma once
// The console's command table: every command the automation console knows, with its help text.
namespace engine {
class Console;
class Scene;
}  // namespace engine

namespace app {

class QuorvaleApp;

/// Registers the whole table on `console`.
void RegisterConsoleCommands(engine::Console& console, QuorvaleApp& app);

}  // namespace app
