#pragma once
// GameMainUi: the main menu ("Prefab/Ui/GameMainUi", under the UI root), the hub of the meta-game. It shows
// the profile (name, level, experience, coins, gems, strength), opens the other menu windows, keeps strength
// regenerating while it is open, sends a brand-new player straight into the tutorial, and owns the tab bar
// (GameUiMenu) from the player's first level start on. Closing it ("OnCloseMainUi") closes the tab bar too.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class GameUiMenu;

class GameMainUi : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/GameMainUi";
  /// Player level from which the foster feature is open.
  static constexpr int FosterLevel = 3;

  engine::Handle<GameUiMenu> UiMenu;    // the tab bar, once created
  engine::Handle<UiButton> FreeSkinBt;  // "back/FreeSkinBt": the watch-advert activity
  engine::Handle<engine::Text> FreeSkinText;
  engine::Handle<engine::Node> FristOpenMask;   // "back/Mask": guidance until the first level start
  engine::Handle<engine::Node> FristOpenImage;  // "Tipe" on the start button

  void OnClickStartBtn();
  void OnClickSetBtn();
  void OnClikMailBtn();
  void OnClickAddStrengthBtn();
  void OnClickWatchBtn();
  void OpPopWindos();
  void OnClickSevenDay();
  void OnClickUpBtn();
  void OnClickSkinBtn();
  void OnClickStoreBtn();
  void OnClickFriendBtn();
  /// Shares the store page; the first successful share of a calendar day pays 50 gems.
  void SocialShare();

  /// On a freshly opened menu: for any level but 3 opens the level map above it and leads the player to
  /// the mode that level unlocked (GameMapUi::ForceLock). Level 3 (foster) is the menu's own business.
  void ToGameLock(int level);
  /// On a freshly opened menu: selects the foster tab once the tab bar is up.
  void ToForster();
  /// One more rewarded advert counted for the watch-advert activity ("GameWatchAdCount").
  void uplevel();
  /// The loading screen's action on the very first run: the round HUD and a fresh round.
  static void BeginGame(const MsgArgs& args);

  /// Shows coins, gems and "strength/max".
  void SetCoinAndGem();
  /// Seconds until the next strength point, from the saved recovery date (computed when the menu starts).
  float TotalSecond() const { return _totalSecond; }
  /// Countdown to the next strength check.
  float TimeLeft() const { return _time; }
  /// The five rank titles (none is chosen by level: the title label keeps its template text).
  const std::array<std::string, 5>& LevelTitles() const { return _levelTitle; }

  /// The main menu is the bottom of the window stack: the back action leaves it alone.
  bool OnBack() override { return true; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetSecond();
  void ShowExp();
  void OnUpdateExp(const MsgArgs&);
  void OnOpenGameUiMun(const MsgArgs&);
  void OnUpdateGem(const MsgArgs&);
  void OnCloseMainUi(const MsgArgs&);
  engine::Sequence OpenFoster(bool force);
  void Wire(const engine::Handle<UiButton>& button, void (GameMainUi::*click)());
  engine::Node* Root() const;
  engine::Node* SameParent() const;

  engine::Handle<UiButton> _startBtn;
  engine::Handle<UiButton> _setBtn;
  engine::Handle<UiButton> _mailBtn;
  engine::Handle<UiButton> _sevenDayBtn;
  engine::Handle<engine::Image> _expImg;
  engine::Handle<engine::Text> _levelText;
  engine::Handle<engine::Text> _leveName;
  engine::Handle<engine::Text> _currentexp;
  engine::Handle<engine::Text> _totalexp;
  engine::Handle<engine::Text> _coinText;
  engine::Handle<engine::Text> _gemText;
  engine::Handle<engine::Text> _nameText;
  engine::Handle<engine::Text> _strengthText;
  engine::Handle<UiButton> _addStrengthBtn;
  engine::Handle<UiButton> _watchAdBtn;
  engine::Handle<UiButton> _shareBtn;
  float _totalSecond = 0.0f;
  engine::Handle<engine::Text> _roleTitle;
  std::array<std::string, 5> _levelTitle{"菜鸟", "学徒", "资深", "大师", "传奇"};
  float _time = 1.0f;
  engine::TweenHandle _startTween;
  bool _closing = false;
};
