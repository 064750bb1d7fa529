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
  RegisterMsg(MSG::OnChangeLanguage, &GameWindowCountTimeItem::OnChangeLanguage);
}

void GameWindowCountTimeItem::OnRoleCanBehaviour(const MsgArgs&) {
  const GameModel& model = GameModel::Ins();
  if (!model.IsRaceLevel(model.LevelCurrent)) return;
  GetNode()->SetActive(true);
  _prefix = GameLanguageModel::Ins().GetRealLanguage("倒计时:");
  _time = RoundSeconds;
  _ticking = true;
  ShowTime();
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
    ShowTime();
  }
  _ticking = false;
  ExecuteMsg(MSG::OnGameTimeOver);
  if (Time) Time->SetText(GameLanguageModel::Ins().GetRealLanguage("时间到"));
}

// The label is rewritten in place every second, with the prefix looked up when the language changes.
void GameWindowCountTimeItem::ShowTime() {
  if (!Time) return;
  char digits[16];
  const auto end = fmt::format_to_n(digits, sizeof digits, "{:02}:{:02}", _time / 60, _time % 60).out;
  Time->text.assign(_prefix).append(digits, end);
}

void GameWindowCountTimeItem::OnChangeLanguage(const MsgArgs&) {
  if (!_ticking) return;  // "time's up" or no race: the next round reads the language afresh
  _prefix = GameLanguageModel::Ins().GetRealLanguage("倒计时:");
  ShowTime();
}

void GameWindowCountTimeItem::OnStop(const MsgArgs&) {
  StopAllSequences();
  _ticking = false;
  GetNode()->SetActive(false);
}
