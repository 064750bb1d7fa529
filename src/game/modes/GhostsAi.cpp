/*
 * Runs a ghost's hunt as a state machine: wait until the quarry's marker is hidden, pursue, rest
 * after a catch. While both GameModel's AiRoleControl and the ghost's own CanControl are on,
 * Update passes the frame time to Tick, which steers the agent, may switch quarry, adds up
 * contact, calls Catch and finishes with EndChecks. AiRoleControl and NowPeople are shared through
 * GameModel, so a ghost that clears the flag halts the others too. Messages open, close, replay
 * and clear the round. GhostsAi2 alters the choices through the virtual hooks, not the loop.
 */
#include "game/modes/GhostsAi.h"

#include <algorithm>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostContorll.h"
#include "game/modes/GhostList.h"
#include "game/modes/GhostRound.h"
#include "game/modes/Ghostslevel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/runner/GameRoleAnimation.h"

namespace {

std::vector<engine::Handle<GhostsAi>>& Registry() {
  static std::vector<engine::Handle<GhostsAi>> all;
  return all;
}

std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

bool Active(const engine::Node* n) {
  return n && n->ActiveInHierarchy();
}

}  // namespace

void GhostsAi::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Speed", Speed);
  v.Visit("Detectionrange", Detectionrange);
  v.Visit("Graspdistance", Graspdistance);
  // These two keys differ only in case: "_Time" fills the contact seconds before the first catch,
  // "_time" the rest after a catch.
  v.Visit("_Time", Time_);
  v.Visit("_time", _time);
  v.Visit("CanControl", CanControl);
}

// Sets _defaultSpeed as well, so a later ResetSpeed returns to the copied interval and not to this
// ghost's own. If the source was scaled from 5 to 2.5 by ChangeSpeed, 2.5 becomes the default
// here.
void GhostsAi::CopySettings(const GhostsAi& from) {
  Speed = _defaultSpeed = from.Speed;
  Detectionrange = from.Detectionrange;
  Graspdistance = from.Graspdistance;
  Time_ = from.Time_;
  _time = from._time;
}

// A ghost node may carry both GhostsAi and GhostsAi2 with one of them disabled, hence the enabled
// one wins over the first found.
GhostsAi* GhostsAi::Hunter(const engine::Node& node) {
  GhostsAi* any = nullptr;
  for (GhostsAi* g : node.GetComponents<GhostsAi>()) {
    if (g->Enabled()) return g;
    if (!any) any = g;
  }
  return any;
}

std::vector<GhostsAi*> GhostsAi::All() {
  auto& all = Registry();
  // Dead handles go first, so the returned list holds no null pointers.
  std::erase_if(all, [](const engine::Handle<GhostsAi>& h) { return !h; });
  std::vector<GhostsAi*> out;
  for (auto& h : all) out.push_back(h.Get());
  return out;
}

engine::Node* GhostsAi::Marker(const engine::Node& runner) {
  return runner.Find("luloutou");
}

bool GhostsAi::MarkerShowing(const engine::Node* runner) {
  if (!runner) return false;
  const engine::Node* marker = Marker(*runner);
  return marker && marker->ActiveInHierarchy();
}

void GhostsAi::Awake() {
  RegisterMsg(MSG::OnRoleCanBehaviour, &GhostsAi::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &GhostsAi::OnGameWin);
  RegisterMsg(MSG::OnGameReadyReplay, &GhostsAi::OnGameReadyReplay);
  RegisterMsg(MSG::OnClearMap, &GhostsAi::OnClearMap);
  // Taken before Start can move the ghost to a spawn point; a replay returns it to this place.
  GhostPoint = GetTransform().Position();
  _defaultSpeed = Speed;
  agent = GetNode()->GetComponent<engine::NavMeshAgent>();
  body_ = GetNode()->GetComponent<engine::RigidBody>();
  _roleAnimation = GetNode()->GetComponentInChildren<GameRoleAnimation>(true);
  // The notice label is the arena's; a ghost placed deeper in the level finds it through the arena root.
  if (Ghostslevel* level = Ghostslevel::Current()) HUD = level->HUD;
  if (!HUD)
    if (engine::Node* parent = GetNode()->Parent())
      if (engine::Node* label = parent->Find("Canvas/Text")) HUD = label->GetComponent<engine::Text>();
  Registry().emplace_back(this);
}

void GhostsAi::Start() {
  GameModel& model = GameModel::Ins();
  // A copy taken once: runners added to AllAiTrans later are not seen by this ghost.
  butArray = model.AllAiTrans;
  ChooseFirstQuarry();
  if (auto* a = agent.Get()) a->speed = kStartSpeed;
  // A ghost that starts while the round is open moves to a spawn point on 3001 and 3002 if the
  // list yields one; otherwise it stays where it was placed. The first quarry was already chosen
  // from the old position.
  const int level = model.LevelCurrent;
  if (model.AiRoleControl && CanControl && (level == 3001 || level == 3002))
    if (engine::Node* point = GhostList::Take(GhostList::Ins().GetGhostList()))
      GetTransform().SetPosition(point->GetTransform().Position());
}

void GhostsAi::OnDestroy() {
  MonoBase::OnDestroy();
  std::erase_if(Registry(), [this](const engine::Handle<GhostsAi>& h) { return !h || h.Get() == this; });
}

float GhostsAi::Distance(const engine::Node& n) const {
  return glm::distance(GetTransform().Position(), n.GetTransform().Position());
}

bool GhostsAi::BetterFirst(const engine::Node& candidate, const engine::Node& pick) const {
  return Distance(candidate) < Distance(pick);
}

bool GhostsAi::SwitchAllowed(const engine::Node&, const engine::Node*) const {
  return true;
}

bool GhostsAi::CaughtPlayerWins(int n) const {
  return GhostRound::PlacedWhenOut(n);
}

// The human runner joins the candidates for ChangeAgent's sake; the pick below accepts only the
// tag "Ai". When no active computer runner is found, Agent keeps its former value.
void GhostsAi::ChooseFirstQuarry() {
  if (::GhostContorll* player = GameModel::Ins().GhostContorll.Get())
    butArray.emplace_back(player->GetNode());
  engine::Node* pick = nullptr;
  for (const auto& h : butArray) {
    engine::Node* n = h.Get();
    if (!Active(n) || !n->CompareTag("Ai")) continue;
    if (!pick || BetterFirst(*n, *pick)) pick = n;
  }
  if (pick) Agent = pick;
}

// Agent changes inside the loop, so each later candidate is measured against the newest quarry.
// With the quarry at 12 m and free runners at 10 and 8 m in that order, it switches twice and
// sends OnAgentUpdate twice. An equal distance also passes.
void GhostsAi::ChangeAgent() {
  for (const auto& h : butArray) {
    engine::Node* n = h.Get();
    if (!n || n == Agent.Get()) continue;
    const float d = Distance(*n);
    if (d > Detectionrange || !Active(n)) continue;
    if (!n->CompareTag("Ai") && !n->CompareTag("Main")) continue;
    const engine::Node* current = Agent.Get();
    if (current && d > Distance(*current)) continue;
    if (!SwitchAllowed(*n, current) || MarkerShowing(n)) continue;
    Agent = n;
    ExecuteMsg(MSG::OnAgentUpdate, {n});
  }
}

void GhostsAi::Update() {
  const GameModel& model = GameModel::Ins();
  if (!model.AiRoleControl || !CanControl) return;
  Tick(engine::Time::DeltaTime());
}

void GhostsAi::Tick(float dt) {
  engine::NavMeshAgent* a = agent.Get();
  // An agent off the mesh is put back at the node's position before any steering. If that does not
  // take, pursuit skips the rest of its step this frame, but EndChecks still runs.
  if (a && !a->IsOnNavMesh()) a->Warp(GetTransform().Position());
  switch (_ghostsAi) {
    case GhostsAi_::initialization:
      if (!MarkerShowing(Agent.Get())) _ghostsAi = GhostsAi_::pursuit;
      break;
    case GhostsAi_::pursuit: {
      // The variant replaces a lost quarry here, so this frame's path already leads to the new
      // one. The base class does it after steering and heads for the new quarry on the next frame.
      if (RechooseFirst() && !Active(Agent.Get())) ChooseFirstQuarry();
      if (!a || !a->IsOnNavMesh()) break;
      ChangeAgent();
      if (engine::Node* q = Agent.Get()) {
        // The quarry moves every frame; planning again once it has left the planned end by a little is the
        // same chase at a fraction of the path searches.
        const engine::Vec3 at = q->GetTransform().Position();
        if (!a->HasPath() || glm::distance(a->Destination(), at) > 0.5f) a->SetDestination(at);
        if (engine::Node* marker = Marker(*q)) marker->SetActive(true);
      }
      if (!RechooseFirst() && !Active(Agent.Get())) ChooseFirstQuarry();
      if (a->speed <= kTopSpeed) {
        _speed += dt;
        if (_speed >= Speed) {
          a->speed += 2.0f;
          _speed = 0.0f;
        }
      }
      // The test above still passes at exactly 20, so a step there gives 22 and this cap takes it
      // back in the same frame. From 12 the top is reached after four steps, 20 seconds at the
      // default interval.
      if (a->speed > kTopSpeed) a->speed = kTopSpeed;
      if (engine::Node* q = Agent.Get(); Active(q) && Distance(*q) < Graspdistance) {
        // Tested before this frame's time is added: with Time_ at 1 and frames of 0.25 s, four
        // frames fill the total and the fifth catches.
        if (time >= Time_)
          Catch();
        else
          time += dt;
      }
      break;
    }
    case GhostsAi_::Rest:
      timeno += dt;
      if (timeno >= _time) {
        ChooseFirstQuarry();
        _ghostsAi = GhostsAi_::pursuit;
        timeno = 0.0f;
        // Counted when a rest ends, so on level 3002 the new ghost appears after the third rest,
        // not at the moment of the third catch.
        ++Counter();
        if (GameModel::Ins().LevelCurrent == 3002 && Counter() >= 3) {
          Counter() = 0;
          ExecuteMsg(MSG::OnGenerateGhost);
        }
      }
      break;
  }
  EndChecks();
}

// Clearing AiRoleControl before the end is declared keeps other ghosts from starting the same end,
// since their Update and this check both need it. The flag ending_ holds this ghost back even if
// control is turned on again.
void GhostsAi::EndChecks() {
  GameModel& model = GameModel::Ins();
  if (!model.AiRoleControl || ending_) return;
  const int level = model.LevelCurrent;
  if (level == 3000 && model.NowPeople == 10) {
    model.AiRoleControl = false;
    ending_ = true;
    Invoke("DeclareWinner", 1.0f, [] {
      // Only a human runner still in wins; a round that ended meanwhile stays ended.
      if (GameModel::Ins().RoleControl) GhostRound::DeclarePlayerFirst();
    });
  } else if ((level == 3001 || level == 3002) && LastStanding(model.NowPeople)) {
    model.AiRoleControl = false;
    ending_ = true;
    if (model.RoleControl) GhostRound::DeclarePlayerFirst();
  }
}

void GhostsAi::Catch() {
  GameModel& model = GameModel::Ins();
  engine::Node* quarry = Agent.Get();
  if (!quarry) return;
  // Read before the count drops, so it includes the caught runner and doubles as the placing: with
  // 9 in, a caught human is ninth and 8 remain.
  const int n = model.NowPeople;
  if (quarry->CompareTag("Main")) {
    // Replaced by the elimination notice below in the same frame, so it is never translated.
    if (auto* t = HUD.Get()) t->SetText("游戏结束，第" + std::to_string(n) + "名");
    quarry->SetActive(false);
    model.AiRoleControl = false;
    // RoleControl still on means the human's round has not been decided yet; without this test a
    // second result could follow an earlier one.
    if (model.RoleControl) {
      model.RoleControl = model.AiRoleControl = false;
      GhostRound::EndForPlayer(CaughtPlayerWins(n), n, "caught");
      GetNode()->SetActive(false);
      SetKinematic(true);
    }
  }
  quarry->SetActive(false);
  if (auto* t = HUD.Get()) t->SetText(L("玩家") + L(quarry->Name()) + L("被淘汰"));
  // Reached for computer and human runners alike. The caught runner stays in Agent until the rest
  // ends and a new quarry is chosen.
  --model.NowPeople;
  ++catches;
  ExecuteMsg(MSG::OnAiRoleFail);
  if (auto* a = agent.Get()) a->speed = kStartSpeed;
  _ghostsAi = GhostsAi_::Rest;
}

void GhostsAi::SetKinematic(bool on) {
  if (auto* b = body_.Get()) b->SetKinematic(on);
}

void GhostsAi::OnRoleCanBehaviour(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = true;
  CanControl = true;
  SetKinematic(false);
}

void GhostsAi::OnGameWin(const MsgArgs&) {
  GameModel::Ins().AiRoleControl = false;
  SetKinematic(true);
}

void GhostsAi::OnGameReadyReplay(const MsgArgs&) {
  GetTransform().SetPosition(GhostPoint);
  GameModel::Ins().AiRoleControl = false;
  SetKinematic(true);
}

void GhostsAi::OnClearMap(const MsgArgs&) {
  GetNode()->SetActive(false);
  GameModel::Ins().AiRoleControl = false;
  StopAllSequences();
  engine::Node::Destroy(GetNode());
}

void GhostsAi::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node || engine::Layers::LayerToName(node->Layer()) != "Fall") return;
  // A fall counts only while the round runs. CanControl then stays off, which keeps Update idle
  // until OnRoleCanBehaviour turns it on again.
  if (!GameModel::Ins().AiRoleControl) return;
  CanControl = false;
  GetNode()->SetActive(false);
  if (auto* anim = _roleAnimation.Get()) anim->Fail();
  SetKinematic(true);
  ExecuteMsg(MSG::OnAiRoleFail);
  engine::Log::Error("Ai");
}
