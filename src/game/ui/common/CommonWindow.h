#pragma once
// CommonWindow: the modal dialog every window uses, in three presentations:
//  - OpenWindow: a yes/no confirmation (the panel "mask/background");
//  - OpenAdWindow: a rewarded-advert offer ("mask/adBtn") whose decline link appears only after a delay
//    of scaled game time, with an optional bonus-gem badge whose gem swings sideways;
//  - OpenGetGemWindow: a reward notice with a gem and a coin amount ("mask/getGem"), closed by a tap.
// Callers open it with CommonWindows::LoadCommonWindow under the UI root and call one Open operation at
// once, before its first-frame hook. The texts they pass are already localised; the window localises only
// its own fixed labels (titles, button captions). It reads and writes no profile state: all it does for
// the caller goes through SuccessCall and CancelCall.
//
// OK and cancel run their callback once (it is cleared when run, so a second tap during the 0.2 s closing
// animation does nothing) and then play the closing animation; the advert button and the decline link
// close at once. The advert button keeps the window open when no video is ready, so the player can try
// again or decline after the refusal tip.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/CallBack.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class CommonWindow : public ViewBase {
 public:
  /// Run on confirm and on the advert button.
  std::optional<CallBack> SuccessCall;
  /// Run on cancel and on the decline link.
  std::optional<CallBack> CancelCall;

  /// Confirmation: shows the panel with `val`; a tap on the backdrop acts as OK when `onlyOk`, else as
  /// cancel.
  void OpenWindow(const std::string& val, bool onlyOk, std::optional<CallBack> success,
                  std::optional<CallBack> cancel);
  /// Advert offer: the advert button captioned `btnVal`; the decline link `otherVal` appears after `delay`
  /// seconds of scaled time. A non-empty `val` shows the bonus badge "x" + val with its swinging gem.
  void OpenAdWindow(const std::string& btnVal, const std::string& otherVal, float delay,
                    const std::string& val, std::optional<CallBack> success, std::optional<CallBack> cancel);
  /// Reward notice: `gem` and `gold` as the caller formatted them ("x10", "x50"); a tap anywhere closes it.
  void OpenGetGemWindow(const std::string& gem, const std::string& gold, std::optional<CallBack> success,
                        std::optional<CallBack> cancel);

  void OnClickOkBtn();
  void OnClickClose();
  void OnClickAdBtn();
  /// The decline link (armed by the delay of the advert offer).
  void OnClickMask();

  /// True once a close has begun (animated or at once).
  bool IsClosing() const { return _closing; }

  /// The back action does what the shown form's own way out does: cancel on a confirmation, the decline
  /// link on an advert offer once it has appeared (nothing before), OK on a reward notice.
  bool OnBack() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence BeginAdCall(float delay);
  void PlayClose();
  void CloseAtOnce();
  void Localise(engine::Node* under, const char* path, const char* key);

  engine::Handle<engine::CanvasGroup> _canvasGroup;
  engine::Handle<engine::Button> _mask;
  engine::Handle<engine::Node> _root;
  engine::Handle<engine::Text> _contentText;
  engine::Handle<UiButton> _cancelBtn;
  engine::Handle<UiButton> _okBtn;
  engine::Handle<UiButton> _adBtn;
  engine::Handle<engine::Text> _adValText;
  engine::Handle<engine::Text> _adValOther;
  engine::Handle<engine::Node> _adGetGemObj;
  engine::Handle<engine::Node> _gemImg;
  engine::Handle<engine::Text> _gemVal;
  engine::Handle<engine::Text> _gemCount;
  engine::Handle<engine::Node> _gemRoot;
  engine::Handle<engine::Text> goldText;

  enum class Form { None, Confirm, Ad, Notice };
  Form _form = Form::None;
  int _maskListener = 0;
  bool _closing = false;
};
