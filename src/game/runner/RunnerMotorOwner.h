#pragma once
// RunnerMotorOwner: the base of the runner controllers that own a RunnerMotor (the player's
// GameRoleContorll, the computer runner's GameAiFool, the ghost-chase player's GhostContorll). Surfaces and
// the respawn wall find the motor of whatever runner touches them through it, without knowing the kinds.
#include "game/core/MonoBase.h"
#include "game/runner/RunnerMotor.h"

class RunnerMotorOwner : public MonoBase {
 public:
  // The controllers show the motor's state under their own names, by reference: never copied.
  RunnerMotorOwner(const RunnerMotorOwner&) = delete;
  RunnerMotorOwner& operator=(const RunnerMotorOwner&) = delete;

  RunnerMotor& Motor() { return motor_; }
  const RunnerMotor& Motor() const { return motor_; }

 protected:
  explicit RunnerMotorOwner(const RunnerMotorSettings& settings) : motor_(settings) {}

  RunnerMotor motor_;
};
