#pragma once
// Registers the animation components with engine::ComponentRegistry ("Animator", "RunnerRig"). Safe to
// call more than once.
namespace engine {

void RegisterAnimationComponents();

}  // namespace engine
