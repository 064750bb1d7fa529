#pragma once
// GameEffectBase: what a surface does to the runners standing in it, one operation per runner kind. A
// GameAddEffect trigger calls Effect when a runner enters it and ResetEffect when it leaves. The base does
// nothing for every kind; a surface overrides the kinds it acts on.
#include "game/core/MonoBase.h"

class GameRoleContorll;
class GhostContorll;
class GameAiFool;
class NpcAi;

class GameEffectBase : public MonoBase {
 public:
  virtual void Effect(GameRoleContorll& col) { (void)col; }
  virtual void Effect(GhostContorll& col) { (void)col; }
  virtual void ResetEffect(GameRoleContorll& col) { (void)col; }
  virtual void ResetEffect(GhostContorll& col) { (void)col; }
  virtual void Effect(GameAiFool& col) { (void)col; }
  virtual void Effect(NpcAi& col) { (void)col; }
  virtual void ResetEffect(GameAiFool& col) { (void)col; }
  virtual void ResetEffect(NpcAi& col) { (void)col; }
};
