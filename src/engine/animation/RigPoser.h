#pragma once
// RigPoser: the runner rigs of a scene that owe their joints this frame's pose. A rig evaluates its pose only
// when it is needed: when a frame is drawn (the renderer asks before it builds one) or when something reads
// the joints (the scene dump, RunnerRig::LastPose). Headless runs draw nothing, so their rigs cost nothing
// per frame; nothing in the simulation reads a joint.
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class RunnerRig;
class Scene;

class RigPoser : public EngineSystem {
 public:
  /// The rig's joints are out of date from now until the next PoseAll.
  void Owe(RunnerRig& rig);
  /// Poses every rig that owes its pose.
  void PoseAll();
  /// The same for a scene's poser, if it has one.
  static void PoseAll(Scene& scene);
  size_t Owing() const { return owing_.size(); }

 private:
  std::vector<Handle<RunnerRig>> owing_;
  std::vector<Handle<RunnerRig>> posing_;  // reused: the list being walked
};

}  // namespace engine
