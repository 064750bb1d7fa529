/*
 * Records where fallen runners come back, on the player's controller or in the shared model,
 * depending on the tag of the runner that touched it. GameRelifeWall reads these values when it
 * respawns someone.
 */
#include "game/runner/GameRelifePoint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/match/GameModel.h"
#include "game/runner/GameRoleContorll.h"

void GameRelifePoint::OnTriggerEnter(engine::Collider& other) {
  engine::Node* runner = other.AttachedRigidBody() ? other.AttachedRigidBody()->GetNode() : other.GetNode();
  if (!runner) return;
  engine::Node* point = Point.Get();
  if (!point) {
    engine::Log::Error("GameRelifePoint on {} has no Point", GetNode()->Path());
    return;
  }
  const engine::Vec3 at = point->GetTransform().Position();
  // A checkpoint with an x scale of 12 gives a limit of 6 to either side.
  const float limit = 0.5f * GetTransform().LocalScale().x;
  GameModel& model = GameModel::Ins();
  // No course order is compared: the last checkpoint touched wins, even one further back.
  if (runner->CompareTag("Ai")) {
    model.AiLifePoint = at;
    model.AiLifeLimit = limit;
  } else if (runner->CompareTag("Main")) {
    if (auto* player = runner->GetComponent<GameRoleContorll>()) {
      player->LifePoint = at;
      player->LifeLimit = limit;
    }
    // Outside the component check, so the shared point moves even if the runner has no controller.
    if (Force) {
      model.AiLifePoint = at;
      model.AiLifeLimit = limit;
    }
  }
}

void GameRelifePoint::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Point", Point);
  v.Visit("Force", Force);
}
