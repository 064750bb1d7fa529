#pragma once
// GameRoleHideTime: hides its node during the launch window (iPhone only, local time no later than 96 hours
// after 2021-02-03 00:00), when role family 1 is not offered. Elsewhere it does nothing.
#include "game/core/MonoBase.h"

class GameRoleHideTime : public MonoBase {
 protected:
  void Awake() override;
};
