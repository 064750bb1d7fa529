/*
 * Makes the runner components known to the engine's registry by name and fills the GameHooks
 * callbacks through which other layers reach the runner code. The hooks hold no runner or model of
 * their own: each finds its component when it is called, and does nothing if there is none.
 */
#include "game/runner/RegisterRunnerComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/GameHooks.h"
#include "game/match/GameModel.h"
#include "game/runner/GameAddEffect.h"
#include "game/runner/GameCameraFollow.h"
#include "game/runner/GameControlUi.h"
#include "game/runner/GameEffectCamera.h"
#include "game/runner/GameJoin.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameReduceSpeedEffect.h"
#include "game/runner/GameRelifePoint.h"
#include "game/runner/GameRelifeWall.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/GameRoleDraw.h"
#include "game/runner/GameRoleHideTime.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/runner/GameRotateCameraUi.h"
#include "game/runner/RaceCoursePath.h"

namespace {
// Skips a name that is already registered, so the first registration stands and a repeated call
// changes nothing.
template <class T>
void Add(const char* name) {
  if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

// On a second call each Add finds its name taken, and the hooks are simply assigned the same
// functions again.
void RegisterRunnerComponents() {
  Add<GameRoleContorll>("GameRoleContorll");
  Add<GameRoleAnimation>("GameRoleAnimation");
  Add<GameRoleHideTime>("GameRoleHideTime");
  Add<GameControlUi>("GameControlUi");
  Add<GameRotateCameraUi>("GameRotateCameraUi");
  Add<GameRoleDraw>("GameRoleDraw");
  Add<GameCameraFollow>("GameCameraFollow");
  Add<GameEffectCamera>("GameEffectCamera");
  Add<GameRoleShowCamera>("GameRoleShowCamera");
  Add<GameMoveFloorEffect>("GameMoveFloorEffect");
  Add<GameReduceSpeedEffect>("GameReduceSpeedEffect");
  Add<GameAddEffect>("GameAddEffect");
  Add<GameJoin>("GameJoin");
  Add<GameRelifePoint>("GameRelifePoint");
  Add<GameRelifeWall>("GameRelifeWall");
  Add<RaceCoursePath>("RaceCoursePath");  // the follow camera and the race AI read the course from it

  // The calls the match layer and the menus make into the runner layer: showing a drawn look on a runner
  // model, the HUD's jump button, the main menu's display stage.
  GameHooks& hooks = GameHooks::Ins();
  // Searches below the model, whereas ShowStage asks the stage node itself for the component.
  hooks.ShowLook = [](engine::Node& model, const RandomSkinData& look) {
    if (auto* show = model.GetComponentInChildren<GameRoleShowCamera>(true))
      show->ShowRole(look.RoleId, look.SkinId, look.ColorId);
  };
  // The runner is looked up at each call because it can change or be absent after registration;
  // with none in play the request is dropped.
  hooks.WantJump = [] {
    if (auto* control = GameModel::Ins().GameRoleControl.Get()) control->WantJump();
  };
  hooks.ShowStage = [](engine::Node& stage) {
    if (auto* show = stage.GetComponent<GameRoleShowCamera>()) show->ShowDefault(true);
  };
}
