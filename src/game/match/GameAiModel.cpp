/*
 * Creates the shared model on first use and registers its round reset once, along with it.
 */
#include "game/match/GameAiModel.h"

#include "game/core/ResetRegistry.h"

GameAiModel& GameAiModel::Ins() {
  static GameAiModel* const instance = [] {
    static GameAiModel model;
    ResetRegistry::Add("GameAiModel", ResetRegistry::Scope::Round, [] { model.ClearData(); });
    return &model;
  }();
  return *instance;
}
