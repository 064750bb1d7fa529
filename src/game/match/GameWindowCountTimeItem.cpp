#include "game/match/GameWindowCountTimeItem.h"

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"

std::string GameWindowCountTimeItem::Format(int seconds) {
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void GameWindowCountTimeItem::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  v.Visit("Time", Time);
}

void GameWindowCountTimeItem::Start() {
  GetNode()->SetActive(false);
  RegisterMsg(MSG::OnRoleCanBehaviour, &GameWindowCountTimeItem::OnRoleCanBehaviour);
  RegisterMsg(MSG::OnGameWin, &GameWindowCountTimeItem::OnStop);
  RegisterMsg(MSG::OnGameReadyReplay, &GameWindowCountTimeItem::OnStop);
}

void GameWindowCountTimeItem::OnRoleCanBehaviour(const MsgArgs&) {
  const GameModel& model = GameModel::Ins();
  if (!model.IsRaceLevel(model.LevelCurrent)) return;
  GetNode()->SetActive(true);
  if (Time) Time->SetText(GameLanguageModel::Ins().GetRealLanguage("倒计时:") + Format(RoundSeconds));
  _time = RoundSeconds;
  StopAllSequences();
  _clock = StartSequence(Clock());
}

engine::Sequence GameWindowCountTimeItem::Clock() {
  // Each tick is due a whole number of seconds after "go", not one second after the frame that showed the
  // last one: a frame rarely ends on the second, and waiting a fresh second each time would add the
  // overshoot of every tick to the round (seven minutes would last longer at 30 frames per second).
  const double go = engine::Time::TimeSinceStart();
  while (_time > 0) {
    const double due = go + static_cast<double>(RoundSeconds - _time + 1);
    co_await engine::WaitSeconds(due - engine::Time::TimeSinceStart());
    --_time;
    if (Time) Time->SetText(GameLanguageModel::Ins().GetRealLanguage("倒计时:") + Format(_time));
  }
  ExecuteMsg(MSG::OnGameTimeOver);
  if (Time) Time->SetText(GameLanguageModel::Ins().GetRealLanguage("时间到"));
}

void GameWindowCountTimeItem::OnStop(const MsgArgs&) {
  StopAllSequences();
  GetNode()->SetActive(false);
}
