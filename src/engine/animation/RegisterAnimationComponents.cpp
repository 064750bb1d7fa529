/*
 * Registers the two animation component types under their names, looking each name up first so
 * that a repeated call leaves the existing entry alone.
 */
#include "engine/animation/RegisterAnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/animation/RunnerRig.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimationComponents() {
  if (!ComponentRegistry::Find("Animator")) ComponentRegistry::Register<Animator>("Animator");
  if (!ComponentRegistry::Find("RunnerRig")) ComponentRegistry::Register<RunnerRig>("RunnerRig");
}

}  // namespace engine
