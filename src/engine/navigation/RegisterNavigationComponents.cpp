/*
 * Binds both component types to their registry names, so calling code needs neither their headers
 * nor Detour's.
 */
#include "engine/navigation/RegisterNavigationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace engine {

void RegisterNavigationComponents() {
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
}

}  // namespace engine
