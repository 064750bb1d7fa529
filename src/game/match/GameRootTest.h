#pragma once
// GameRootTest: the sequencer of the memory rounds, placed in the memory-level templates. When the start
// countdown ends ("OnSpecialLevelStart") it runs GameAllRound sub-rounds; each draws the answer picture and
// the correct tiles and posts "OnSpecialLevelNewRound", then has a 15 s choosing phase (countdown in the
// Texts labels, "OnSpecialLevelChildShow" every 2 s, "OnSpecialLevelShowResult" at its end) and a waiting
// phase of NextRoundTime seconds. After the last sub-round the player has won.
#include <vector>

#include "engine/core/Node.h"
#include "game/core/MonoBase.h"

namespace engine {
class Text;
}

class GameRootTest : public MonoBase {
 public:
  bool BeginGame = false;
  int GameAllRound = 10;
  float NextRoundTime = 5.0f;                       // seconds between a choosing phase and the next sub-round
  std::vector<engine::Handle<engine::Text>> Texts;  // world-space countdown labels (level template)

  void VisitFields(engine::FieldVisitor& v) override;

  // Read by tests.
  int PictureCount() const { return a; }
  bool Paused() const { return _pause; }
  float ChoosingTimeLeft() const { return _currentCountDownTime; }

  static constexpr float ChoosingSeconds = 15.0f;
  static constexpr float ChildShowSeconds = 2.0f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnSpecialLevelStart(const MsgArgs&);
  void OnStop(const MsgArgs&);
  void BeginRound();
  void DrawTiles(int v);
  void SetTexts(const std::string& text);

  float _currentCountDownTime = ChoosingSeconds;
  float _interval = 0.0f;
  bool _pause = false;
  float _nextRoundTime = 0.0f;
  int a = 0;  // pictures the answer is drawn from
};
