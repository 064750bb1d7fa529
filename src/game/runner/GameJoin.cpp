/*
 * Reparents the player's runner when it enters or leaves the trigger, so that it inherits the
 * platform's motion in between. Awake has to bring the platform to unit scale first, because the
 * runner takes on the scale of the node it hangs under.
 */
#include "game/runner/GameJoin.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace {

// The collider may sit on a child node, while the tag and the parenting belong to the node that
// carries the body.
engine::Node* RunnerNode(engine::Collider& c) {
  if (engine::RigidBody* body = c.AttachedRigidBody()) return body->GetNode();
  return c.GetNode();
}

}  // namespace

void GameJoin::Awake() {
  engine::Node* node = GetNode();
  // Only x is read, so the scale is taken as uniform: a platform at 3 with a child at 2 becomes 1
  // and 6, and the box size triples.
  const float s = GetTransform().LocalScale().x;
  GetTransform().SetLocalScale(engine::Vec3(1));
  for (size_t i = 0; i < node->ChildCount(); ++i) {
    engine::Transform& ct = node->Child(i)->GetTransform();
    ct.SetLocalScale(ct.LocalScale() * s);
  }
  if (auto* box = node->GetComponent<engine::BoxCollider>()) box->SetSize(box->Size() * s);
}

void GameJoin::OnTriggerEnter(engine::Collider& other) {
  engine::Node* runner = RunnerNode(other);
  if (!runner || !runner->CompareTag("Main")) return;
  runner->SetParent(Child.Get() ? Child.Get() : GetNode(), true);
  // Set after the parent change, so that whatever this did to the local scale does not stay.
  runner->GetTransform().SetLocalScale(engine::Vec3(1));
}

void GameJoin::OnTriggerExit(engine::Collider& other) {
  engine::Node* runner = RunnerNode(other);
  if (!runner || !runner->CompareTag("Main")) return;
  runner->SetParent(Parent.Get(), true);
  runner->GetTransform().SetLocalScale(engine::Vec3(1));
}

void GameJoin::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Parent", Parent);
  v.Visit("Child", Child);
}
