#pragma once
// GameSevenDayWindow ("Prefab/Ui/GameSevenDayWindow"): the seven daily gifts (SevenDayCalendar), one
// GameSevenDayItem card per day placed in the template. Opening fades the backdrop in and swings the board
// down with an elastic ease; closing posts "OnSevenDayWindowClose" (the cards slide out) and swings it away.
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class GameSevenDayWindow : public ViewBase {
 public:
  static constexpr const char* Path = "Prefab/Ui/GameSevenDayWindow";
  /// Alpha of the backdrop once open (90/255).
  static constexpr float MaskAlpha = 0.3529412f;

  void OnClickClose();
  bool IsClosing() const { return _closing; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Image> _backgroundImg;
  engine::Handle<engine::Image> _maskImg;
  engine::Handle<engine::Node> _rotateTrans;
  engine::Handle<UiButton> _closeBtn;
  engine::TweenHandle _backFade, _maskFade, _rotate, _move;
  bool _closing = false;
};
