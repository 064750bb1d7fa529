#pragma once
// GameHooks: the calls a game library makes into a library above it. The libraries link one way (see
// docs/round-flow.md), yet the round's HUD jumps the player's runner and the menus show a look on a runner
// model: the upper library installs the call here when it registers its components, the lower one calls
// through here. Every call may be empty (a test program that links only the lower library); each caller
// says what it does then.
#include <functional>

#include "game/core/RandomSkinData.h"

namespace engine {
class Node;
}

struct GameHooks {
  // ---- installed by the runner layer (RegisterRunnerComponents) ----
  /// Shows `look` on a runner model or a podium place (the runner layer owns the look component).
  std::function<void(engine::Node& model, const RandomSkinData& look)> ShowLook;
  /// The main menu's display stage "MainShow/RoleShow" shows the player's runner with its idle cycle.
  std::function<void(engine::Node& stage)> ShowStage;
  /// The HUD's jump button in a race: the player controller's jump request.
  std::function<void()> WantJump;

  // ---- installed by the ghost-chase layer (RegisterGhostComponents) ----
  /// The HUD's jump button in the ghost-chase levels: the ghost-mode controller's jump request is set to
  /// `want` (whether the runner may move).
  std::function<void(bool want)> GhostWantJump;

  // ---- installed by the menus (RegisterMenuComponents) ----
  /// A fresh main menu under `parent` that goes straight to its foster tab.
  std::function<void(engine::Node* parent)> OpenFoster;
  /// The level-up window under `parent`, filled for a level-up from `from` to `from` + 1.
  std::function<void(engine::Node* parent, int from)> OpenLevelUp;

  /// The one registry of the process.
  static GameHooks& Ins();
  /// Empties every call (fixtures that install their own or test a lower library alone).
  void Reset() { *this = GameHooks{}; }
};
