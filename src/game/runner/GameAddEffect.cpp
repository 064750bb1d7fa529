#include "game/runner/GameAddEffect.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/ai/GameAiFool.h"
#include "game/runner/GameRoleContorll.h"

namespace {

/// The runner node behind a collider: the node of its body when it has one (colliders may sit below).
engine::Node* RunnerNode(engine::Collider& c) {
  if (engine::RigidBody* body = c.AttachedRigidBody()) return body->GetNode();
  return c.GetNode();
}

}  // namespace

void GameAddEffect::OnTriggerEnter(engine::Collider& other) { Apply(other, true); }
void GameAddEffect::OnTriggerExit(engine::Collider& other) { Apply(other, false); }

void GameAddEffect::Apply(engine::Collider& other, bool enter) {
  engine::Node* runner = RunnerNode(other);
  if (!runner) return;
  GameEffectBase* effect = EffectScript.Get();
  if (!effect) {
    engine::Log::Error("GameAddEffect on {} has no EffectScript", GetNode()->Path());
    return;
  }
  if (runner->CompareTag("Main")) {
    if (auto* player = runner->GetComponent<GameRoleContorll>()) {
      if (enter)
        effect->Effect(*player);
      else
        effect->ResetEffect(*player);
    }
    // The ghost-mode player joins this dispatch with the ghost-chase rounds.
  } else if (runner->CompareTag("Ai")) {
    if (auto* ai = runner->GetComponent<GameAiFool>()) {
      if (enter)
        effect->Effect(*ai);
      else
        effect->ResetEffect(*ai);
    }
  }
}

void GameAddEffect::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("EffectScript", EffectScript);
}
