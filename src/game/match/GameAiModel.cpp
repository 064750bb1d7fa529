#include "game/match/GameAiModel.h"

GameAiModel& GameAiModel::Ins() {
  static GameAiModel model;
  return model;
}
