#pragma once
// RunnerMotor: the body of a runner, whoever steers it. It holds what every runner controller keeps (run
// speed and jump strength, the stick or course input, the drift of moving floors, the jump lock, the
// knock-down state and its timers) and the steps they share: moving with the way probes, drifting, looking
// for the floor, jumping from it, being knocked down by gears and getting up again, remembering the doors
// it bumped into, standing on a start slot and the reset before a round. The controllers (the player's
// GameRoleContorll, the computer runner's GameAiFool, the ghost-chase player's GhostContorll) own one each
// and call its steps in their own order; what differs between the kinds is in RunnerMotorSettings, which
// each controller fills (its MotorSettings()).
//
// Surfaces (GameAddEffect) and the respawn wall act on the motor, so they need no controller type.
// Axes: courses run towards world -z; input h > 0 moves towards world -x (or the frame's -x), v > 0 towards
// -z. Units: metres, seconds, metres per second.
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/physics/RigidBody.h"

class GameRoleAnimation;
class MonoBase;
namespace engine {
class Node;
class Scene;
class Transform;
struct Collision;
}  // namespace engine

struct RunnerMotorSettings {
  /// How the input moves the runner.
  enum class Steering {
    /// The player's stick: moves in the camera pivot's frame, the way probes run in the air too, a loose body
    /// that gives when pushed does not stop it, and the runner faces where it actually runs.
    Stick,
    /// A computer runner: world axes, it faces where it wants to go, no way probes while jumping, and every
    /// solid body stops it.
    Course,
  };
  Steering steering = Steering::Stick;
  /// Seconds after a take-off before the next jump may start.
  float jumpLockSeconds = 1.3f;
  /// A jump wish made in the air is kept this long, so a runner landing at a lip jumps at once (0: a wish
  /// lasts its frame).
  float jumpBufferSeconds = 0.0f;
  /// The floor is looked at in every frame, in the air and knocked down too (else only while a jump may
  /// start).
  bool groundEveryFrame = false;
  /// Starting ControlTime (knock-down seconds after a hard hit) and ControlGroundTime (seconds on the ground
  /// after which control returns in any case).
  float controlTime = 2.0f;
  float controlGroundTime = 1.0f;
  /// Contact force of a gear (impulse over the physics step, N) above which it knocks the runner down; 0:
  /// any push knocks it down.
  float hardHitForce = 200.0f;
  /// A softer hit makes a runner in control tumble; otherwise the animator only hears the knock-down time.
  bool tumbles = true;
  /// Plays "GameJump", "GameCollide" and "GameTumble".
  bool sounds = true;
  /// What ResetSpeed restores: this speed, or the speed of the last position reset when negative.
  float resetSpeed = -1.0f;
};

class RunnerMotor {
 public:
  explicit RunnerMotor(const RunnerMotorSettings& settings);
  RunnerMotor(const RunnerMotor&) = delete;
  RunnerMotor& operator=(const RunnerMotor&) = delete;

  // The state every kind keeps; the controllers show it under their own names.
  float Speed = 8.0f;         // run speed
  float DefaultSpeed = 8.0f;  // the run speed of the last position reset
  float Jump = 5.0f;          // jump strength: the impulse is 1.5 x Jump upwards (N s)
  float ControlTime;          // knock-down seconds after a hard hit
  float ControlGroundTime;    // seconds on the ground after which control returns in any case
  /// False while the respawn wall holds the runner (and after a computer runner qualified).
  bool CanControl = true;
  float _h = 0.0f, _v = 0.0f;       // this frame's input, -1..1
  bool _wantJump = false;           // a jump wish for this frame
  bool _jumping = false;            // the jump lock runs
  bool _falling = false;            // the runner is falling (memory and hive-fall levels)
  bool _control = true;             // the runner obeys its input; false while knocked down
  float _controlTime = 0.0f;        // knock-down seconds left (counts down)
  float _controlGroundTime = 0.0f;  // seconds on the ground while knocked down (counts up)
  engine::Vec2 _addSpeed{0.0f};     // drift: x along world x, y along world -z
  engine::Vec3 _originPos{0.0f};    // world position when the controller woke
  engine::Handle<engine::RigidBody> _rigidbody;
  engine::Handle<GameRoleAnimation> _roleAnimation;

  /// Seconds since the floor was last under the runner; a jump may start up to kCoyoteSeconds after it ended
  /// (a frame is twice as long at 30 frames per second as at 60, and the edge and the wish rarely meet).
  float SinceGround() const { return sinceGround_; }
  static constexpr float kCoyoteSeconds = 0.15f;
  /// SinceGround() of a runner whose floor has not been looked at yet (and of one that took off, when the
  /// floor is not looked at in the air).
  static constexpr float kNeverGrounded = 1e6f;

  /// Ties the motor to its controller: node, body, animation layer, origin and the body's middle.
  void Bind(MonoBase& owner);

  // Surfaces.
  void SetAddSpeed(float x, float y) { _addSpeed += engine::Vec2(x, y); }
  void ChangeSpeed(float scale) { Speed *= scale; }
  void ResetSpeed() { Speed = settings_.resetSpeed < 0 ? DefaultSpeed : settings_.resetSpeed; }

  /// Back to the origin with no drift, no input, no jump and no knock-down timers; the animator at rest.
  /// Control itself is left as it is.
  void ResetState();
  /// Start slot s (0..23, LevelRules): hangs the runner under the level's start row of the slot keeping its
  /// world pose, at the slot's place on the row. A level without that row leaves the runner where it is, with
  /// an error naming `who`.
  void PlaceOnStartSlot(int slot, std::string_view who);

  /// The middle of the runner's body (world): where the probes start (the runner's origin is at its feet).
  engine::Vec3 Centre() const;
  /// A segment from the body's middle to 1 m below it hits "Floor".
  bool Grounded() const;
  /// Grounded(), and a falling runner that finds the floor stands again at its reset speed.
  bool LookDown();
  /// The first look at the floor of a runner that has not looked yet (after a reset, when looking every
  /// frame).
  void LookDownIfNever();

  /// Drift of moving floors for a frame, in control or not.
  void Drift(float dt);
  /// Moves by `input` (h, v) at Speed for a frame, zeroing each axis a wall blocks; `frame` is the stick's
  /// frame (Stick steering only). Returns the input that was run.
  engine::Vec2 Move(engine::Vec2 input, const engine::Quat& frame, float dt);
  /// The floor look of the frame (see groundEveryFrame) and a jump when `wish` (kept for jumpBufferSeconds)
  /// meets a runner on or just off the floor whose jump lock is over.
  void JumpStep(bool wish, float dt);
  /// One frame knocked down: the timers run, and control returns by the recovery rule.
  void KnockDownStep(float dt);
  /// The recovery rule: the body stopped dead, or the knock-down time ran out and it has nearly stopped, or
  /// it lay long enough on the ground. When it holds, control is back (rotation frozen, timers -1 and 0);
  /// the animator hears of a recovery from a knock-down.
  void TryRecover();

  /// Contacts: gears knock down or tumble, door pieces teach every runner their door. Layers are compared
  /// as masks.
  void OnCollisionEnter(const engine::Collision& collision);
  /// A gear's contact force `force` (impulse over the physics step).
  void GearHit(float force);

  /// A node on the layer "Fall" (fall zones).
  static bool IsFallZone(const engine::Node& node);

 private:
  /// Door pieces are the nodes "对象001" and "对象003"; their grandparent is the door.
  static bool IsDoorPiece(const engine::Node& node);
  static const engine::Node* DoorOf(const engine::Node& piece);
  /// Adds the door of `piece` to GameAiModel.Doors unless it is there already.
  static void RememberDoor(const engine::Node& piece);
  engine::Transform& T() const;
  engine::Scene& SceneOf() const;
  bool Blocked(const engine::Vec3& from, const engine::Vec3& to) const;
  void ProbeWay(float& h, float& v) const;
  void BeginJump();
  engine::Sequence JumpLock();

  RunnerMotorSettings settings_;
  MonoBase* owner_ = nullptr;
  engine::Handle<engine::Node> node_;
  float bodyCentre_ = 0.0f;  // metres from the node's origin up to the capsule's centre
  float sinceGround_ = 0.0f;
  float jumpBuffer_ = 0.0f;  // seconds a jump wish made in the air is still kept
};
