#pragma once
// AddCoinWindow ("Prefab/Ui/AddCoinWindow"): the free-coin advert (FreeCoinReward): 50 coins and 20 gems per
// rewarded video, five a day, ten minutes apart. The label shows the wait while the interval runs, then
// the day's count over five, or that the day's rewards are taken.
//
// The reward pays through FreeCoinReward, whose own checks make it pay at most once per free slot: a
// repeated notification of one video, or one that comes after this window closed, pays nothing more, and a
// video that never pays leaves the window as it was.
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class AddCoinWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/AddCoinWindow";

  void OnClickAd();
  void OnClickClose();

  float TotalSecond() const { return _totalSecond; }
  bool CanClick() const { return _canClick; }

  /// The video reward; `window` (closed afterwards) may be gone.
  static void PayReward(engine::Handle<AddCoinWindow> window);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetUpAvailability();
  void ApplyButtonState();
  engine::Node* TipParent() const;

  engine::Handle<engine::Node> _rootTrans;
  engine::Handle<engine::Text> _timeText;
  engine::Handle<UiButton> _adBtn;
  engine::Handle<UiButton> _closeBtn;
  float _totalSecond = 0.0f;
  bool _canClick = false;
  engine::TweenHandle _scale;
  bool _closing = false;
};
