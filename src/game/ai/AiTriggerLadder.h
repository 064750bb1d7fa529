#pragma once
// AiTriggerLadder: a volume over a tilting plank. Runners entering it wait (Idle) and are listed; every
// frame each listed runner is re-aimed by the plank's tilt (the volume's world rotation about z): level,
// runners far (over 10 m) from its x walk towards it; tilted, every runner walks to the high side and those
// on the low half jump. Leaving, a runner jumps once. A runner entering twice without leaving is listed
// twice; one exit removes one entry.
#include <vector>

#include "engine/core/Object.h"
#include "game/ai/AiTriggerBase.h"

class GameAiFool;

class AiTriggerLadder : public AiTriggerBase {
 public:
  /// Runners inside, in order of entry (gone runners are skipped and dropped).
  std::vector<engine::Handle<GameAiFool>> _ais;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void Update() override;
};
