#pragma once
// RaceFallProbe: added by the race recorder (RaceStats) to each respawn volume under a course; tells it
// which runner dropped in. It changes nothing of the respawn itself.
#include "game/core/MonoBase.h"

class RaceFallProbe : public MonoBase {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
