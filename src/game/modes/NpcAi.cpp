/*
 * Drives a computer-run runner over the nav mesh with a small state machine: it draws random
 * points, runs to them, sometimes seeks out the nearest other runner, and changes plan when the
 * ghost is close. Messages frame that loop: Awake registers the handlers, a reset places the
 * runner and gives it a name, look and stats, and OnRoleCanBehaviour opens the gates Update checks
 * before it calls Think. AiRoleControl in GameModel is shared by the runners, while CanControl and
 * knocked_ hold back just this one. A fall, a trigger on the Fall or Gear layer, or a win message
 * interrupts or ends the run.
 */
#include "game/modes/NpcAi.h"

#include <charconv>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostContorll.h"
#include "game/modes/GhostList.h"
#include "game/modes/Ghostslevel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleShowCamera.h"

using engine::Vec3;

namespace {

// One triangulation per mesh build, shared by every runner drawing destinations from it.
const engine::NavMeshTriangulation& Triangulation(engine::NavMesh& mesh) {
  static uint32_t generation = 0;
  static const engine::NavMesh* owner = nullptr;
  static engine::NavMeshTriangulation cached;
  // Both the mesh's address and its generation must match. The returned reference points at the
  // static copy, which the next rebuild overwrites, so callers use it at once and do not keep it.
  if (owner != &mesh || generation != mesh.Generation()) {
    cached = mesh.CalculateTriangulation();
    owner = &mesh;
    generation = mesh.Generation();
  }
  return cached;
}

}  // namespace

void NpcAi::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("Jump", Jump);
  v.Visit("Id", Id);
  v.Visit("distance", distance);
  v.Visit("CanControl", CanControl);
}

void NpcAi::Awake() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &NpcAi::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &NpcAi::OnGameWin);
  RegisterMsg(MSG::OnGameReadyReplay, &NpcAi::OnGameReadyReplay);
  RegisterMsg(MSG::OnClearMap, &NpcAi::OnClearMap);
  RegisterMsg(MSG::OnRolePosReset, &NpcAi::OnRolePosReset);
  RegisterMsg(MSG::OnSomeBodyWin, &NpcAi::OnSomeBodyWin);
  RegisterMsg(MSG::OnAgentUpdate, &NpcAi::OnAgentUpdate);
  // Taken before anything moves the runner: ResetRoleData returns here first, and the runner stays
  // here when neither a start row nor a spawn node is found.
  origin_ = GetTransform().Position();
  _defaultSpeed = Speed;
  _roleAnimation = GetNode()->GetComponentInChildren<GameRoleAnimation>(true);
  engine::NavMeshAgent* a = GetNode()->AddComponent<engine::NavMeshAgent>();
  a->speed = 15.0f;
  a->autoBraking = true;
  // Clears only the excluded area's bits and leaves the rest of the mask as it was, so paths are
  // not planned through that area.
  a->areaMask = static_cast<int>(static_cast<uint32_t>(a->areaMask) & ~kExcludedArea);
  a->acceleration = 30.0f;
  a->angularSpeed = 540.0f;
  a->radius = 0.45f;
  a->height = 1.7f;
  agent = a;
  body_ = GetNode()->GetComponent<engine::RigidBody>();
  SetKinematic(true);
  TagTrans = GhostContorll::EnsureMarker(*GetNode());
}

void NpcAi::Start() {
  // With its colliders as triggers the runner is not stopped by what it touches; contacts arrive
  // in OnTriggerEnter instead.
  for (engine::Collider* c : GetNode()->GetComponents<engine::Collider>()) c->isTrigger = true;
  if (engine::Node* m = TagTrans.Get()) m->SetActive(false);
  if (auto* a = agent.Get()) a->speed = 15.0f;
  FindFriend();
}

void NpcAi::SetKinematic(bool on) {
  if (auto* b = body_.Get()) b->SetKinematic(on);
}

void NpcAi::OnRolePosReset(const MsgArgs& args) {
  // Only the message without arguments resets this runner; one that carries arguments is ignored
  // here.
  if (args.empty()) ResetRoleData();
}

// Puts the runner back at its start and makes it active again, which also brings back one that
// fell or finished. The steps depend on order: the index is read from the node's name before the
// new display name replaces it, and the role is taken from the skin entry before the stats are
// looked up by it.
void NpcAi::ResetRoleData() {
  const std::string name = GameLanguageModel::Ins().RandomName();
  GetTransform().SetPosition(origin_);
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetSpeed(0);
    anim->PlayStart();
    anim->SetControlTime(0);
  }
  if (auto* a = agent.Get()) a->speed = 15.0f;
  // GameRoot names each runner with its index; after a reset the node carries its display name, so the
  // index is taken from Id then.
  int p = Id;
  const std::string& own = GetNode()->Name();
  int parsed = 0;
  // The whole name has to be a number: "12" gives 12, while "12a" or an empty name leaves p at Id.
  if (auto [end, ec] = std::from_chars(own.data(), own.data() + own.size(), parsed);
      ec == std::errc() && end == own.data() + own.size())
    p = parsed;
  const GameModel& model = GameModel::Ins();
  const GameMineModel& mine = GameMineModel::Ins();
  if (p <= 23) {
    // The runner whose index equals the player's RolePosIndex gives up that row and takes slot
    // 23's. With RolePosIndex 5, runner 5 goes to the row of slot 23 and runner 6 stays on its
    // own.
    const int slot = p == mine.RolePosIndex ? 23 : p;
    engine::Node* rows = GetScene().FindNode("cAndR");
    if (engine::Node* row = rows ? rows->Find(LevelRules::StartRow(slot)) : nullptr) {
      // Parented first, because the position set next is local to the row.
      GetNode()->SetParent(row, true);
      // On the row of its slot, at the column of its own index.
      GetTransform().SetLocalPosition(LevelRules::StartLocalPosition(p));
    }
    if (engine::Node* spawn = GhostList::Take(GhostList::Ins().GetNpcList()))
      GetTransform().SetPosition(spawn->GetTransform().Position());
  }
  GetNode()->SetActive(true);
  // Looked up by Id, not by the index parsed above. Without an entry the runner keeps its look and
  // its previous RoleId.
  if (auto it = model.AiRandomSkin.find(Id); it != model.AiRandomSkin.end()) {
    if (auto* look = GetNode()->GetComponentInChildren<GameRoleShowCamera>(true))
      look->SetId(it->second.RoleId, it->second.SkinId, it->second.ColorId);
    RoleId = it->second.RoleId;
  }
  // Integer division gives the key: a RoleId of 12034 looks up "12". If the key is absent, Speed
  // and Jump keep their values.
  if (mine.RoleDefaultProp.contains(std::to_string(RoleId / 1000))) {
    Speed = _defaultSpeed = mine.AiRole(RoleId, static_cast<int>(RolePropEnum::Speed));
    Jump = mine.AiRole(RoleId, static_cast<int>(RolePropEnum::Jump));
  }
  if (!name.empty()) GetNode()->SetName(name);
  NpcAI_ = NpcAI::Start;
  // GhostNear reports false until this has been set, so a runner that was never reset in a ghost
  // level ignores the ghost.
  if (Ghostslevel* level = Ghostslevel::Current()) ghost_ = level->Ghost;
}

// Stores a random destination in `point`. On false, with no built mesh or too few indices, `point`
// keeps its old value.
bool NpcAi::RandomLocation() {
  auto* mesh = GetScene().GetSystem<engine::NavMesh>();
  if (!mesh || !mesh->IsBuilt()) return false;
  const engine::NavMeshTriangulation& tri = Triangulation(*mesh);
  const int count = static_cast<int>(tri.indices.size());
  if (count < 4) return false;
  // As the arena's mesh is drawn from: a position in the index list (not a triangle boundary), then a point
  // between the three vertices listed from there.
  const int a = engine::Random::Range(0, count - 3);
  // The start is at most count - 3, so a + 2 stays inside the list. A start of 1 uses entries 1, 2
  // and 3, which belong to two triangles, so the point may lie off the mesh; Run copes with that
  // by drawing again.
  const float r1 = engine::Random::Range(0.0f, 1.0f);
  const float r2 = engine::Random::Range(0.0f, 1.0f);
  const Vec3& v0 = tri.vertices[static_cast<size_t>(tri.indices[static_cast<size_t>(a)])];
  const Vec3& v1 = tri.vertices[static_cast<size_t>(tri.indices[static_cast<size_t>(a + 1)])];
  const Vec3& v2 = tri.vertices[static_cast<size_t>(tri.indices[static_cast<size_t>(a + 2)])];
  // With r1 and r2 both 0.5 the point is a quarter v0, a quarter v1 and half v2.
  point = glm::mix(glm::mix(v0, v1, r1), v2, r2);
  return true;
}

// Picks the nearest active node tagged "Ai" other than itself, by a straight line rather than
// along the mesh. Agent becomes null when there is none.
void NpcAi::FindFriend() {
  engine::Node* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  const Vec3 here = GetTransform().Position();
  for (const auto& h : GameModel::Ins().AllAiTrans) {
    engine::Node* n = h.Get();
    if (!n || n == GetNode() || !n->ActiveInHierarchy() || !n->CompareTag("Ai")) continue;
    const float d = glm::distance(here, n->GetTransform().Position());
    if (d < bestD) {
      bestD = d;
      best = n;
    }
  }
  Agent = best;
}

bool NpcAi::GhostNear() const {
  const engine::Node* g = ghost_.Get();
  if (!g || !g->ActiveInHierarchy()) return false;
  const Vec3 d = g->GetTransform().Position() - GetTransform().Position();
  // Compared with the squared length, so `distance` is a squared radius: 25 means the ghost counts
  // as near within 5 units.
  return glm::dot(d, d) < distance;
}

// Keeps the current path while its end is within 0.5 of the target, so calling this each frame
// does not replan each time. A moving friend causes a new path only after drifting that far. False
// means there is no agent or the destination was refused.
bool NpcAi::HeadFor(const Vec3& target) {
  engine::NavMeshAgent* a = agent.Get();
  if (!a) return false;
  if (a->HasPath() && glm::distance(a->Destination(), target) < 0.5f) return true;
  return a->SetDestination(target);
}

void NpcAi::Update() {
  engine::Node* node = GetNode();
  // Deactivating the node below keeps this branch from running again, so one fall lowers NowPeople
  // once.
  if (node->ActiveInHierarchy() && GetTransform().Position().y <= GhostContorll::kFallY) {
    GameModel& model = GameModel::Ins();
    --model.NowPeople;
    if (Ghostslevel* level = Ghostslevel::Current())
      if (auto* hud = level->HUD.Get()) hud->SetText("玩家" + node->Name() + "被淘汰");
    node->SetActive(false);
    return;
  }
  // Done before the control gates, so a runner that is still waiting to start is also put back on
  // the mesh.
  if (engine::NavMeshAgent* a = agent.Get(); a && !a->IsOnNavMesh()) a->Warp(GetTransform().Position());
  const GameModel& model = GameModel::Ins();
  if (!model.AiRoleControl || !CanControl || knocked_) return;
  Think(engine::Time::DeltaTime());
}

void NpcAi::Think(float) {
  engine::NavMeshAgent* a = agent.Get();
  if (!a) return;
  // Replaces the 15 set in Awake, Start and the reset, so the runner's own Speed counts as soon as
  // it thinks.
  a->speed = Speed;
  a->SetEnabled(true);
  GameRoleAnimation* anim = _roleAnimation.Get();
  switch (NpcAI_) {
    case NpcAI::Start:
      // Stays in this state and tries again on the next Think until a point can be drawn.
      if (RandomLocation()) NpcAI_ = NpcAI::Run;
      break;
    case NpcAI::Run:
      // A destination off the mesh plans no path: draw another one instead of standing for ever.
      if (!HeadFor(point)) {
        NpcAI_ = NpcAI::Start;
        break;
      }
      if (anim) anim->SetSpeed(Speed);
      // The ghost is checked only on arrival here. If it is near, a fresh point is drawn through
      // Start; otherwise a random draw chooses between seeking a friend and roaming.
      if (a->RemainingDistance() < kArrive) {
        if (GhostNear()) {
          NpcAI_ = NpcAI::Start;
        } else if (engine::Random::Range(0, 2) == 0) {
          NpcAI_ = NpcAI::FundFrend;
        } else {
          NpcAI_ = NpcAI::Runaround;
          _random = true;
        }
      }
      break;
    case NpcAI::Runaround:
      // Draws once per entry into this state; drawing on each Think would move the goal before the
      // runner got there.
      if (_random) {
        RandomLocation();
        _random = false;
      }
      if (!HeadFor(point) || GhostNear() || a->RemainingDistance() < kArrive) NpcAI_ = NpcAI::Run;
      if (anim) anim->SetSpeed(Speed);
      break;
    case NpcAI::FundFrend: {
      if (!Agent || !Agent->ActiveInHierarchy()) FindFriend();
      engine::Node* friendNode = Agent.Get();
      // HeadFor comes before RemainingDistance so that the distance belongs to the path to the
      // friend, not to the previous one.
      if (!friendNode || !HeadFor(friendNode->GetTransform().Position()) || GhostNear() ||
          a->RemainingDistance() < kArrive) {
        NpcAI_ = NpcAI::Run;
        // Forgotten so that the next visit looks for the nearest runner afresh. Run then carries
        // on to `point`, which this state never changed.
        Agent = nullptr;
      }
      if (anim) anim->SetSpeed(Speed);
      break;
    }
    case NpcAI::Rest:
      if (anim) anim->SetSpeed(0);
      if (GhostNear()) NpcAI_ = NpcAI::Run;
      break;
  }
}

void NpcAi::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node) return;
  const std::string& layer = engine::Layers::LayerToName(node->Layer());
  if (layer == "Fall") {
    if (!GameModel::Ins().AiRoleControl) return;
    // Stays false until OnRoleCanBehaviour; the reset does not restore it.
    CanControl = false;
    GetNode()->SetActive(false);
    if (auto* anim = _roleAnimation.Get()) anim->Fail();
    SetKinematic(true);
    ExecuteMsg(MSG::OnSpecialAiRoleFail);
    engine::Log::Error("Ai");
  } else if (layer == "Gear" && !knocked_) {
    StartSequence(GearKnock());
  }
}

// Holds the runner for two seconds after a gear hit. Update skips Think while knocked_ is set, so
// nothing plans a path in the meantime.
engine::Sequence NpcAi::GearKnock() {
  knocked_ = true;
  if (engine::NavMeshAgent* a = agent.Get()) {
    if (!a->IsOnNavMesh()) a->Warp(GetTransform().Position());
    a->ResetPath();
    a->Stop();
  }
  if (auto* b = body_.Get()) b->AddForce(Vec3(-5, 0, 0), engine::ForceMode::Impulse);
  if (auto* anim = _roleAnimation.Get()) anim->SetControlTime(2);
  co_await engine::WaitSeconds(2.0);
  // Handles are looked up again after the wait, since the components may have gone during it.
  if (auto* anim = _roleAnimation.Get()) {
    anim->SetControlTime(0);
    anim->StopCollided();
  }
  // The old path was dropped, so it starts over with a new point.
  NpcAI_ = NpcAI::Start;
  if (engine::NavMeshAgent* a = agent.Get()) a->Resume();
  knocked_ = false;
}

void NpcAi::OnRoleCanBehaviour(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = true;
  CanControl = true;
  // The agent moves the runner: its body stays kinematic so gravity and pushes do not fight the path.
}

void NpcAi::OnGameWin(const MsgArgs& args) {
  GameModel::Ins().AiRoleControl = false;
  // Without an integer argument the id is -1, so a runner with any other Id plays its losing
  // animation.
  const int id = args.empty() || !args[0].IsInt() ? -1 : args[0].AsInt();
  if (auto* anim = _roleAnimation.Get()) {
    if (id == Id)
      anim->Win();
    else
      anim->Fail();
  }
  SetKinematic(true);
  // Clearing AiRoleControl only stops new decisions; the agent itself has to be stopped or it
  // would go on along its path.
  if (auto* a = agent.Get()) a->Stop();
}

void NpcAi::OnGameReadyReplay(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = false;
  SetKinematic(true);
}

void NpcAi::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  GameModel::Ins().AiRoleControl = false;
  // Ends a knock that is still waiting before its node is destroyed.
  StopAllSequences();
  engine::Node::Destroy(GetNode());
}

void NpcAi::OnSomeBodyWin(const MsgArgs& args) {
  // This one is about a single finisher: only the runner with that Id celebrates and is hidden,
  // and the shared AiRoleControl stays as it is, so the others run on.
  if (args.empty() || !args[0].IsInt() || args[0].AsInt() != Id) return;
  CanControl = false;
  if (auto* anim = _roleAnimation.Get()) anim->Win();
  SetKinematic(true);
  GetNode()->SetActive(false);
}

void NpcAi::OnAgentUpdate(const MsgArgs& args) {
  engine::Node* chosen = args.empty() || !args[0].IsNode() ? nullptr : args[0].AsNode();
  // Each runner compares the chosen node with its own, so showing one marker hides the rest; a
  // message without a node hides them all.
  if (engine::Node* marker = TagTrans.Get()) marker->SetActive(chosen == GetNode());
}
