/*
 * Fires balls from a countdown that Start sets to Delay and Update resets to Invite after each
 * shot. An empty Balls list restarts the timer without a shot or a sound.
 */
#include "game/obstacles/GameCreateBall.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameAudioPlayer.h"
#include "game/obstacles/ObstacleSpawn.h"

void GameCreateBall::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Balls", Balls);
  v.Visit("Invite", Invite);
  v.Visit("Delay", Delay);
  v.Visit("DestroyTime", DestroyTime);
  v.Visit("Power", Power);
  v.Visit("BigSize", BigSize);
  v.Visit("HorizontalAngle", HorizontalAngle);
  v.Visit("VerticalAngle", VerticalAngle);
}

void GameCreateBall::Start() {
  _invite = Delay;
  // With Invite 3 and DestroyTime 5 a ball lives 3 seconds. The cut is made once, so later changes
  // to either field are not checked.
  if (DestroyTime > Invite) DestroyTime = Invite;
}

void GameCreateBall::Update() {
  if (_invite > 0) {
    _invite -= engine::Time::DeltaTime();
    return;
  }
  _invite = Invite;
  if (Balls.empty()) return;
  const auto index = static_cast<size_t>(ObstacleSpawn::ChooseIndex(static_cast<int>(Balls.size())));
  engine::Node* ball = ObstacleSpawn::Spawn(Balls[index], GetNode(), BigSize, DestroyTime);
  // The search includes child nodes, so the body may sit below the root of the copy.
  if (auto* body = ball->GetComponentInChildren<engine::RigidBody>()) {
    // A velocity change: the launch speed does not depend on the ball's mass.
    body->SetVelocity(body->Velocity() + body->GetTransform().Forward() * Power);
  }
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->PlayAudio("GameShoot");
}
