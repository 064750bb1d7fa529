#include "game/ui/common/BackAction.h"

#include "engine/core/Node.h"
#include "game/core/ViewBase.h"
#include "game/services/AdPlayerManager.h"

std::string BackAction::Run(engine::Node* uiRoot) {
  // The video is drawn over every window and takes every touch: the back action must not reach the
  // windows under it either.
  if (const uint64_t video = AdPlayerManager::CloseVideo())
    return "video #" + std::to_string(video) + " closed early, no reward";
  ViewBase* view = ViewBase::BackTopmost(uiRoot);
  return view ? view->GetNode()->Path() : std::string("no window took it");
}
