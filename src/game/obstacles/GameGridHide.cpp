/*
 * Starts a delayed switch-off when the player enters the trigger. Entering again only starts
 * another wait that ends in the same state.
 */
#include "game/obstacles/GameGridHide.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"

void GameGridHide::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Second", Second);
}

void GameGridHide::OnTriggerEnter(engine::Collider& other) {
  const engine::Node* n = other.GetNode();
  if (n && n->CompareTag("Main")) StartSequence(HideLater());
}

engine::Sequence GameGridHide::HideLater() {
  co_await engine::WaitSeconds(Second);
  engine::Node* node = GetNode();
  engine::Node* parent = node->Parent();
  node->SetActive(false);
  // The root is spared, because switching it off would take everything below it along.
  if (parent && !parent->IsRoot()) parent->SetActive(false);
}
