#pragma once
// RunnerRig: the procedural skeleton of a runner model. It poses the named child nodes of its node
// ("body", "armL", "armR", "legL", "legR", "eyeL", "eyeR"; missing ones are skipped) from the Animator on
// the same node, as the animator stands after the late hooks: run cycle by "Speed" (metres per second), jump,
// tumble, knocked down, win dance, fail, start wave and falling, blended while the animator cross-fades.
// Poses are offsets from the rest pose the joints had when the rig started.
// The late hook only notes that the pose is owed (see RigPoser): the joints are posed when a frame is drawn
// or something reads them, so a headless run poses none.
#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;
class Node;

/// Offsets from the rest pose: positions in metres, angles in degrees (Euler, see Math.h).
struct RigPose {
  Vec3 bodyOffset{0, 0, 0};
  Vec3 bodyEuler{0, 0, 0};
  Vec3 bodyScale{1, 1, 1};
  Vec3 armL{0, 0, 0}, armR{0, 0, 0};
  Vec3 legL{0, 0, 0}, legR{0, 0, 0};
  float eyeOpen = 1.0f;  // 0 closed .. 1 open

  static RigPose Lerp(const RigPose& a, const RigPose& b, float t);
};

class RunnerRig : public Behaviour {
 public:
  /// The pose named `pose` (see AnimatorController::Runner) `time` seconds into its state, with the run
  /// speed `speed` in metres per second. Unknown names give the rest pose.
  static RigPose Evaluate(std::string_view pose, float time, float speed);

  /// This frame's pose (applied to the joints first, if it was owed).
  const RigPose& LastPose();
  /// Evaluates and applies the animator's pose now.
  void Apply();
  /// Applies the pose if the late hook left it owed (RigPoser calls it).
  void PoseIfOwed();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  struct Joint {
    Handle<Node> node;
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  void Bind();
  enum { kBody, kArmL, kArmR, kLegL, kLegR, kEyeL, kEyeR, kCount };
  std::array<Joint, kCount> joints_{};
  bool bound_ = false;
  bool owed_ = false;
  RigPose last_;
};

}  // namespace engine
