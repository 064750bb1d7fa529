#include "game/ai/AiTrigger.h"

#include "engine/core/FieldVisitor.h"
#include "game/ai/GameAiFool.h"

void AiTrigger::OnTriggerEnter(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    ai->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::MoveAndJump, Direction);
}

void AiTrigger::OnTriggerExit(engine::Collider& other) {
  if (GameAiFool* ai = GameAiFool::FromCollider(other))
    ai->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Default);
}

void AiTrigger::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Direction", Direction);
}
