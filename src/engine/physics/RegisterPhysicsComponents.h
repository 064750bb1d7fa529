#pragma once
// Registers the physics component types (RigidBody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider) with engine::ComponentRegistry under their class names. Safe to call more than once.
namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine
