#pragma once
// ModeCard: what the three special-mode cards of the level map share (GameMapMenmory, GameMapSpecialItem,
// OpenGhost). A card node is named by its round's id (1000-1002, 2000-2002, 3000-3002); the last digit is
// its difficulty. A tap fills the map's shared level popup with the mode's title, the round's stars, best
// placing and best (longest) time, and makes its start button start this round through the level start:
// strength check, analytics, runner field, strength spent, loading screen, round HUD, "OnLoadNewMap".
//
// Practice: the popup also offers a practice start (its "practiceBtn"), and the cover over a locked card
// carries a practice button ("<id>BT/practice") that opens the popup with the practice start alone. A
// practice round spends no strength, sends no analytics, saves nothing and pays nothing
// (GameModel.PracticeRound).
#include <string>

#include "engine/core/Object.h"
#include "game/core/ViewBase.h"
#include "game/ui/menus/LevelPopupParts.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class UiButton;

class ModeCard : public ViewBase {
 public:
  /// The popup's title: localised mode title + " (" + localised difficulty + ")".
  std::string PopupTitle() const;
  /// The analytics word of the round's difficulty (its key: LevelRules::DifficultyKey).
  static const char* AnalyticsWord(int level);

  void OnClickBtn();
  /// Opens the popup for practice only (the card is still locked by its cover).
  void OnClickPractice();
  /// The popup's start button.
  void OnClickStart();
  /// The popup's practice button.
  void OnClickPracticeStart();
  void ReadyGame(const MsgArgs& args);
  /// Opens the round HUD and loads the round; touches nothing of the card (gone by then).
  void BeginGame(const MsgArgs& args);

  int Level() const { return _current; }
  const std::string& DifficultyStr() const { return _difficultyStr; }
  bool OnBack() override { return false; }

 protected:
  /// The mode's popup title key and analytics prefix.
  virtual const char* TitleKey() const = 0;
  virtual const char* AnalyticsPrefix() const = 0;
  /// Ghost-chase: posted before the popup fills / done before the card closes.
  virtual void BeforePopup() {}
  virtual void BeforeClose() {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  /// Binds the card button and the cover's practice button.
  void WireButtons();

 private:
  void FillPopup(bool startable);
  void StartRound(bool practice);
  engine::Node* UiRootOr() const;

  engine::Handle<UiButton> _btn1;
  int _current = 0;
  LevelPopupParts _popup;
  engine::Handle<engine::Text> _text;
  std::string _difficultyStr;
  bool _wired = false;
};
