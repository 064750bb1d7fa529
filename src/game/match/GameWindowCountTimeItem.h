#pragma once
// GameWindowCountTimeItem: the 7-minute round clock of the race levels, a child of the HUD. It starts at
// "go" ("OnRoleCanBehaviour"), ticks on every whole second of scaled game time since go and posts
// "OnGameTimeOver" at 00:00; the round's end or a replay hides and stops it.
#include "engine/core/Node.h"
#include "game/core/ViewBase.h"

namespace engine {
class Text;
}

class GameWindowCountTimeItem : public ViewBase {
 public:
  static constexpr int RoundSeconds = 420;

  engine::Handle<engine::Text> Time;  // the clock label, set in the template

  /// Seconds left on the clock.
  int SecondsLeft() const { return _time; }
  /// "mm:ss" of `seconds`.
  static std::string Format(int seconds);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void OnRoleCanBehaviour(const MsgArgs&);
  void OnStop(const MsgArgs&);
  void OnChangeLanguage(const MsgArgs&);
  engine::Sequence Clock();
  void ShowTime();

  int _time = 0;
  uint64_t _clock = 0;
  bool _ticking = false;
  std::string _prefix;  // the clock's label before the time, in the shown language
};
