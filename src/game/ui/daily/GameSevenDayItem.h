#pragma once
// GameSevenDayItem: one day's card in GameSevenDayWindow; its node name is the day index "0".."6". It
// shows the day's gift (gems, coins or a look), whether the day is open, and whether it was claimed; a tap
// claims an open day once (SevenDayCalendar) and otherwise answers with a tip. Cards slide in one after
// another when the window opens and out when it closes ("OnSevenDayWindowClose").
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MonoBase.h"
#include "game/core/UiButton.h"

class GameSevenDayItem : public MonoBase {
 public:
  /// Seconds per step of the slide (one seventh of 0.3 s): card n takes (n + 1) steps.
  static constexpr float StepSeconds = 0.042857144f;
  /// Icon sprites: the common atlas' gem and coin, larger for the big gifts.
  static constexpr const char* GemSprite = "Atlas/commonAtlas/gem";
  static constexpr const char* CoinSprite = "Atlas/commonAtlas/coin";
  static constexpr float MoreScale = 1.3f;

  int Index() const { return _index; }
  /// Refreshes the card from the calendar (first frame, and after a claim).
  void Refresh();
  void OnClick();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnWindowClose(const MsgArgs&);
  engine::Node* TipParent() const;

  int _index = -1;
  engine::Handle<UiButton> _btn;
  engine::Handle<engine::Node> _maskObj;
  engine::Handle<engine::Image> _okImg;
  engine::Handle<engine::Node> _can01, _can02, _cant01, _cant02;
  engine::Handle<engine::Text> _dayText;
  engine::Handle<engine::Image> _iconImg;
  engine::Handle<engine::Image> _roleImg;
  engine::Handle<engine::Text> _descText;
  engine::Vec3 _target{};
  engine::TweenHandle _slide, _ok;
};
