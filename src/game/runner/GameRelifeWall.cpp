/*
 * Sends a runner that falls into the trigger back to its recorded point, chosen by tag; other
 * objects are ignored. Both kinds are held still, moved and stripped of control, then a coroutine
 * returns gravity after one frame and control a second later. The player's control is the global
 * RoleControl flag, a computer runner's is its own motor's CanControl. The player's falls are also
 * counted, and OpenDeadWindow takes over when the free ones are used up.
 */
#include "game/runner/GameRelifeWall.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/ResourceStore.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"
#include "game/profile/GameMineModel.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/RunnerMotorOwner.h"
#include "game/runner/RunnerSceneQuery.h"

namespace {

/// Holds the runner still where it is put: no spin, no fall, no speed.
void Hold(engine::RigidBody* body) {
  if (!body) return;
  body->FreezeRotation(true);
  body->SetUseGravity(false);
  // Without this the speed of the fall would carry on from the respawn point.
  body->SetVelocity(engine::Vec3(0));
  body->SetAngularVelocity(engine::Vec3(0));
}

}  // namespace

void GameRelifeWall::OnTriggerEnter(engine::Collider& other) {
  engine::RigidBody* body = other.AttachedRigidBody();
  engine::Node* runner = body ? body->GetNode() : other.GetNode();
  if (!runner) return;
  if (runner->CompareTag("Main"))
    RespawnPlayer(*runner, body);
  else if (runner->CompareTag("Ai"))
    RespawnAi(*runner, body);
}

void GameRelifeWall::RespawnPlayer(engine::Node& runner, engine::RigidBody* body) {
  GameMineModel& mine = GameMineModel::Ins();
  // With a maximum of 2, the falls at counts 0 and 1 respawn and the third goes to the window.
  if (mine.CurrentReCount >= mine.MineReCountMax) {
    OpenDeadWindow(runner, body);
    return;
  }
  ++mine.CurrentReCount;
  Hold(body);
  auto* player = runner.GetComponent<GameRoleContorll>();
  // Without a controller there is no recorded point, so the runner is only lifted 1 m where it is.
  const engine::Vec3 point = player ? player->LifePoint : runner.GetTransform().Position();
  runner.GetTransform().SetPosition(point + engine::Vec3(0, 1, 0));
  GameModel::Ins().RoleControl = false;
  RunnerSceneQuery::PlayAudio("GameRelife");
  StartSequence(GiveBackPlayer(body));
}

void GameRelifeWall::OpenDeadWindow(engine::Node& runner, engine::RigidBody* body) {
  Hold(body);
  GameModel& model = GameModel::Ins();
  model.RoleControl = false;
  // When the window opens, no coroutine is started here: the runner stays held and without control
  // until other code releases it.
  if (engine::ResourceStore::Instance().Exists(kDeadWindow) && model.UiRoot) {
    Utils::InstantiateObj(kDeadWindow, model.UiRoot.Get());
    return;
  }
  // The elimination window (revive by video or replay) has its own issue. Until it exists the round must
  // stay playable, so the player respawns as after a free fall.
  engine::Log::Info("fall {} of the round: would open {} (revive or replay); respawning instead",
                    GameMineModel::Ins().CurrentReCount + 1, kDeadWindow);
  auto* player = runner.GetComponent<GameRoleContorll>();
  const engine::Vec3 point = player ? player->LifePoint : runner.GetTransform().Position();
  runner.GetTransform().SetPosition(point + engine::Vec3(0, 1, 0));
  RunnerSceneQuery::PlayAudio("GameRelife");
  StartSequence(GiveBackPlayer(body));
}

void GameRelifeWall::RespawnAi(engine::Node& runner, engine::RigidBody* body) {
  const GameModel& model = GameModel::Ins();
  Hold(body);
  // Distance and side are drawn separately, which spreads out runners that fall together: from
  // point (4, 0, 50), r = 2.5 and s = -1 give (1.5, 1, 50).
  const float r = engine::Random::Range(0.0f, model.AiLifeLimit);
  const float s = engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
  runner.GetTransform().SetPosition(model.AiLifePoint + engine::Vec3(0, 1, 0) + engine::Vec3(s * r, 0, 0));
  RunnerMotorOwner* ai = runner.GetComponent<RunnerMotorOwner>();
  if (ai) ai->Motor().CanControl = false;
  StartSequence(GiveBackAi(body, engine::Handle<RunnerMotorOwner>(ai)));
}

// The body is passed as a handle because it may be destroyed during the waits. RoleControl lives
// in the model, so it comes back either way.
engine::Sequence GameRelifeWall::GiveBackPlayer(engine::Handle<engine::RigidBody> body) {
  co_await engine::WaitFrames(1);
  if (auto* b = body.Get()) b->SetUseGravity(true);
  co_await engine::WaitSeconds(1.0);
  GameModel::Ins().RoleControl = true;
}

engine::Sequence GameRelifeWall::GiveBackAi(engine::Handle<engine::RigidBody> body,
                                            engine::Handle<RunnerMotorOwner> ai) {
  co_await engine::WaitFrames(1);
  if (auto* b = body.Get()) b->SetUseGravity(true);
  co_await engine::WaitSeconds(1.0);
  // The handle is empty if the runner had no motor owner or has been removed since.
  if (RunnerMotorOwner* a = ai.Get()) a->Motor().CanControl = true;
}
