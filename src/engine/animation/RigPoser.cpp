/*
 * Collects handles to rigs that owe a pose and poses them in one pass, skipping handles that no
 * longer resolve.
 */
#include "engine/animation/RigPoser.h"

#include "engine/animation/RunnerRig.h"
#include "engine/core/Scene.h"

namespace engine {

void RigPoser::Owe(RunnerRig& rig) {
  owing_.emplace_back(&rig);
}

void RigPoser::PoseAll() {
  // Swapping first means a rig that calls Owe during the walk lands in the other list, so the
  // loop's iterators stay valid.
  posing_.swap(owing_);
  owing_.clear();
  for (const Handle<RunnerRig>& h : posing_)
    if (RunnerRig* rig = h.Get()) rig->PoseIfOwed();
  posing_.clear();
}

void RigPoser::PoseAll(Scene& scene) {
  if (RigPoser* poser = scene.GetSystem<RigPoser>()) poser->PoseAll();
}

}  // namespace engine
