#pragma once
// GameCameraFollow: makes the main camera follow the player's runner. GameRoot adds it to the main camera
// node at every level load with the runner as Target. On its first frame it puts the camera at the race
// start pose, lines it up with the runner's x, creates the pivot "set" at the runner and hangs the camera
// under it (published as GameModel.CameraRotate, which the view drag turns about the vertical axis). Each
// late tick moves the pivot to the runner, so the camera keeps its offset and orbits the runner when the
// pivot turns. On a course that bends (a level with a RaceCoursePath) the pivot also turns, smoothly, with
// the course ahead of the runner, so the camera stays behind it through a bend (on top of any turn the
// player gave it). On OnClearMap it gives the camera back to its old parent and removes itself; its removal
// destroys the pivot.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/MonoBase.h"
#include "game/runner/RaceCourseGuide.h"

namespace engine {
class Node;
}

class GameCameraFollow : public MonoBase {
 public:
  /// World pose the camera starts every race from (metres, Euler degrees).
  static constexpr engine::Vec3 kStartPosition{-28.64f, 12.78f, 99.98999f};
  static constexpr engine::Vec3 kStartEuler{18.22f, 180.0f, 0.0f};

  engine::Handle<engine::Node> Target;
  bool Rotate = true;

  /// The pivot it created (gone before the first frame and after removal).
  engine::Node* Pivot() const { return _rotateTarget.Get(); }

  void OnClearMap(const MsgArgs& args);
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Node> _rotateTarget;
  engine::Handle<engine::Node> _parent;
  /// Turns the pivot with the course's heading ahead of `at` (no-op on straight levels).
  void FollowCourse(engine::Node& pivot, const engine::Vec3& at);
  RaceCourseGuide course_;
  float courseYaw_ = 0.0f;  // the course heading the pivot has been turned by so far (degrees)
};
