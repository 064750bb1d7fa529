/*
 * Deactivates its node on waking if the clock and platform fall within the launch window.
 */
#include "game/runner/GameRoleHideTime.h"

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "game/profile/GameMineModel.h"

void GameRoleHideTime::Awake() {
  if (GameMineModel::InLaunchWindow(engine::Clock::Now(), GameMineModel::Ins().IPhonePlatform))
    GetNode()->SetActive(false);
}
