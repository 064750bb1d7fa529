#pragma once
// Registers the navigation component types (NavMeshAgent, NavMeshSurface) with engine::ComponentRegistry
// under their class names. Safe to call more than once.
namespace engine {

void RegisterNavigationComponents();

}  // namespace engine
