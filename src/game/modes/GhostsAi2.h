#pragma once
// GhostsAi2: the ghost variant that prefers quarries standing higher: a first quarry or a switch must also
// stand above the current one; it re-chooses an inactive quarry before pursuing; a human runner it catches
// wins only below 10 runners in on level 3000 (below 1 on 3001 and 3002, so never there); and 3001/3002 end
// when exactly one runner is left. Defaults: Detectionrange 60, Graspdistance 2, _Time 2, _time 2.
#include "game/modes/GhostsAi.h"

class GhostsAi2 : public GhostsAi {
 public:
  GhostsAi2();
  int32_t CONT = 0;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  bool BetterFirst(const engine::Node& candidate, const engine::Node& pick) const override;
  bool SwitchAllowed(const engine::Node& candidate, const engine::Node* current) const override;
  bool CaughtPlayerWins(int n) const override;
  bool LastStanding(int n) const override { return n == 1; }
  bool RechooseFirst() const override { return true; }
  int32_t& Counter() override { return CONT; }
};
