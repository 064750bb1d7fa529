/*
 * Keeps the outcome text of the player's round and announces its end. Both ending methods store
 * the outcome first and then send the message, and a win also fills in the placing and time before
 * that, so handlers can read the finished state.
 */
#include "game/modes/GhostRound.h"

#include "engine/core/Clock.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ResetRegistry.h"
#include "game/match/GameModel.h"
#include "game/match/GameResultWindow.h"

namespace {
std::string& OutcomeText() {
  // The first access also registers the round-scope reset, exactly once, because a static's
  // initialiser runs a single time.
  static std::string outcome = [] {
    ResetRegistry::Add("GhostRound", ResetRegistry::Scope::Round, [] { GhostRound::Reset(); });
    return std::string("running");
  }();
  return outcome;
}
}  // namespace

const std::string& GhostRound::Outcome() {
  return OutcomeText();
}
void GhostRound::SetOutcome(const std::string& outcome) {
  OutcomeText() = outcome;
}
void GhostRound::Reset() {
  OutcomeText() = "running";
}

// A win ignores `how` and stores "placed"; a loss stores `how` as the outcome, for instance
// "fell".
void GhostRound::EndForPlayer(bool wins, int placing, const std::string& how) {
  GameModel& model = GameModel::Ins();
  if (wins) {
    SetOutcome("placed");
    model.CurrentSelfWinNum = placing;
    model.CurrentSelfWinTime = engine::Clock::Now();
    MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {model.RoleId});
    return;
  }
  SetOutcome(how);
  MsgManager::Ins().ExecuteMsg(MSG::OnMainRoleFail);
  // Without a window from Open() the loss still stands, as the outcome and message are already
  // out.
  if (GameResultWindow* result = GameResultWindow::Open(model.UiRoot.Get())) result->SetFail();
}

// Differs from a win in EndForPlayer() by the outcome "won" and the fixed placing 1.
void GhostRound::DeclarePlayerFirst() {
  GameModel& model = GameModel::Ins();
  SetOutcome("won");
  model.CurrentSelfWinNum = 1;
  model.CurrentSelfWinTime = engine::Clock::Now();
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {model.RoleId});
}
