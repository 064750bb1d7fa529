#pragma once
// FallRoundRunner: what the computer runners of the last-one-standing floor rounds (memory and hive-fall)
// share. It reacts to the round messages as the race runner does (start, end, qualified, reset to its start
// slot, clearing, replay), watches the floor below it (a second without floor: falling, slower), jumps from
// "Floor" only, and leaves the round when it drops into a "Fall" zone ("OnSpecialAiRoleFail").
//
// Subclasses decide where to go (Think/Execute in their per-frame tick) and move with Steer. Units: metres,
// seconds, metres per second.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/ai/AiBehaviour.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation;

class FallRoundRunner : public MonoBase {
 public:
  float Speed = 10.0f;      // run speed (m/s)
  float Jump = 5.0f;        // jump strength: the impulse is 1.5 x Jump upwards
  float ChangeTime = 3.0f;  // seconds between think steps (drawn at creation by the subclass)
  bool CanControl = true;   // false once it is out, qualified, or (memory) fell for good
  int Id = 0;               // runner index, set by its creator
  int Type = 0;             // drawn at creation and at every reset; the floor rounds do not read it
  AiBehaviourPtr CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::SpecialRandom);

  void ChangeSpeed(float scale) { Speed *= scale; }
  void ResetSpeed() { Speed = _defaultSpeed; }

  /// Back to where it was created, then onto its start slot (see the .cpp).
  void ResetRoleData();
  /// A segment from the body's middle to 1 m below it hits "Floor"; while falling a hit ends the fall.
  bool IsGrounded();

  // Read-only views for tests and the console.
  bool IsFalling() const { return _falling; }
  bool IsJumping() const { return _jumping; }
  bool IsOut() const { return _out; }
  engine::Vec2 Input() const { return engine::Vec2(_h, _v); }
  float DefaultSpeed() const { return _defaultSpeed; }
  float FailTime() const { return _failTime; }
  engine::Vec3 Centre() const;

  // Message handlers.
  void OnRoleCanBehaviour(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnSomeBodyWin(const MsgArgs& args);
  void OnRolePosReset(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs& args);

  void OnTriggerEnter(engine::Collider& other) override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  /// Registers the round messages and reads the runner's parts; subclasses call it first.
  void Awake() override;

  /// Turns towards (-_h, 0, -_v) and moves by it; `blockingProbes` first clears an axis whose way (3 m
  /// beside the feet) is taken by something on "Ignore2" or "Ai".
  void Steer(float dt, bool blockingProbes);
  /// The jump step of the tick: if not jumping, grounded and wanted, jump; the wish is then dropped.
  void JumpStep();
  /// The falling watch: floor within 5 m below resets the timer; after each further second without it the
  /// runner is falling and slows to 0.7 of its speed. `stopSteering` also ends its control for good.
  void FallingWatch(float dt, bool stopSteering);
  /// A segment cast on `mask` that does not count this runner.
  bool Segment(const engine::Vec3& from, const engine::Vec3& to, uint32_t mask) const;
  /// First hit point of a ray on `mask`, not counting this runner.
  bool Ray(const engine::Vec3& from, const engine::Vec3& dir, float length, uint32_t mask,
           engine::Vec3& point) const;
  void SetKinematic(bool kinematic);
  /// (h, v) that walk from the runner towards `target` on the ground plane; (0, 0) when already there.
  engine::Vec2 Towards(const engine::Vec3& target) const;

  bool _jumping = false;
  bool _wantJump = false;
  bool _falling = false;
  bool _out = false;
  float _defaultSpeed = 10.0f;
  float _changeTime2 = 0.0f;
  float _h = 0.0f;
  float _v = 0.0f;
  float _failTime = 0.0f;
  engine::Vec3 _originPos{0.0f};
  engine::Handle<GameRoleAnimation> _roleAnimation;
  engine::Handle<engine::RigidBody> _rigidbody;
  float bodyCentre_ = 0.0f;  // metres from the node's origin (its feet) up to the capsule's centre
  uint32_t floorMask_ = 0;
  uint32_t blockMask_ = 0;

 private:
  engine::Sequence JumpOver();
};
