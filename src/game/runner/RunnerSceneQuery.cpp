/*
 * Stateless look-ups in which the camera and the audio player are resolved afresh on every call,
 * so callers need not register for changes.
 */
#include "game/runner/RunnerSceneQuery.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GameAudioPlayer.h"
#if __has_include("game/match/GameRoot.h")
#include "game/match/GameRoot.h"
// Defined only when the header can be found; without it the file still compiles and the camera
// search starts at the tag.
#define QV_HAVE_GAME_ROOT 1
#endif

engine::PhysicsWorld* RunnerSceneQuery::Physics(engine::Scene& scene) {
  return scene.GetSystem<engine::PhysicsWorld>();
}

engine::Node* RunnerSceneQuery::MainCamera(engine::Scene& scene) {
#ifdef QV_HAVE_GAME_ROOT
  if (engine::Node* published = GameRoot::CameraObj.Get()) return published;
#endif
  if (engine::Node* tagged = scene.FindWithTag("MainCamera")) return tagged;
  return scene.FindNode("Main Camera");
}

void RunnerSceneQuery::PlayAudio(std::string_view name) {
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->PlayAudio(name);
}

void RunnerSceneQuery::PlayMusic(std::string_view name) {
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->PlayMusic(name);
}
