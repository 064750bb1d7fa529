#pragma once
// AiTriggerBase: the base of the trigger volumes that re-aim computer runners (AiTriggerExitJump,
// AiTriggerLadder, LanGanTrigger). Its first-frame hook and per-frame tick do nothing.
#include "game/core/MonoBase.h"

class AiTriggerBase : public MonoBase {
 protected:
  void Start() override {}
  void Update() override {}
};
