#pragma once
// GhostContorll: the human runner's controller in the ghost-chase levels. GameRoot adds it instead of the
// race controller. The stick steers like a tank: sideways input turns the runner (RotateSpeed degrees per
// second), forward and back input moves it along its own axis at Speed, and a wall within 4 m ahead stops
// the move. Jumps are at least 1.4 s apart and only leave the "Floor". Falling below y -280 ends the round
// for the runner: out with more than 9 runners in, else placed at the number of runners in.
//
// Input: the joystick (GameControlUi's axes, read every frame), a stick held by the console, the keyboard
// (WASD/arrows, Space) and the autopilot (GhostAutopilot: keep away from the nearest ghost), in that order
// of precedence from last to first. The runner's "luloutou" marker shows while a ghost chases it (created
// when the runner model has none). Units: metres, seconds, degrees.
//
// What it shares with the race runners (the state of the body, the drift of moving floors, knock-downs by
// gears and the recovery, the door memory, the start slot and the reset) is its RunnerMotor; the tank
// steering, its jump cooldown and falling out of the arena are its own.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/physics/RigidBody.h"
#include "game/runner/RunnerMotorOwner.h"

class GameControlUi;

class GhostContorll : public RunnerMotorOwner {
 public:
  GhostContorll();
  /// The ghost-chase player's tuning of the runner's body.
  static RunnerMotorSettings MotorSettings();

  float& Speed = motor_.Speed;                 // 15
  float& _defaultSpeed = motor_.DefaultSpeed;  // 15
  float RotateSpeed = 30.0f;                   // degrees per second
  float jumespeed = 8.0f;                      // jump impulse (N s)
  bool isjump = true;                          // a jump is available
  float _jumpTime = 1.4f;                      // cooldown countdown (s)
  float& _h = motor_._h;                       // stick: turning, -1..1
  float& _v = motor_._v;                       // stick: forward, -1..1
  float v = 0.0f;                              // the keyboard's vertical axis (read by the ground probe)
  bool& _wantJump = motor_._wantJump;
  bool& _control = motor_._control;
  float& _controlTime = motor_._controlTime;
  float& _controlGroundTime = motor_._controlGroundTime;
  float& ControlTime = motor_.ControlTime;              // 2
  float& ControlGroundTime = motor_.ControlGroundTime;  // 1
  engine::Vec2& _addSpeed = motor_._addSpeed;  // drift of moving floors: world x and world -z per second
  engine::Vec3& _originPos = motor_._originPos;
  engine::Vec3 Rotate_{0.0f};  // world Euler angles at creation
  engine::Handle<engine::Node> TagTrans;
  engine::Handle<engine::RigidBody>& rigidbody = motor_._rigidbody;

  static constexpr float kFallY = -280.0f;
  static constexpr float kJumpCooldown = 1.4f;

  void WantMove(float h, float vertical) {
    _h = h;
    _v = vertical;
  }
  void WantJump();
  void SetAddSpeed(float x, float y) { motor_.SetAddSpeed(x, y); }
  void ChangeSpeed(float scale) { motor_.ChangeSpeed(scale); }
  void ResetSpeed() { motor_.ResetSpeed(); }

  /// The reset steps (start slot, upgrade-level speed and knock-down time, animation, flags).
  void ResetRoleData();
  /// One frame of the controller with the input already in _h/_v (what Update does after taking input).
  void Tick(float dt);
  /// The ground probe's step vector (zero unless a "MoveFloor" lies below, ahead).
  engine::Vec3 ProbeStep();
  /// The segment from the runner to 1 m below it hits "Floor".
  bool Grounded() const;

  /// The "luloutou" marker under `runner`, made (hidden, a red diamond over the head) when it has none.
  static engine::Node* EnsureMarker(engine::Node& runner);

  void VisitFields(engine::FieldVisitor& v) override;

  void OnAgentUpdate(const MsgArgs& args);
  /// Our runner template is kinematic until a round starts: the body turns dynamic (gravity, jumps, pushes)
  /// when the start countdown ends.
  void OnRoleCanBehaviour(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);
  void OnRolePosReset(const MsgArgs& args);
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void TakeInput();
  engine::Node* FirstHit(const engine::Vec3& from, const engine::Vec3& dir, float length,
                         uint32_t mask) const;
  void FallOut();

  engine::Handle<GameControlUi> stick_;
  uint32_t probeMask_ = 0;
  uint32_t floorMask_ = 0;
  uint32_t moveFloorMask_ = 0;
};
