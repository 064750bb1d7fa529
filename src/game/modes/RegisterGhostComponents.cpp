/*
 * Makes the ghost-chase components creatable by name and connects the HUD's jump button to the
 * ghost-mode controller held by GameModel.
 */
#include "game/modes/RegisterGhostComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameHooks.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostCameraFllow.h"
#include "game/modes/GhostContorll.h"
#include "game/modes/GhostFXDo.h"
#include "game/modes/GhostModel.h"
#include "game/modes/GhostsAi.h"
#include "game/modes/GhostsAi2.h"
#include "game/modes/Ghostslevel.h"
#include "game/modes/NpcAi.h"

namespace {
template <class T>
void Add(const char* name) {
  // A name that is already registered is skipped, so a repeated call keeps the first registration.
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterGhostComponents() {
  Add<Ghostslevel>("Ghostslevel");
  Add<GhostContorll>("GhostContorll");
  Add<GhostCameraFllow>("GhostCameraFllow");
  Add<GhostFXDo>("GhostFXDo");
  Add<GhostFXDo1>("GhostFXDo1");
  Add<GhostFXDo2>("GhostFXDo2");
  Add<GhostFXDo3>("GhostFXDo3");
  Add<GhostsAi>("GhostsAi");
  Add<GhostsAi2>("GhostsAi2");
  Add<NpcAi>("NpcAi");
  Add<GhostModel>("GhostModel");
  // The HUD's jump button sets the ghost-mode controller's jump request to whether the runner may move.
  GameHooks::Ins().GhostWantJump = [](bool want) {
    // The controller is looked up on each call, so the hook can be installed before a controller
    // exists; without one the request is dropped.
    if (GhostContorll* c = GameModel::Ins().GhostContorll.Get()) c->_wantJump = want;
  };
}
