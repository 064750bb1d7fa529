#pragma once
// GameRelifeWall: the respawn volume under a course. The player falling into it respawns 1 m above the last
// checkpoint while free respawns remain (GameMineModel.MineReCountMax per round), without control for
// about a second; the fall after the last free one opens the elimination window "Prefab/Ui/GameDeadUi".
// Computer runners always respawn, 1 m above their shared respawn point and spread sideways by up to
// GameModel.AiLifeLimit metres either way, and think again a second later.
#include "engine/core/Sequence.h"
#include "game/core/MonoBase.h"

namespace engine {
class Node;
class RigidBody;
}  // namespace engine
class RunnerMotorOwner;

class GameRelifeWall : public MonoBase {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  static constexpr const char* kDeadWindow = "Prefab/Ui/GameDeadUi";

 private:
  void RespawnPlayer(engine::Node& runner, engine::RigidBody* body);
  void RespawnAi(engine::Node& runner, engine::RigidBody* body);
  void OpenDeadWindow(engine::Node& runner, engine::RigidBody* body);
  engine::Sequence GiveBackPlayer(engine::Handle<engine::RigidBody> body);
  engine::Sequence GiveBackAi(engine::Handle<engine::RigidBody> body, engine::Handle<RunnerMotorOwner> ai);
};
