/*
 * Drives the sub-rounds from Update with two accumulating timers; _pause selects between the
 * choosing countdown and the wait that follows it. BeginRound stores its draw in the GameModel
 * singleton before it posts the new-round message, so listeners can read the answer and tiles from
 * there. LevelCurrent must be set before Awake runs, since the picture count is chosen only there.
 * BeginGame gates Update: the start message opens it, and a loss, a win or the last sub-round
 * closes it.
 */
#include "game/match/GameRootTest.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"

void GameRootTest::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("BeginGame", BeginGame);
  v.Visit("GameAllRound", GameAllRound);
  v.Visit("NextRoundTime", NextRoundTime);
  v.Visit("Texts", Texts);
}

void GameRootTest::Awake() {
  RegisterMsg(MSG::OnSpecialLevelStart, &GameRootTest::OnSpecialLevelStart);
  RegisterMsg(MSG::OnMainRoleFail, &GameRootTest::OnStop);
  RegisterMsg(MSG::OnGameWin, &GameRootTest::OnStop);
  switch (GameModel::Ins().LevelCurrent) {
    case 1000:
      a = 4;
      break;
    case 1001:
      a = 8;
      break;
    case 1002:
      a = 14;
      break;
    default:
      break;
  }
}

void GameRootTest::OnSpecialLevelStart(const MsgArgs&) {
  GameModel& m = GameModel::Ins();
  BeginGame = true;
  m.RoleControl = m.AiRoleControl = true;
  m.SpecialCurrentRound = 0;
  BeginRound();
}

void GameRootTest::BeginRound() {
  GameModel& m = GameModel::Ins();
  _pause = false;
  _currentCountDownTime = ChoosingSeconds;
  _interval = 0.0f;
  m.SpecialCurrentTarget = engine::Random::Range(0, a);
  // SpecialRoundVal is read at 0 to 9 whatever the round counter holds, so a GameAllRound above 10
  // would reuse the entry at index 9.
  const size_t round = static_cast<size_t>(std::clamp(m.SpecialCurrentRound, 0, 9));
  DrawTiles(m.SpecialRoundVal[round]);
  ExecuteMsg(MSG::OnSpecialLevelNewRound);
}

void GameRootTest::DrawTiles(int v) {
  GameModel& m = GameModel::Ins();
  const int tiles = static_cast<int>(m.SpecialList.size());
  if (v >= tiles) {
    engine::Log::Warn("没那么多格子:{}", v);
    return;
  }
  // Repeated draws are thrown away, so the list ends with v different tile indices; the loop can
  // finish because v is below the tile count here.
  m.SpecialCurrentSomeSure.clear();
  while (static_cast<int>(m.SpecialCurrentSomeSure.size()) < v) {
    const int t = engine::Random::Range(0, tiles);
    if (std::find(m.SpecialCurrentSomeSure.begin(), m.SpecialCurrentSomeSure.end(), t) ==
        m.SpecialCurrentSomeSure.end())
      m.SpecialCurrentSomeSure.push_back(t);
  }
}

void GameRootTest::SetTexts(const std::string& text) {
  for (auto& t : Texts)
    if (t) t->SetText(text);
}

void GameRootTest::Update() {
  if (!BeginGame) return;
  const float dt = engine::Time::DeltaTime();
  if (!_pause) {
    _currentCountDownTime -= dt;
    // The cast drops the fraction: 14.98 s left shows 14, and the last second shows 0.
    SetTexts(std::to_string(static_cast<int>(_currentCountDownTime)));
    _interval += dt;
    if (_interval >= ChildShowSeconds) {
      ExecuteMsg(MSG::OnSpecialLevelChildShow);
      _interval = 0.0f;
    }
    if (_currentCountDownTime <= 0.0f) {
      _pause = true;
      ExecuteMsg(MSG::OnSpecialLevelShowResult);
    }
    return;
  }
  SetTexts("");
  _nextRoundTime += dt;
  if (_nextRoundTime < NextRoundTime) return;
  _nextRoundTime = 0.0f;
  GameModel& m = GameModel::Ins();
  // With 10 sub-rounds the counter runs from 0 to 9; reaching 10 falls through to the win.
  ++m.SpecialCurrentRound;
  if (m.SpecialCurrentRound < GameAllRound) {
    BeginRound();
    return;
  }
  BeginGame = false;
  m.CurrentSelfWinNum = m.CurrentWinCount + 1;
  m.CurrentSelfWinTime = engine::Clock::Now();
  ExecuteMsg(MSG::OnGameWin, {m.RoleId});
}

void GameRootTest::OnStop(const MsgArgs&) {
  GameModel& m = GameModel::Ins();
  BeginGame = false;
  m.RoleControl = m.AiRoleControl = false;
}
