#pragma once
// GhostsAi: a ghost of the ghost-chase levels, moved by the NavMeshAgent on its node. It hunts one runner
// at a time: the nearest computer runner first (never the human runner), switching to any runner within
// `Detectionrange` that is at least as near and not taken by another ghost (its "luloutou" marker hidden).
// Staying within `Graspdistance` of the quarry catches it: the ghost's first catch needs `_Time` seconds of
// contact in all, every later one happens at the first touch (the contact time is never reset). A catch
// removes the runner, lowers GameModel.NowPeople, shows a notice and rests the ghost `_time` seconds. The
// agent starts at 12 m/s and gains 2 every `Speed` seconds of pursuit, up to 20; a catch sets it back.
//
// End rules (applied by every ghost each frame of the hunt): level 3000 ends with the human runner first
// one second after NowPeople reaches 10; levels 3001 and 3002 when NowPeople drops to 1 (the human runner is
// the last one left). On level 3002 a ghost spawns another one after every third catch.
//
// GhostsAi2 (a subclass) is the variant of the levels' data that prefers runners standing higher.
#include <typeinfo>
#include <vector>

#include "engine/core/Node.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"
#include "game/core/MonoBase.h"

class GameRoleAnimation;

class GhostsAi : public MonoBase {
 public:
  enum class GhostsAi_ : int32_t { initialization = 0, pursuit = 1, Rest = 2 };

  // ---- level data ----
  float Speed = 5.0f;            // seconds between speed-ups of the agent
  float Detectionrange = 30.0f;  // radius of the quarry switch (metres)
  float Graspdistance = 2.5f;    // touching distance (metres)
  float Time_ = 1.0f;            // contact seconds the first catch needs
  float _time = 3.0f;            // rest after a catch (seconds)

  // ---- state ----
  float time = 0.0f;                                   // contact seconds so far, never reset
  float timeno = 0.0f;                                 // rest timer
  float _speed = 0.0f;                                 // speed-up timer
  int32_t count = 0;                                   // catches since the last ghost spawn
  int32_t catches = 0;                                 // catches in all (console)
  std::vector<engine::Handle<engine::Node>> butArray;  // candidate runners
  engine::Handle<engine::Node> Agent;                  // the quarry
  GhostsAi_ _ghostsAi = GhostsAi_::initialization;
  engine::Handle<engine::NavMeshAgent> agent;
  engine::Handle<engine::Text> HUD;
  engine::Vec3 GhostPoint{0.0f};
  bool CanControl = true;

  static constexpr float kStartSpeed = 12.0f;
  static constexpr float kTopSpeed = 20.0f;

  /// The hunting values of a ghost placed in a level (copies take them from the first ghost).
  void CopySettings(const GhostsAi& from);
  /// The component of exactly type T on `node` (a GhostsAi2 is not a GhostsAi here).
  template <class T>
  static T* Exactly(const engine::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
      if (auto* c = node.ComponentAt(i); c && typeid(*c) == typeid(T) && !c->IsRemoved())
        return static_cast<T*>(c);
    return nullptr;
  }
  /// The enabled hunter of a ghost node (GhostsAi or GhostsAi2), else any of them; nullptr when none.
  static GhostsAi* Hunter(const engine::Node& node);
  /// Every ghost hunter alive (enabled or not), in creation order.
  static std::vector<GhostsAi*> All();
  /// The quarry marker of a runner ("luloutou"), and whether it is showing.
  static engine::Node* Marker(const engine::Node& runner);
  static bool MarkerShowing(const engine::Node* runner);

  // Steps of the hunt, public for tests.
  void ChooseFirstQuarry();
  void ChangeAgent();
  /// One frame of the hunt (what the per-frame hook does while the round lets computer actors move).
  void Tick(float dt);
  void Catch();

  void ChangeSpeed(float scale) { Speed *= scale; }
  void ResetSpeed() { Speed = _defaultSpeed; }

  void VisitFields(engine::FieldVisitor& v) override;

  void OnRoleCanBehaviour(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnGameReadyReplay(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The variant's differences.
  /// Whether `candidate` beats `pick` when choosing a first quarry (GhostsAi: nearer).
  virtual bool BetterFirst(const engine::Node& candidate, const engine::Node& pick) const;
  /// The extra condition of a quarry switch (GhostsAi: none).
  virtual bool SwitchAllowed(const engine::Node& candidate, const engine::Node* current) const;
  /// Whether a caught human runner wins at n runners in (GhostsAi: n <= 9).
  virtual bool CaughtPlayerWins(int n) const;
  /// Whether level 3001/3002 ends at n runners in (GhostsAi: n <= 1).
  virtual bool LastStanding(int n) const { return n <= 1; }
  /// Pursuit's re-choice of an inactive quarry: before the step (GhostsAi2) or after it (GhostsAi).
  virtual bool RechooseFirst() const { return false; }
  /// The catch counter (GhostsAi2 names it CONT).
  virtual int32_t& Counter() { return count; }

  float Distance(const engine::Node& n) const;
  void SetKinematic(bool on);
  void EndChecks();

  float _defaultSpeed = 5.0f;
  engine::Handle<engine::RigidBody> body_;
  engine::Handle<GameRoleAnimation> _roleAnimation;
  bool ending_ = false;
};
