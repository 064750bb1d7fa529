/*
 * Prepares the hive before the round and switches control for the player and the computer runners.
 * Awake registers the message handlers and, on the two random levels, builds the floor in two
 * passes: the first fills BeeList from the layers, the second hides tiles group by group. The
 * round messages then only flip the shared flags in GameModel and hide the start platform.
 */
#include "game/modes/BeeLevelRoot.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/MSG.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"

void BeeLevelRoot::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("StartObj", StartObj);
  v.Visit("Llist", Llist);
  v.Visit("a", a);
}

// BuildRandomHive does its own counting through a, so both must change together: on 2002, index 0
// gives 41 and index 3 gives 44.
int BeeLevelRoot::KnockOuts(int level, int index) {
  if (level == 2001) return 20;
  if (level == 2002) return 41 + index;
  return 0;
}

std::string BeeLevelRoot::ShapePath(int n) {
  return "Map1/shape" + std::to_string(n);
}

void BeeLevelRoot::Awake() {
  RegisterMsg(MSG::OnBeeLevelStart, &BeeLevelRoot::OnBeeLevelStart);
  RegisterMsg(MSG::OnGameWin, &BeeLevelRoot::OnGameWin);
  const int level = GameModel::Ins().LevelCurrent;
  if (level == 2001 || level == 2002) BuildRandomHive(level);
}

void BeeLevelRoot::BuildRandomHive(int level) {
  a = level == 2001 ? 20 : 40;
  BeeList.clear();
  for (auto& layer : Llist) {
    engine::Node* l = layer.Get();
    if (!l) continue;
    // The shape is placed before the layer's children are collected below, so whatever it adds
    // directly under the layer becomes a group too. A failed load is logged and the layer's other
    // children are still used.
    if (!Utils::InstantiateObj(ShapePath(engine::Random::Range(1, 4)), l))
      engine::Log::Error("hive level {}: a floor shape did not load under {}", level, l->Path());
    for (size_t i = 0; i < l->ChildCount(); ++i) BeeList.emplace_back(l->Child(i));
  }
  for (auto& group : BeeList) {
    engine::Node* g = group.Get();
    if (!g) continue;
    // Starts from 40 and rises before use, running on across layers: the first three groups get
    // 41, 42 and 43 draws. A group without tiles still uses up a number.
    if (level == 2002) ++a;
    std::vector<engine::Node*> tiles;
    for (size_t i = 0; i < g->ChildCount(); ++i) tiles.push_back(g->Child(i));
    // Without tiles there is no valid index to draw.
    if (tiles.empty()) continue;
    for (int k = 0; k < a; ++k)
      tiles[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(tiles.size())))]->SetActive(false);
  }
}

void BeeLevelRoot::OnBeeLevelStart(const MsgArgs&) {
  GameModel& m = GameModel::Ins();
  m.RoleControl = m.AiRoleControl = true;
  if (StartObj) StartObj->SetActive(false);
}

void BeeLevelRoot::OnGameWin(const MsgArgs&) {
  GameModel& m = GameModel::Ins();
  m.RoleControl = m.AiRoleControl = false;
}
