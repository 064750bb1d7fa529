/*
 * Turns the first valid runner hit into one shove and a timed removal, with _destroy as the latch.
 */
#include "game/obstacles/AddForceToDoor.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/obstacles/ObstacleRunners.h"

void AddForceToDoor::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("ForceScale", ForceScale);
}

void AddForceToDoor::OnCollisionEnter(const engine::Collision& collision) {
  // The first contact is read below, so a hit without contacts is ignored and leaves the panel
  // ready for the next one.
  if (_destroy || !ObstacleRunners::IsRunner(collision) || collision.contacts.empty()) return;
  const engine::Node* runner = ObstacleRunners::RunnerNode(collision);
  auto* body = GetComponent<engine::RigidBody>();
  if (body) {
    body->SetUseGravity(true);
    // A contact 0.5 m from the runner's position at a ForceScale of 0.2 gives 0.1 N·s.
    body->AddForce((collision.contacts.front().point - runner->GetTransform().Position()) * ForceScale,
                   engine::ForceMode::Impulse);
  }
  _destroy = true;
  StartSequence(RemoveLater());
}

engine::Sequence AddForceToDoor::RemoveLater() {
  co_await engine::WaitSeconds(5.0);
  GetNode()->SetActive(false);
  engine::Node::Destroy(GetNode());
}
