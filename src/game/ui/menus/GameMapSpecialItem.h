#pragma once
// GameMapSpecialItem: a hive-fall round's card (2000-2002) in the map's hive-fall panel. See ModeCard.
#include "game/ui/menus/ModeCard.h"

class GameMapSpecialItem : public ModeCard {
 protected:
  const char* TitleKey() const override { return "蜂巢坠落"; }
  const char* AnalyticsPrefix() const override { return "Beedown"; }
};
