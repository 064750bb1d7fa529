#pragma once
// GameMapRewardBoxItem: the star reward-box bar of the level map. Three chests along a progress bar; each
// opens once the weighted stars of the selected mode reach its threshold and pays its coins and gems once
// (the claim is saved under "LevelBoxRewardGet_" + mode + box index).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/ViewBase.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine
class UiButton;
class LevelStarBoxReward;

class GameMapRewardBoxItem : public ViewBase {
 public:
  static constexpr int BoxCount = 3;
  static constexpr const char* ClaimedKey = "宝箱已经领取过了哦!";
  static constexpr const char* NotEnoughKey = "还没收集到足够的星星,请继续加油";

  /// Sprites of a box that can be opened and of a closed box, by box index (set in the template).
  std::vector<std::string> CanSprite;
  std::vector<std::string> DefultSprite;

  /// Shows the boxes of mode `current`; hides the bar when the mode has no boxes.
  void SetBox(int current);
  /// The progress bar value for `stars` against the thresholds `starNeeded` (one equal share per box).
  static float Progress(int stars, const std::vector<int>& starNeeded);
  /// "LevelBoxRewardGet_" + mode + box index.
  static std::string ClaimKey(int mode, int box);

  int ShownMode() const { return mode_; }

  void VisitFields(engine::FieldVisitor& v) override;
  /// Part of the map, not a window of its own.
  bool OnBack() override { return false; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Claim(int box, int coin, int gem);
  void Tip(const char* key);

  engine::Handle<engine::Text> _mineCountText;
  engine::Handle<engine::Slider> _progressSlider;
  std::array<engine::Handle<UiButton>, BoxCount> _boxes;
  int mode_ = 0;
};
