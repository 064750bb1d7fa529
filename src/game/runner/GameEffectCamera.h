#pragma once
// GameEffectCamera: the opening camera move of every round, on the scene's effect camera (a second camera
// drawn over the main one, switched off between rounds). On OnBeginCameraEffect it plays the race music and
// - race levels: flies from above the goal "win" (the level's LevelLook may raise or shift that start)
//   back to the main camera in 3 s;
// - memory and hive-fall starts: drops in from an offset over the arena (memory (0, 40, 40) in 3 s, hive
//   fall (0, 0, 300) in 6 s, ghost chase 3001/3002 (0, 80, 80) in 6 s), turning to the main camera's angles;
// - the first ghost-chase level (3000): the ghost reveal along the level's camera points.
// When the move ends the effect camera switches off and OnBeginTimeCount starts the HUD countdown. A race
// level without a "win" node gets no fly-in and no countdown. Positions in metres, durations in seconds.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/render/Camera.h"
#include "game/core/MonoBase.h"

namespace engine {
class Node;
}

class GameEffectCamera : public MonoBase {
 public:
  static constexpr float kRaceFlightSeconds = 3.0f;

  engine::Handle<engine::Node> MainCamera;
  // Scene points of the first ghost-chase level (found in the level when not set).
  engine::Handle<engine::Node> CameraPoint;
  engine::Handle<engine::Node> Ghost;
  engine::Handle<engine::Node> GhostPoint;
  engine::Handle<engine::Node> CenterPoint;
  engine::Handle<engine::Node> GhostCamraPoint;

  void OnBeginCameraEffect(const MsgArgs& args);
  /// Whether an opening move is running (the effect camera is on).
  bool Flying() const;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RaceFlight();
  void DropIn(bool memory);
  engine::Sequence GhostReveal();
  void Finish();
  void SetCameraOn(bool on);

  engine::Handle<engine::Camera> _camera;
  engine::Vec3 _targetPos{0.0f};
  engine::Vec3 _originalPos{0.0f};
  engine::Vec3 NewCamrePoint_{0.0f};
  engine::Vec3 NewCamreEA_{0.0f};
};
