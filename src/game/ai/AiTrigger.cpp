/*
 * Hands a behaviour to the brain of the runner behind a collider, which follows it until its next
 * think step sets the kind back to Default; other colliders are ignored.
 */
#include "game/ai/AiTrigger.h"

#include "engine/core/FieldVisitor.h"
#include "game/ai/GameAiFool.h"

void AiTrigger::OnTriggerEnter(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::MoveAndJump, Direction);
}

void AiTrigger::OnTriggerExit(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    AiBehaviour::Hand(ai->CurrentBehaviour, AiBehaviourEnum::Default);
}

void AiTrigger::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Direction", Direction);
}
