#pragma once
// GameMapUi: the level map, where the player picks what to play. One window, seven panels (the four race
// chapters and the three special modes), a column of mode tabs with star counts, the star reward-box bar of
// the selected mode, covers over the special rounds until the player may play them, and the shared level
// popup the cards fill. The selected mode is remembered across runs under "GamePlayModeKey".
//
// Stars are "weighted" wherever they are summed: a big race level (an id that is a multiple of 10) counts
// 3 for a saved 2 and 5 for a saved 3, so the big levels are worth chasing.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "game/core/ViewBase.h"
#include "game/ui/menus/GameMapRewardBoxItem.h"

namespace engine {
class Image;
class Node;
class ScrollRect;
class Text;
}  // namespace engine
class UiButton;

class GameMapUi : public ViewBase {
 public:
  /// Mode codes: the four chapters, then hive-fall, memory and ghost-chase.
  static constexpr int ModeChapter1 = 100;
  static constexpr int ModeChapter2 = 101;
  static constexpr int ModeChapter3 = 102;
  static constexpr int ModeChapter4 = 103;
  static constexpr int ModeHive = 200;
  static constexpr int ModeMemory = 300;
  static constexpr int ModeGhost = 400;

  /// The reward-box bar (set in the template).
  engine::Handle<GameMapRewardBoxItem> GmaGameMapRewardBoxItem;

  /// Leads the player to the mode unlocked by reaching player level `level`: 2 memory, 4 hive-fall,
  /// 5 ghost-chase (their tab and first card are lifted above a cover); any other level only shows the cover.
  void ForceLock(int level);
  /// Coins, gems and strength ("Strength/StrengthMax") from the profile.
  void SetCoinAndGem();

  // Tabs. Each selects a mode, saves it and shows it.
  void OnClickFatherBtn();
  void OnClickNormalBtn();
  void OnClickNormalBtn2();
  void OnClickNormalBtn3();
  void OnClickNormalBtn4();
  void HiveBtin();
  void onmemorybtn();
  void OnClickGhost();
  void OnClickNormalBtn1(int val);
  void ShowMode();
  /// Tap on the guidance cover: hides it and puts the lifted card back.
  void OnClickForceBtn();

  int CurrentMode() const { return _currentMode; }
  /// The popup, the guidance cover, then the map itself go away on the back action.
  bool OnBack() override;

  // ---- stars: GameModel::WeightedStars and LevelRules ----
  /// The saved "GameLevelClearMax" (default 1).
  static int ReachedLevel();
  /// Parent of tips: the window root, or `fallback` before the scene root has published it.
  static engine::Node* TipParent(engine::Node* fallback);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnUpdateProfile(const MsgArgs& args);
  void OnCloseMapUi(const MsgArgs& args);
  void OnChangeLanguage(const MsgArgs& args);
  void WriteCoverLabels();
  /// "等级 N 解锁" in the stored language.
  static std::string LevelCoverText(int level);
  void SelectMode(int mode);
  void HideChapterTabs();
  void ShowStarCounts();
  void WireCovers();
  void ShowTip(const std::string& text, float stayTime);
  engine::Sequence BeginForce(int level);

  engine::Handle<engine::Text> _coinText, _gemText, _strengthText;
  engine::Handle<UiButton> _addStrengthBtn;
  engine::Handle<UiButton> _closeBtn;
  engine::Handle<UiButton> _contentCloseBtn;
  engine::Handle<engine::Node> _contentMaskObj;
  engine::Handle<engine::Image> _moveTip;
  engine::Handle<engine::ScrollRect> _normalScroll, _normalScroll2, _normalScroll3, _normalScroll4;
  engine::Handle<UiButton> _fatherButton;
  engine::Handle<UiButton> _normalBtn, _normalBtn1, _normalBtn2, _normalBtn3;
  engine::Handle<UiButton> HiveBtin_, _memorybtn;
  engine::Handle<engine::Node> GhostObj_;
  engine::Handle<engine::Text> GhostStart_;
  engine::Handle<UiButton> GhostBtn_;
  engine::Handle<engine::Node> _normalObj, _normalObj2, _normalObj3, _normalObj4, _hiveobj, _memoryobj;
  engine::Handle<engine::Text> _normalTotalText;
  engine::Handle<engine::Text> _normalStart, _normalStart2, _normalStart3, _normalStart4;
  engine::Handle<engine::Text> HiveStart_, _menmery;
  int _currentMode = ModeChapter1;
  engine::Handle<UiButton> Menmory0Btn, Menmory1Btn, Menmory2Btn;
  engine::Handle<UiButton> Hive0Btn, Hive1Btn, Hive2Btn;
  engine::Handle<UiButton> Ghost0Btn, Ghost1Btn, Ghost2Btn;
  engine::Handle<engine::Node> _checkBig;
  engine::Handle<engine::Node> _checkSmall;
  engine::Handle<UiButton> _forceBtn;
  engine::Handle<engine::Node> _parentCache;
  engine::Handle<engine::Node> _cacheLockBtn;
  int _cacheSiblingIndex = 0;
  struct Placement {
    engine::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, sizeDelta{0}, anchored{0};
  } cardAnchors_;
  engine::Handle<engine::Node> _forceTabCopy;
  uint64_t _forceSequence = 0;
};
