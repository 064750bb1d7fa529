#include "engine/ui/UiLayoutSystem.h"

#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void UiLayoutSystem::OnLayout(Scene& scene) {
  LayoutRebuilder::RebuildAll(scene);
  ++passes_;
}

}  // namespace engine
