/*
 * Keeps the arena's clocks and makes its extra ghosts. Awake publishes the arena through Current,
 * resets the outcome and the runner count and rebuilds the spawn points. OnBeeLevelStart sets
 * isstart, on which Update counts down the release delay, lets the first ghost out and only then
 * runs the survival countdown. The spawn messages both end in MakeGhost, which needs the first
 * ghost as its model for pose and hunting values.
 */
#include "game/modes/Ghostslevel.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/ParticleBurst.h"
#include "engine/resources/Templates.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostList.h"
#include "game/modes/GhostRound.h"
#include "game/modes/GhostsAi.h"
#include "game/modes/GhostsAi2.h"
#include "game/profile/GameLanguageModel.h"

namespace {
engine::Handle<Ghostslevel> g_current;
}

Ghostslevel* Ghostslevel::Current() {
  return g_current.Get();
}

void Ghostslevel::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Ghost", Ghost);
  v.Visit("RevealGhost", RevealGhost);
  v.Visit("GhostPrefab", GhostPrefab);
  v.Visit("CountDownTime", CountDownTime);
}

void Ghostslevel::Awake() {
  g_current = this;
  GhostRound::Reset();
  if (engine::Node* n = GetNode()->Find("Canvas/Text")) HUD = n->GetComponent<engine::Text>();
  if (engine::Node* n = GetNode()->Find("Canvas/QT")) qTime = n->GetComponent<engine::Text>();
  // Missing labels are only reported; the code here checks the handle before each write, so the
  // round runs without them.
  if (!HUD || !qTime)
    engine::Log::Error("{}: the arena lacks the labels Canvas/Text and Canvas/QT", GetNode()->Path());
  _time = 6.0f;
  Dittime = 3.0f;
  GameModel::Ins().NowPeople = 24;
  // The spawn points are rebuilt with every arena, before the runners' resets take theirs.
  GhostList::Ins().Rebuild(*GetNode());
  RegisterMsg(MSG::OnBeeLevelStart, &Ghostslevel::OnBeeLevelStart);
  RegisterMsg(MSG::OnGameWin, &Ghostslevel::OnGameWin);
  RegisterMsg(MSG::OnGenerateGhost, &Ghostslevel::OnGenerateGhost);
  RegisterMsg(MSG::OnHightGhost, &Ghostslevel::OnHightGhost);
}

void Ghostslevel::Start() {
  GameTime = CountDownTime;
  if (auto* t = HUD.Get()) t->SetText("");
  _timeout = false;
}

// Fractions are cut off, not rounded: 75.9 gives 75 whole seconds, shown as 1 ：15.
std::string Ghostslevel::CountdownText(float seconds) {
  const int whole = static_cast<int>(seconds);
  const int m = whole % 60;
  const int M = whole / 60;
  return fmt::format("{}{} ：{:02d}", GameLanguageModel::Ins().GetRealLanguage("幸存倒计时"), M, m);
}

void Ghostslevel::Update() {
  const float dt = engine::Time::DeltaTime();
  dittime += dt;
  // The period runs on its own and does not restart when a notice appears, so a notice shows for
  // at most about 6 seconds and often less.
  if (dittime >= _time) {
    if (auto* t = HUD.Get()) t->SetText("");
    dittime = 0.0f;
  }
  if (isstart) {
    Dittime -= dt;
    if (Dittime <= 0.0f) {
      Dittime = 0.0f;
      Start_ = true;
      if (engine::Node* g = Ghost.Get()) {
        if (engine::Node* shown = RevealGhost.Get(); shown && shown->ActiveInHierarchy()) {
          const engine::Vec3 at = shown->GetTransform().Position();
          // Takes the shown ghost's x, z and rotation but keeps the first ghost's own height. This
          // happens before activation, so a ghost waking here records this place as its replay
          // point.
          g->GetTransform().SetPositionAndRotation(engine::Vec3(at.x, g->GetTransform().Position().y, at.z),
                                                   shown->GetTransform().Rotation());
          shown->SetActive(false);
        }
        g->SetActive(true);
      }
      isstart = false;
    }
  }
  if (Start_ && !_timeout) {
    const int m = static_cast<int>(GameTime) % 60;
    const int M = static_cast<int>(GameTime) / 60;
    timer += dt;
    if (timer >= 1.0f) {
      // Drops the part above one second, so each step lasts slightly longer than a second. From 30
      // the labels run 30 to 0, which makes 31 steps.
      timer = 0.0f;
      if (auto* t = qTime.Get()) t->SetText(CountdownText(GameTime));
      GameTime -= 1.0f;
      // Checked on the second it shows, so the last label reads 0 ：00 and stays.
      if (m <= 0 && M <= 0) _timeout = true;
    }
  }
}

void Ghostslevel::OnBeeLevelStart(const MsgArgs&) {
  GameModel& model = GameModel::Ins();
  model.RoleControl = model.AiRoleControl = true;
  isstart = true;
}

void Ghostslevel::OnGameWin(const MsgArgs&) {
  GameModel& model = GameModel::Ins();
  model.RoleControl = model.AiRoleControl = false;
}

void Ghostslevel::OnGenerateGhost(const MsgArgs&) {
  MakeGhost(false);
}

void Ghostslevel::OnHightGhost(const MsgArgs&) {
  MakeGhost(true);
}

engine::Node* Ghostslevel::MakeGhost(bool high) {
  engine::Node* first = Ghost.Get();
  if (!first) {
    engine::Log::Error("{}: no first ghost to copy", GetNode()->Path());
    return nullptr;
  }
  // The prefab's root is inactive, so the copy wakes only once it stands where the first ghost stands and
  // carries its hunting values.
  engine::Node* copy = engine::Templates::Instantiate(GhostPrefab, GetNode());
  copy->SetName("Ghost(Clone)");
  copy->GetTransform().SetPositionAndRotation(first->GetTransform().Position(),
                                              first->GetTransform().Rotation());
  GhostsAi* from = GhostsAi::Hunter(*first);
  // The exact type matters: GhostsAi2 derives from GhostsAi, so an ordinary lookup could return
  // the variant as the plain hunter.
  GhostsAi* hunter = GhostsAi::Exactly<GhostsAi>(*copy);
  GhostsAi2* high2 = GhostsAi::Exactly<GhostsAi2>(*copy);
  if (high) {
    if (!high2) high2 = copy->AddComponent<GhostsAi2>();
    if (from) high2->CopySettings(*from);
    // Set after CopySettings, which would otherwise overwrite both values with the first ghost's.
    high2->Graspdistance = 5.0f;
    high2->Detectionrange = 240.0f;
    high2->SetEnabled(true);
    // One brain per ghost: the plain hunter steps aside for the high one.
    if (hunter) hunter->SetEnabled(false);
  } else {
    if (!hunter) hunter = copy->AddComponent<GhostsAi>();
    if (from) hunter->CopySettings(*from);
    hunter->SetEnabled(true);
    if (high2) high2->SetEnabled(false);
  }
  // Gives the copy the first ghost's height offset above the navigation mesh.
  if (auto* agent = copy->GetComponent<engine::NavMeshAgent>())
    if (auto* a = first->GetComponent<engine::NavMeshAgent>()) agent->baseOffset = a->baseOffset;
  copy->SetActive(true);
  // The third child is the effect, so at least three children are needed before Child(2) is read.
  // Both kinds show it, but only the plain ghost triggers a burst.
  if (copy->ChildCount() > 2) {
    engine::Node* fx = copy->Child(2);
    fx->SetActive(true);
    if (!high)
      if (auto* burst = fx->GetComponent<engine::ParticleBurst>()) burst->Emit();
  }
  return copy;
}

void Ghostslevel::OnDestroy() {
  MonoBase::OnDestroy();
  // A newer arena may already have taken the slot in its Awake; clearing it regardless would leave
  // that arena unreachable through Current.
  if (g_current.Get() == this) g_current = nullptr;
}
