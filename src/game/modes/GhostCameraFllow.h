#pragma once
// GhostCameraFllow: the main camera of the ghost-chase levels. It stays DistanceUp above and DistanceAway
// behind the human runner (along the runner's forward axis) and looks at it, so the view turns with the
// tank-steered runner. Once the runner drops below the arena the camera stops following and the runner's
// falling animation plays.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/core/MonoBase.h"

class GhostCameraFllow : public MonoBase {
 public:
  engine::Handle<engine::Node> Target;
  float DistanceUp = 50.0f;
  float DistanceAway = 60.0f;
  float Smooth = 10.0f;  // kept for the level data; the motion does not use it
  bool _IsRest = false;
  engine::Vec3 pos_{0.0f};    // the remembered position
  engine::Vec3 disPos{0.0f};  // the wanted position

  /// The wanted camera position for a target at `position` facing `forward`.
  engine::Vec3 Wanted(const engine::Vec3& position, const engine::Vec3& forward) const;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnClearMap(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs&) {}

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
};
