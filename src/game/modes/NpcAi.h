#pragma once
// NpcAi: a computer runner of the ghost-chase levels (GameRoot adds it to every copy of "Prefab/Roles/Ai"
// and sets Id). It is moved by a NavMeshAgent over the arena's mesh, on a kinematic body with a trigger
// collider: it runs to random points of the mesh, wanders, or follows the nearest other runner, and when
// it stops near a destination while the first ghost is within 30 m it picks a new point instead. A runner
// that drops below y -280 is counted out once.
//
// Reset ("OnRolePosReset" without arguments) puts it on a runner point of GhostList (consumed), gives it
// its drawn look, speed and jump, and a drawn display name as its node name.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation;

class NpcAi : public MonoBase {
 public:
  enum class NpcAI : int32_t { Start = 0, Run = 1, Runaround = 2, FundFrend = 3, Rest = 4 };

  float Speed = 15.0f;
  float Jump = 5.0f;
  float _defaultSpeed = 15.0f;
  bool CanControl = true;
  int32_t RoleId = 1000;
  int32_t Id = 0;
  NpcAI NpcAI_ = NpcAI::Start;
  bool _random = false;
  engine::Vec3 point{0.0f};             // the wander destination
  engine::Handle<engine::Node> Agent;   // the runner followed
  engine::Handle<engine::Node> ghost_;  // the first ghost
  float distance = 900.0f;              // squared flee distance (30 m)
  engine::Handle<engine::NavMeshAgent> agent;
  engine::Handle<engine::Node> TagTrans;

  static constexpr float kArrive = 10.0f;       // "there" when less path than this is left (metres)
  static constexpr uint32_t kExcludedArea = 8;  // area 3

  void ChangeSpeed(float scale) { Speed *= scale; }
  void ResetSpeed() { Speed = _defaultSpeed; }
  void SetSpeed(float value) { Speed = value; }

  /// Draws `point` from the mesh's triangulation (see the .cpp); false when there is no mesh.
  bool RandomLocation();
  /// The nearest other active computer runner becomes `Agent`.
  void FindFriend();
  /// The first ghost (the node named "Ghost") is active and within the flee distance.
  bool GhostNear() const;
  void ResetRoleData();
  /// One frame of the state machine (what the per-frame hook runs while computer actors may move).
  void Think(float dt);

  void VisitFields(engine::FieldVisitor& v) override;

  void OnRoleCanBehaviour(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);
  void OnRolePosReset(const MsgArgs& args);
  void OnSomeBodyWin(const MsgArgs& args);
  void OnAgentUpdate(const MsgArgs& args);
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  /// Sets the agent's destination unless it already heads there; false when no path could be planned.
  bool HeadFor(const engine::Vec3& target);
  void SetKinematic(bool on);
  engine::Sequence GearKnock();

  engine::Vec3 origin_{0.0f};
  engine::Handle<engine::RigidBody> body_;
  engine::Handle<GameRoleAnimation> _roleAnimation;
  bool knocked_ = false;
};
