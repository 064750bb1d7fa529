#pragma once
// StrengthWindow ("Prefab/Ui/StrengthWindow"): strength, the countdown to the next recovered point, and two
// refills: 50 gems for +100 (not capped) and a rewarded video for +10 (capped at StrengthMax). Opened by
// every strength "+" button and by level starts short of strength.
//
// The video refill pays through the profile, not through this window: if its reward comes after the
// window closed it still pays once, and a second notification of the same video pays nothing. At full
// strength the video is not offered (the tip says strength is full) rather than played for nothing.
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class StrengthWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/StrengthWindow";
  static constexpr int GemPrice = 50;
  static constexpr int AdStrength = 10;
  /// Tip for a video refill refused, or paid for nothing, at full strength.
  static constexpr const char* FullKey = "体力已满";

  void OnClickGem();
  void OnClickAd();
  void OnClickMask();

  /// Seconds left to the next point (0: no countdown).
  float TotalSecond() const { return _totalSecond; }

  /// The video reward: +10 below the ceiling, then the tip. `window` is closed if it still exists.
  static void PayAdReward(engine::Handle<StrengthWindow> window);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void SetUpCountdown();
  void ShowCountdown(bool on);
  void ShowStrength();
  void ConfirmGem(const MsgArgs&);
  engine::Node* TipParent() const;

  engine::Handle<UiButton> _maskBtn;
  engine::Handle<engine::Node> _contentTrans;
  engine::Handle<engine::Text> _strengthText;
  engine::Handle<engine::Text> _timeText;
  engine::Handle<engine::Text> _titleText;
  engine::Handle<UiButton> _adButton;
  engine::Handle<UiButton> _gemButton;
  float _totalSecond = 0.0f;
  engine::TweenHandle _move;
  bool _closing = false;
};
