#pragma once
// GameAiModel: course knowledge the runners share during one round: the door panels some runner has already
// bumped into (by scene-object instance id), so computer runners can tell tried doors from untried ones.
// A lazily created singleton; GameRoot clears it at every level load. Main thread only.
#include <cstdint>
#include <vector>

class GameAiModel {
 public:
  static GameAiModel& Ins();

  /// Instance ids (engine::Object::InstanceId) of door obstacles already bumped into this round.
  std::vector<uint64_t> Doors;

  void ClearData() { Doors.clear(); }

 private:
  GameAiModel() = default;
};
