#pragma once
// GameMapItem: one race level's card on the level map (the node is named by the level id). It shows the
// level in one of three looks (finished with its stars, current, locked), applies the level's unlock
// entry, fills the map's shared level popup and runs the level start: strength check, spending, loading
// screen, round HUD and the message that loads the level.
#include <string>

#include "engine/core/Object.h"
#include "game/core/ViewBase.h"
#include "game/ui/menus/LevelPopupParts.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class UiButton;

class GameMapItem : public ViewBase {
 public:
  static constexpr const char* PreviousFirstKey = "请先通关之前的关卡";
  static constexpr const char* NoStrengthKey = "体力不足";
  static constexpr int StartCost = 10;

  void OnClickBtn();
  void OnClickNormalLock();
  /// Shows exactly the star node for `star` (0..3) on both looks.
  void SetStar(int star);
  /// The popup's start: strength check, then ReadyGame.
  void OnClickStart();
  void ReadyGame(const MsgArgs& args);
  /// Opens the round HUD and loads the level; touches nothing of the card (gone by then).
  void BeginGame(const MsgArgs& args);

  int Level() const { return _current; }

  /// Best time in whole seconds as "mm:ss"; "--:--" for 0 (never finished) or more than 998 s.
  static std::string FormatTime(int seconds);
  /// "第{0}关" and "第{0}名" with the number in place, in the stored language.
  static std::string LevelTitle(int level);
  static std::string PlacingText(int placing);

  enum class Look { Current, Finished, Locked };
  /// The card's look before unlock entries, from the level reached ("GameLevelClearMax") and the level's
  /// saved stars (-1: none). The reached level is the current one, with no stars shown; a level with
  /// saved stars is finished, else locked. One exception: the last race level, which stays the reached
  /// one after it is won (the reached level cannot pass it), shows the finished look once it has stars.
  static Look LookOf(int level, int reached, int stars);

  bool OnBack() override { return false; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowLook(bool now, bool normal, bool lock);
  void LockTip(const std::string& text);
  static void StartRound(engine::Node* uiRoot);

  engine::Handle<engine::Node> _normalObj;
  engine::Handle<engine::Node> _lockObj;
  engine::Handle<UiButton> _lockBtn;
  engine::Handle<engine::Node> _nowObj;
  engine::Handle<engine::Text> _num1, _num2;
  engine::Handle<engine::Node> _start0, _start1, _start2, _start3;
  engine::Handle<engine::Node> _nStart0, _nStart1, _nStart2, _nStart3;
  engine::Handle<UiButton> _btn1, _btn2;
  int _current = 0;
  LevelPopupParts _popup;
};
