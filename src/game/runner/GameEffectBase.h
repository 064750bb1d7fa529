#pragma once
// GameEffectBase: what a surface does to the runners standing in it. A GameAddEffect trigger calls Effect
// when a runner enters it and ResetEffect when it leaves, with the runner's body (its RunnerMotor: the
// player's, the ghost-mode player's or a race computer runner's; how each kind restores its speed is in
// the motor's settings). The base does nothing; a surface overrides what it acts on.
#include "game/core/MonoBase.h"

class RunnerMotor;
class NpcAi;

class GameEffectBase : public MonoBase {
 public:
  virtual void Effect(RunnerMotor& col) { (void)col; }
  virtual void ResetEffect(RunnerMotor& col) { (void)col; }
  // The ghost-chase computer runners have no motor; no trigger hands them a surface yet.
  virtual void Effect(NpcAi& col) { (void)col; }
  virtual void ResetEffect(NpcAi& col) { (void)col; }
};
