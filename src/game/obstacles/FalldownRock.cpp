/*
 * Runs a countdown that starts at Delay, is reset to Invite whenever it runs out, and spawns one
 * rock each time.
 */
#include "game/obstacles/FalldownRock.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/obstacles/ObstacleSpawn.h"

void FalldownRock::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  v.Visit("Balls", Balls);
  v.Visit("Invite", Invite);
  v.Visit("Delay", Delay);
  v.Visit("DestroyTime", DestroyTime);
  v.Visit("Parent", Parent);
  v.Visit("Power", Power);
}

void FalldownRock::Start() {
  _invite = Delay;
}

void FalldownRock::Update() {
  if (_invite > 0) {
    _invite -= engine::Time::DeltaTime();
    return;
  }
  // The drop comes on the update after the timer reaches zero: with Invite 2 and 0.5 s frames,
  // every fifth update. The timer restarts even when Balls is empty.
  _invite = Invite;
  if (Balls.empty()) return;
  engine::Node* parent = Parent.Get() ? Parent.Get() : GetNode();
  const auto index = static_cast<size_t>(ObstacleSpawn::ChooseIndex(static_cast<int>(Balls.size())));
  ObstacleSpawn::Spawn(Balls[index], parent, 12.0f, DestroyTime);
}
