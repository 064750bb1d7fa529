#include "game/replay/ReplayStartHook.h"

void ReplayStartHook::OnInput(engine::Scene&) {
  if (!work_) return;
  // Taken first: the work may ask for more.
  auto work = std::move(work_);
  work_ = nullptr;
  work();
}
