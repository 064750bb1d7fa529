/*
 * Gives the variant its own default ranges and times and overrides the hunt's choices, while
 * GhostsAi's loop runs unchanged.
 */
#include "game/modes/GhostsAi2.h"

#include "engine/core/FieldVisitor.h"
#include "game/match/GameModel.h"

GhostsAi2::GhostsAi2() {
  Detectionrange = 60.0f;
  Graspdistance = 2.0f;
  Time_ = 2.0f;
  _time = 2.0f;
}

void GhostsAi2::VisitFields(engine::FieldVisitor& v) {
  GhostsAi::VisitFields(v);
}

// The first candidate is taken without this test, and a nearer runner that is not higher loses, so
// list order can matter.
bool GhostsAi2::BetterFirst(const engine::Node& candidate, const engine::Node& pick) const {
  return Distance(candidate) < Distance(pick) &&
         candidate.GetTransform().Position().y > pick.GetTransform().Position().y;
}

bool GhostsAi2::SwitchAllowed(const engine::Node& candidate, const engine::Node* current) const {
  return !current || candidate.GetTransform().Position().y > current->GetTransform().Position().y;
}

bool GhostsAi2::CaughtPlayerWins(int n) const {
  return GameModel::Ins().LevelCurrent == 3000 ? n < 10 : n < 1;
}
