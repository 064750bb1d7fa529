#pragma once
// FalldownRock: drops a rock every Invite seconds (the first after Delay seconds) from the place of Parent:
// a copy of one of the templates in Balls (resource paths, see ObstacleSpawn::ChooseIndex for which), made
// at Parent's origin with a local scale of 12, falls under gravity and is removed after DestroyTime seconds.
// Without a Parent the rocks are made under this node.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class FalldownRock : public engine::Behaviour {
 public:
  std::vector<std::string> Balls;  // template resource paths, each with a rigid body (and a GameDestroyBall)
  float Invite = 0.0f;             // seconds between rocks
  float Delay = 0.0f;              // seconds before the first rock
  float DestroyTime = 0.0f;        // seconds a rock lives
  engine::Handle<engine::Node> Parent;
  float Power = 0.0f;  // kept for level data; rocks simply fall

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float _invite = 0.0f;
};
