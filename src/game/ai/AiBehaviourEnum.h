#pragma once
// AiBehaviourEnum: what a computer runner does between two think steps. The values are stored in level data
// and shared with the special-mode runners, so they never change.
#include <cstdint>

enum class AiBehaviourEnum : int32_t {
  Default = -1,           // no behaviour: head for the goal (and jump now and then)
  Idle = 0,               // stand still, no jump
  Move = 1,               // move along MoveDirection
  Jump = 2,               // stand and jump
  MoveAndJump = 3,        // move along MoveDirection and jump whenever possible
  SpecialRandom = 4,      // special-mode runners only
  SpecialFindTarget = 5,  // special-mode runners only
};
