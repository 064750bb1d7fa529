#pragma once
// TryUseWindow: the try-out offer before a round ("Prefab/Ui/TryUseWindow", under the UI root). It shows a
// look the player does not own with the progress of its offer; a rewarded video puts the offer's try look
// on for the coming round (the saved look stays), and the offer's Count-th video grants it for good. It
// always ends by running its opener's continue action exactly once, after a paid video or on close.
//
// Where the offer table's looks disagree (a short Try that combines with the shown look into an id the
// role table does not know, or a Try that differs from the shown Reward), the window stays on known looks:
// an unknown combination falls back to the Reward look, and the grant covers the Reward look too, so an
// offer that has paid out stops being chosen instead of repeating for ever.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CallBack.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"
#include "game/profile/TryUseRewardConfig.h"

class TryUseWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/TryUseWindow";
  static constexpr const char* IconAtlas = "Atlas/popWindow";

  /// The continue action and the offer index; callers set them right after loading the window.
  void SetCall(std::optional<CallBack> call, int index);
  /// Opens the offer chosen by the profile under `uiRoot`, set to run `startRound`; false when no offer is
  /// available (nothing opened). The opener handed to TryUseOffer.
  static bool OpenOffer(engine::Node* uiRoot, const CallBack& startRound);

  void OnClickTry();
  void OnClickClose();
  /// The paid video's reward.
  void OnReward(const MsgArgs& = {});

  int CurrentCount() const { return _currentCount; }
  const std::string& LookText() const { return _lookText; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool OnBack() override;

 private:
  void Continue();

  engine::Handle<engine::Node> _popWindow;
  engine::Handle<engine::Text> _skinName, _progressText, _nameDesc, _desc;
  engine::Handle<engine::Image> _progressImg, _roleImg, _lightImg;
  engine::Handle<UiButton> _closeBtn, _tryBtn;
  std::optional<CallBack> _onCall;
  int _index = 0;
  TryUseRewardConfig _config;
  int _currentCount = 0;
  std::string _currentRoleId, _currentSkinId, _currentColorId;
  std::string _lookText;  // the Reward look as text
  engine::TweenHandle _popTween, _lightTween;
  bool _done = false;
};
