/*
 * Turns a collider touching the goal into a result in GameModel. OnTriggerEnter climbs to the
 * tagged runner and Arrive records it, writing placing and time before it posts, so that listeners
 * can read them. WinIds, WinSkins, WinTimes and CurrentWinCount grow together, one entry per
 * computer runner.
 */
#include "game/match/GameWinItem.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/core/MSG.h"
#include "game/match/DynamicComponent.h"
#include "game/match/GameModel.h"

namespace {

// Depth-first search that tests a node before its children; null when nothing in the subtree has
// the component.
engine::Component* LookComponentOf(engine::Node& runner) {
  if (engine::Component* c = DynamicComponent::Find(runner, "GameRoleShowCamera")) return c;
  for (size_t i = 0; i < runner.ChildCount(); ++i)
    if (engine::Component* c = LookComponentOf(*runner.Child(i))) return c;
  return nullptr;
}

}  // namespace

engine::Node* GameWinItem::RunnerOf(engine::Node& colliderNode) {
  for (engine::Node* n = &colliderNode; n; n = n->Parent())
    if (n->CompareTag("Main") || n->CompareTag("Ai")) return n;
  return nullptr;
}

int GameWinItem::AiIdOf(const engine::Node& runner) {
  const auto& all = GameModel::Ins().AllAiTrans;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].Get() == &runner) return static_cast<int>(i);
  const std::string& name = runner.Name();
  int id = -1;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  // The whole name must be a number: "12" gives 12, while "12a" or an empty name gives -1.
  return error == std::errc() && end == name.data() + name.size() ? id : -1;
}

void GameWinItem::OnTriggerEnter(engine::Collider& other) {
  if (engine::Node* runner = RunnerOf(*other.GetNode())) Arrive(*runner);
}

void GameWinItem::Arrive(engine::Node& runner) {
  GameModel& m = GameModel::Ins();
  if (runner.CompareTag("Main")) {
    m.CurrentSelfWinNum = m.CurrentWinCount + 1;
    m.CurrentSelfWinTime = engine::Clock::Now();
    ExecuteMsg(MSG::OnGameWin, {m.RoleId});
    GetNode()->SetActive(false);
    return;
  }
  if (!runner.CompareTag("Ai")) return;
  const int n = AiIdOf(runner);
  if (n < 0) {
    engine::Log::Warn("GameWinItem: runner \"{}\" tagged Ai has no id; not counted", runner.Path());
    return;
  }
  // A runner can enter the trigger again, for instance with a second collider, and must not use up
  // another place.
  if (std::find(m.WinIds.begin(), m.WinIds.end(), n) != m.WinIds.end()) return;
  m.WinIds.push_back(n);
  m.WinSkins.emplace_back(LookComponentOf(runner));
  m.WinTimes.push_back(engine::Clock::Now());
  ++m.CurrentWinCount;
  // With GameMaxWinCount 5, arrivals one to four are announced and the fifth goes on to end the
  // round.
  if (m.CurrentWinCount < m.GameMaxWinCount) {
    ExecuteMsg(MSG::OnSomeBodyWin, {n});
    return;
  }
  m.CurrentSelfWinNum = 0;
  m.CurrentSelfWinTime = engine::DateTime{};
  ExecuteMsg(MSG::OnGameWin, {n});
  GetNode()->SetActive(false);
}
