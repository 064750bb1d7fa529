#pragma once
// GameMapMenmory: a memory round's card (1000-1002) in the map's memory panel. See ModeCard.
#include "game/ui/menus/ModeCard.h"

class GameMapMenmory : public ModeCard {
 protected:
  const char* TitleKey() const override { return "记忆挑战"; }
  const char* AnalyticsPrefix() const override { return "Memory"; }
};
