/*
 * Traces the collider that entered to a runner, through its rigid body's node when it has one, and
 * reports that runner's fall to the current recorder; without a recorder or a runner it does
 * nothing.
 */
#include "game/match/RaceFallProbe.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/match/GameWinItem.h"
#include "game/match/RaceStats.h"

void RaceFallProbe::OnTriggerEnter(engine::Collider& other) {
  RaceStats* stats = RaceStats::Current();
  if (!stats) return;
  engine::RigidBody* body = other.AttachedRigidBody();
  engine::Node* node = body ? body->GetNode() : other.GetNode();
  if (engine::Node* runner = node ? GameWinItem::RunnerOf(*node) : nullptr) stats->OnFall(*runner);
}
