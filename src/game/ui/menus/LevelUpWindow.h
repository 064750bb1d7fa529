#pragma once
// LevelUpWindow: the window that celebrates a new player level ("Prefab/Ui/LevelUPwindow", under the UI
// root). Its opener fills it at once with SetInfo(CurrentLv - 1). It shows the old and the new level and the
// coins and gems the level-up paid, and for the levels that open a feature (2 memory rounds, 3 foster,
// 4 hive-fall, 5 ghost-chase) a button that goes straight to it through a new main menu.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class LevelUpWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/LevelUPwindow";
  /// The feature button's sprite is this + the new level, in the common atlas.
  static constexpr const char* FeatureSpritePrefix = "Atlas/commonAtlas/lockTo0";

  engine::Handle<UiButton> CloseButton;   // "Mask/Button"
  engine::Handle<engine::Text> NowLevel;  // "Mask/Tipe/NowLevel"
  engine::Handle<engine::Text> NextLevel;
  engine::Handle<engine::Text> CloseText;  // not used
  engine::Handle<engine::Text> Gold;
  engine::Handle<engine::Text> Gem;
  engine::Handle<engine::Text> Stength;  // bound, keeps its template text
  engine::Handle<engine::Node> Hand;

  /// Fills the window for a level-up from `now` to `now` + 1.
  void SetInfo(int now);
  /// Shows the feature button for new level `level` when that level opens a feature (2..5).
  void SetNewBtn(int level);
  /// The feature button's click for `level`: a new main menu leading to the feature, then this closes.
  std::function<void()> OnClickToLevel(int level);

  /// Caption key of the feature opened at `level` ("" when none).
  const std::string& OpenName(int level) const;

 protected:
  void Awake() override;
  /// An opener that did not call SetInfo gets the level-up just made: CurrentLv - 1 to CurrentLv.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<UiButton> _newLevel;  // "Mask/newBtn", hidden until SetNewBtn
  engine::Handle<engine::Text> _newLevelText;
  std::array<std::string, 6> _openName{
      "", "", "前往记忆关卡", "前往培养界面", "前往蜂巢坠落", "前往幽灵追击"};
  engine::TweenHandle _handTween;
  bool _filled = false;
};
