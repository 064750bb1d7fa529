/*
 * Binds the core layer's component types to the names templates use. The names are registered
 * without first checking for an existing entry, unlike in RegisterAiComponents, and must be in
 * place before a template that uses them is built.
 */
#include "game/core/GameCoreComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/CameraScale.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/ShowLogo.h"
#include "game/core/UiButton.h"
#include "game/core/UiEventListener.h"

void RegisterGameCoreComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<CameraScale>("CameraScale");
  ComponentRegistry::Register<GameAudioPlayer>("GameAudioPlayer");
  ComponentRegistry::Register<ShowLogo>("ShowLogo");
  ComponentRegistry::Register<UiButton>("UiButton");
  ComponentRegistry::Register<UiEventListener>("UiEventListener");
}
