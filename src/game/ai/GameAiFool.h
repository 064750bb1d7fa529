#pragma once
// GameAiFool: the controller of one computer runner in a race level. GameRoot adds it (by its registered
// name) to every copy of "Prefab/Roles/Ai" and sets Id. It follows no path data: its RaceAiBrain reads the
// course with ray casts and picks short-lived behaviours; trigger volumes of the level may hand it one
// (CurrentBehaviour). It moves by writing its transform (the rigid body keeps gravity and contacts), jumps
// with an impulse from "Floor" only, and is knocked down by gears like the player.
//
// Round messages: "OnRoleCanBehaviour" starts it, "OnRolePosReset" (without argument) puts it on its start
// slot with its look and level speed, "OnSomeBodyWin" with its own id retires it (qualified),
// "OnGameWin" and "OnGameReadyReplay" stop every computer runner, "OnClearMap" destroys it.
//
// Surfaces and the respawn wall act on its RunnerMotor (tuned by MotorSettings()), which holds
// the runner's body: state, moving, jumping, knock-downs and the start slot.
// Units: metres, seconds, metres per second.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/ai/AiBehaviour.h"
#include "game/ai/RaceAiBrain.h"
#include "game/profile/PersonInfo.h"
#include "game/runner/RunnerMotorOwner.h"

namespace engine {
class Node;
}

class GameAiFool : public RunnerMotorOwner {
 public:
  GameAiFool();
  /// The computer runner's tuning of the runner's body.
  static RunnerMotorSettings MotorSettings();

  /// The think step and the behaviour execution (its fields are aliased below under their usual names).
  RaceAiBrain Brain;

  float& Speed = motor_.Speed;  // run speed (8 m/s)
  float& Jump = motor_.Jump;    // jump strength (5): the jump impulse is 1.5 x Jump upwards (N s)
  int Id = 0;                   // runner index, set by its creator
  /// False while the respawn wall holds the runner, and after it qualified.
  bool& CanControl = motor_.CanControl;
  AiBehaviourPtr& CurrentBehaviour = Brain.CurrentBehaviour;
  float& ChangeTime = Brain.ChangeTime;
  float& JumpTime = Brain.JumpTime;
  float& AiThinkMin = Brain.AiThinkMin;
  float& AiThinkMax = Brain.AiThinkMax;
  int& Type = Brain.Type;

  /// Drift of moving floors: adds (x along world x, y along world -z), m/s.
  void SetAddSpeed(float x, float y) { motor_.SetAddSpeed(x, y); }
  /// Slowing surfaces: Speed *= scale.
  void ChangeSpeed(float scale) { motor_.ChangeSpeed(scale); }
  /// Leaving a slowing surface: Speed = 10, whatever it was.
  void ResetSpeed() { motor_.ResetSpeed(); }
  static constexpr float kResetSpeed = 10.0f;
  /// SinceGrounded() of a runner whose floor has not been looked at yet.
  static constexpr float kNeverGrounded = RunnerMotor::kNeverGrounded;

  /// The race computer runner behind a collider: the collider's body node (or its own node) must carry the
  /// tag "Ai" and a GameAiFool; nullptr otherwise.
  static GameAiFool* FromCollider(engine::Collider& collider);

  /// Back on the start slot (see the reset steps in the .cpp).
  void ResetRoleData();
  /// A segment from the body's middle to 1 m below it hits "Floor".
  bool IsGrounded() const;
  /// Seconds since the runner last stood on "Floor" (0 while it stands). A jump may start up to a short grace
  /// after the floor ended.
  float SinceGrounded() const { return motor_.SinceGround(); }

  // Read-only views for tests, the console and surfaces.
  bool IsJumping() const { return motor_._jumping; }
  bool InControl() const { return motor_._control; }
  float ControlTimeLeft() const { return motor_._controlTime; }
  float ControlGroundTime() const { return motor_._controlGroundTime; }
  engine::Vec2 AddSpeed() const { return motor_._addSpeed; }
  engine::Vec2 Input() const { return engine::Vec2(motor_._h, motor_._v); }
  int RoleId() const { return RoleId_; }
  const PersonInfo& Person() const { return PersonInfo_; }
  engine::Node* WinObj() const { return _winObj.Get(); }
  engine::Vec3 OriginPos() const { return motor_._originPos; }
  /// The body's middle, where the probes start (the runner's origin is at its feet).
  engine::Vec3 Centre() const;

  // Message handlers.
  void OnRoleCanBehaviour(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnSomeBodyWin(const MsgArgs& args);
  void OnRolePosReset(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs& args);

  void OnCollisionEnter(const engine::Collision& collision) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetKinematic(bool kinematic);
  RaceAiView View() const;

  engine::Handle<engine::Node> _winObj;
  int RoleId_ = 0;
  PersonInfo PersonInfo_;
};
