#pragma once
// GameCreateBall: a cannon. Every Invite seconds (the first after Delay seconds) it makes a copy of one of
// the templates in Balls (resource paths, see ObstacleSpawn::ChooseIndex) at its own origin with a local
// scale of BigSize, launches it at Power metres per second along the ball body's forward axis, and plays
// "GameShoot". A ball lives DestroyTime seconds, never longer than Invite.
#include <string>
#include <vector>

#include "game/core/MonoBase.h"

class GameCreateBall : public MonoBase {
 public:
  std::vector<std::string> Balls;
  float Invite = 0.0f;           // seconds between shots
  float Delay = 0.0f;            // seconds before the first shot
  float DestroyTime = 0.0f;      // seconds a ball lives (cut to Invite)
  float Power = 0.0f;            // launch speed, metres per second
  float BigSize = 12.0f;         // local scale of a ball
  float HorizontalAngle = 0.0f;  // kept for level data; the cannon's pose aims it
  float VerticalAngle = 0.0f;

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float _invite = 0.0f;
};
