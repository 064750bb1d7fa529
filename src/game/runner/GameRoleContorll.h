#pragma once
// GameRoleContorll: the player's runner. GameRoot adds it to the node made from "Prefab/Roles/Role" at every
// level load (ghost-chase levels excepted). It puts the runner on its start slot, turns the worn role's
// stored properties into run speed, jump strength and knock-down time, moves the runner from the stick in
// the frame of the camera pivot, jumps, loses and regains control when gears hit it, notices falling in the
// memory and hive-fall levels, and ends the round when the runner drops into a "Fall" zone.
//
// The runner node carries a RigidBody (kinematic until the round starts), a collider tagged "Main", a
// GameRoleAnimation and, below it, the runner models. Units: metres, seconds, metres per second.
//
// Desktop and automation input sit on top of the touch stick: WASD/arrows stand in for the stick while it
// is at rest, Space jumps, a stick held by the console (HoldStick) wins over both, and autoplay steers the
// runner to the goal by itself (jumping gaps and steps).
//
// The runner's body (state, moving, jumping, knock-downs, start slot) is its RunnerMotor, tuned as the
// player's (MotorSettings); this controller adds the input, the role properties, the round
// messages and the fall zones.
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/runner/RunnerMotorOwner.h"

namespace engine {
class Node;
}

class GameRoleContorll : public RunnerMotorOwner {
 public:
  GameRoleContorll();
  /// The player's tuning of the runner's body.
  static RunnerMotorSettings MotorSettings();

  float& Speed = motor_.Speed;   // current run speed (8); recomputed at every position reset
  float& Jump = motor_.Jump;     // jump strength (5): the jump impulse is 1.5 x Jump upwards (N s)
  engine::Vec3 LifePoint{0.0f};  // respawn point (world)
  float LifeLimit = 0.0f;        // half-width of the respawn band
  float& ControlTime =
      motor_.ControlTime;  // seconds without control after a hard hit (2; from the Agile property)
  float& ControlGroundTime =
      motor_.ControlGroundTime;  // seconds on the ground after which control returns (1)
  int Id = 0;                    // the runner's id in messages: GameModel.RoleId

  /// Stick input, each axis in [-1, 1] (h right-positive, v up-positive); called every frame by the stick.
  void WantMove(float h, float v);
  /// A jump request for this frame (the HUD's jump button); only while the round lets the runner move.
  void WantJump();
  /// Adds to the drift of moving floors: x along world X, y along world -Z (metres per second).
  void SetAddSpeed(float x, float y);
  /// (0, 1, 0) while steering right, (0, -1, 0) while steering left, zero otherwise.
  engine::Vec3 GetDir() const;

  // Read-only views for the HUD, the console and tests.
  bool InControl() const { return motor_._control; }
  bool IsJumping() const { return motor_._jumping; }
  bool IsFalling() const { return motor_._falling; }
  float DefaultSpeed() const { return motor_.DefaultSpeed; }
  float ControlTimeLeft() const { return motor_._controlTime; }
  engine::Vec2 AddSpeed() const { return motor_._addSpeed; }
  /// The line below the feet hits the layer "Floor" (also updates the falling state, as the tick does).
  bool IsGround();

  // Desktop and automation input (process-wide, kept across rounds).
  /// Holds the stick at (h, v) until released with nullopt.
  static void HoldStick(std::optional<engine::Vec2> stick);
  static std::optional<engine::Vec2> HeldStick();
  static void SetAutoplay(bool on);
  /// The autopilot's steering, installed by the race-AI layer (which links this one): returns the stick
  /// and sets `jump`. Without it the simple built-in steering runs.
  static std::function<engine::Vec2(GameRoleContorll& runner, bool& jump)> Autopilot;
  /// The middle of the runner's body (world, metres): where probes start.
  engine::Vec3 Centre() const;
  /// Rotation of the frame the stick steers in (the camera's pivot); identity without a camera.
  engine::Quat StickFrame() const;
  static bool Autoplay();

  // Message handlers.
  void OnRoleCanBehaviour(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs& args);
  void OnRolePosReset(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vec2 TakeInput();
  engine::Vec2 AutoSteer(bool& jump);
  /// First solid collider on the segment that is not part of this runner, on the layers of `mask`.
  bool LineHits(const engine::Vec3& from, const engine::Vec3& to, uint32_t mask) const;
  /// The node (the body's node for a body) of that first collider, or nullptr.
  engine::Node* FirstHit(const engine::Vec3& from, const engine::Vec3& to, uint32_t mask) const;
  void ApplyRoleProperties();
  void FailOrFinishByFall();
  bool InFallingLevel() const;

  float _failTime = 0.0f;
  engine::Handle<engine::Node> _localMoveTrans;
  uint32_t probeMask_ = 0;
  uint32_t floorMask_ = 0;
};
