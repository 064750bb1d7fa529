#include "game/runner/GameAddEffect.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/runner/RunnerMotorOwner.h"

namespace {

/// The runner node behind a collider: the node of its body when it has one (colliders may sit below).
engine::Node* RunnerNode(engine::Collider& c) {
  if (engine::RigidBody* body = c.AttachedRigidBody()) return body->GetNode();
  return c.GetNode();
}

}  // namespace

void GameAddEffect::OnTriggerEnter(engine::Collider& other) {
  Apply(other, true);
}
void GameAddEffect::OnTriggerExit(engine::Collider& other) {
  Apply(other, false);
}

void GameAddEffect::Apply(engine::Collider& other, bool enter) {
  engine::Node* runner = RunnerNode(other);
  if (!runner) return;
  GameEffectBase* effect = EffectScript.Get();
  if (!effect) {
    engine::Log::Error("GameAddEffect on {} has no EffectScript", GetNode()->Path());
    return;
  }
  if (!runner->CompareTag("Main") && !runner->CompareTag("Ai")) return;
  // The player's runner (race or ghost-chase) and the race computer runners own a motor.
  if (auto* owner = runner->GetComponent<RunnerMotorOwner>()) {
    if (enter)
      effect->Effect(owner->Motor());
    else
      effect->ResetEffect(owner->Motor());
  }
}

void GameAddEffect::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("EffectScript", EffectScript);
}
