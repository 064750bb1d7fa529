#include "engine/ui/UiLayoutSystem.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void UiLayoutSystem::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiLayoutSystem::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UiLayoutSystem::OnLayout(Scene&) {
  // The root canvases that are shown, as the draw list finds them (a nested canvas is laid out with its
  // root).
  roots_.clear();
  for (Canvas* c : canvases_)
    if (c->Enabled() && c->GetNode()->ActiveInHierarchy() && c->IsRootCanvas()) roots_.push_back(c);
  for (Canvas* c : roots_) LayoutRebuilder::RebuildSubtree(*c->GetNode());
  ++passes_;
}

}  // namespace engine
