#pragma once
// GhostFXDo, GhostFXDo1, GhostFXDo2, GhostFXDo3: the arena's floating decorations. From the first frame
// each bobs its local position up and down for ever: legs of 6 s with an in-out-back ease (overshooting at
// both ends), each leg going back the other way from where the last one ended. The four differ only in
// their first leg and leg length:
//   GhostFXDo, GhostFXDo1: down first, 0.5 m     GhostFXDo2, GhostFXDo3: up first, 1 m
#include "engine/tween/TweenHandle.h"
#include "game/core/MonoBase.h"

class GhostFXDo : public MonoBase {
 public:
  static constexpr float kLegSeconds = 6.0f;
  /// Direction of the first leg (-1 down, +1 up) and the leg length (metres).
  virtual float FirstDirection() const { return -1.0f; }
  virtual float LegLength() const { return 0.5f; }
  /// The leg under way: -1 down, +1 up (0 before the first frame).
  float Direction() const { return direction_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Leg();
  float direction_ = 0.0f;
};

class GhostFXDo1 : public GhostFXDo {};

class GhostFXDo2 : public GhostFXDo {
 public:
  float FirstDirection() const override { return 1.0f; }
  float LegLength() const override { return 1.0f; }
};

class GhostFXDo3 : public GhostFXDo2 {};
