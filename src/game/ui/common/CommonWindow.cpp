/*
 * Runs one dialog that can appear as a confirmation, an advert offer or a reward notice. Awake
 * binds the parts of all three; an Open method then shows one panel, hides the others, stores the
 * callbacks and records the form, which OnBack later uses to pick the matching way out. Clicks run
 * a stored callback and end in PlayClose or CloseAtOnce. Both set _closing, which the click
 * handlers test first, so a window that is going away ignores further input.
 */
#include "game/ui/common/CommonWindow.h"

#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/UiEventListener.h"
#include "game/profile/GameLanguageModel.h"
#include "game/services/AdPlayerManager.h"

namespace {

// Finds a node by path and returns it, or its component of type T. A null parent or a missing node
// gives an empty handle, so Awake can chain lookups through parts that a template lacks.
template <class T>
engine::Handle<T> Bind(engine::Node* under, const char* path) {
  engine::Node* n = under ? under->Find(path) : nullptr;
  if (!n) return {};
  if constexpr (std::is_same_v<T, engine::Node>)
    return n;
  else
    return n->GetComponent<T>();
}

// A component is shown or hidden through its whole node, children included; an empty handle is
// ignored.
template <class T>
void Show(const engine::Handle<T>& h, bool on) {
  if (T* t = h.Get()) {
    if constexpr (std::is_same_v<T, engine::Node>)
      t->SetActive(on);
    else
      t->GetNode()->SetActive(on);
  }
}
void SetText(const engine::Handle<engine::Text>& t, const std::string& text) {
  if (t) t->text = text;
}

}  // namespace

void CommonWindow::Awake() {
  engine::Node* self = GetNode();
  _canvasGroup = self->GetComponent<engine::CanvasGroup>();
  _mask = Bind<engine::Button>(self, "mask");
  _root = Bind<engine::Node>(self, "mask/background");
  _contentText = Bind<engine::Text>(_root.Get(), "val");
  _cancelBtn = Bind<UiButton>(_root.Get(), "noBtn");
  _okBtn = Bind<UiButton>(_root.Get(), "okBtn");
  _adBtn = Bind<UiButton>(self, "mask/adBtn");
  engine::Node* adNode = _adBtn ? _adBtn->GetNode() : nullptr;
  _adValText = Bind<engine::Text>(adNode, "Image/val");
  _adValOther = Bind<engine::Text>(adNode, "Image/other");
  _adGetGemObj = Bind<engine::Node>(adNode, "Image/getGem");
  _gemImg = Bind<engine::Node>(_adGetGemObj.Get(), "Image");
  _gemVal = Bind<engine::Text>(_adGetGemObj.Get(), "val");
  _gemRoot = Bind<engine::Node>(self, "mask/getGem");
  _gemCount = Bind<engine::Text>(_gemRoot.Get(), "Text");
  goldText = Bind<engine::Text>(_gemRoot.Get(), "goldText");
  // The badge starts hidden because only an advert offer with a bonus text turns it on.
  Show(_adGetGemObj, false);
}

void CommonWindow::Start() {
  for (engine::Node* panel : {_root.Get(), _gemRoot.Get()}) {
    if (!panel) continue;
    // Growth starts from zero scale, and OutBack overshoots full size slightly before settling.
    // Both panels are prepared, though an Open method shows at most one of them.
    panel->GetTransform().SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(panel, 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
  }
  if (_cancelBtn) _cancelBtn->onClick.AddListener([this] { OnClickClose(); });
  if (_okBtn) _okBtn->onClick.AddListener([this] { OnClickOkBtn(); });
}

void CommonWindow::OpenWindow(const std::string& val, bool onlyOk, std::optional<CallBack> success,
                              std::optional<CallBack> cancel) {
  _form = Form::Confirm;
  Show(_adBtn, false);
  Show(_gemRoot, false);
  Show(_root, true);
  Show(_adValText, false);
  Show(_adValOther, false);
  SetText(_contentText, val);
  SuccessCall = std::move(success);
  CancelCall = std::move(cancel);
  // The listener captures onlyOk by value, since it runs long after this call has returned.
  if (_mask)
    _maskListener = _mask->onClick.AddListener([this, onlyOk] { onlyOk ? OnClickOkBtn() : OnClickClose(); });
  Localise(_root.Get(), "TitleBar/Text", "提示");
  Localise(_root.Get(), "noBtn/Text", "取消");
  Localise(_root.Get(), "okBtn/Text", "确定");
}

void CommonWindow::OpenAdWindow(const std::string& btnVal, const std::string& otherVal, float delay,
                                const std::string& val, std::optional<CallBack> success,
                                std::optional<CallBack> cancel) {
  _form = Form::Ad;
  Show(_root, false);
  Show(_gemRoot, false);
  Show(_adBtn, true);
  SetText(_adValText, btnVal);
  SetText(_adValOther, otherVal);
  // The caption is filled in now but stays hidden until BeginAdCall reveals it after the delay.
  Show(_adValOther, false);
  SuccessCall = std::move(success);
  CancelCall = std::move(cancel);
  if (_adBtn) _adBtn->onClick.AddListener([this] { OnClickAdBtn(); });
  StartSequence(BeginAdCall(delay));
  if (!val.empty()) {
    Show(_adGetGemObj, true);
    SetText(_gemVal, "x" + val);
    // Loops without end, so it stops only when OnDestroy kills it.
    if (engine::Node* gem = _gemImg.Get())
      engine::Tweens::LocalMoveX(gem, 56.0f, 3.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void CommonWindow::OpenGetGemWindow(const std::string& gem, const std::string& gold,
                                    std::optional<CallBack> success, std::optional<CallBack> cancel) {
  _form = Form::Notice;
  Show(_root, false);
  Show(_gemRoot, true);
  Show(_adBtn, false);
  SetText(_gemCount, gem);
  SetText(goldText, gold);
  SuccessCall = std::move(success);
  CancelCall = std::move(cancel);
  if (_mask) _maskListener = _mask->onClick.AddListener([this] { OnClickOkBtn(); });
  Localise(_gemRoot.Get(), "TitleBar/Text", "恭喜获得");
  Localise(_gemRoot.Get(), "okBtn/Text", "确定");
}

void CommonWindow::OnClickOkBtn() {
  if (_closing) return;
  if (SuccessCall) {
    // Cleared before it runs: a callback that taps again (or a second tap) cannot run it twice.
    const CallBack call = *SuccessCall;
    SuccessCall.reset();
    call(MsgArgs{});
  }
  PlayClose();
}

void CommonWindow::OnClickClose() {
  if (_closing) return;
  if (CancelCall) {
    // Copied first because reset destroys the stored callback, which must not happen while it
    // runs.
    const CallBack call = *CancelCall;
    CancelCall.reset();
    call(MsgArgs{});
  }
  PlayClose();
}

void CommonWindow::OnClickAdBtn() {
  if (_closing) return;
  // Without a video on screen afterwards (none was ready, or it failed to show) the caller's action only
  // showed the refusal tip: the offer stays for another try or for the decline link, instead of vanishing
  // and taking the decline path with it.
  if (SuccessCall) (*SuccessCall)(MsgArgs{});
  // Asked only after the callback, which is what may have started the video.
  if (AdPlayerManager::IsShowingVideo()) CloseAtOnce();
}

void CommonWindow::OnClickMask() {
  if (_closing) return;
  if (CancelCall) (*CancelCall)(MsgArgs{});
  CloseAtOnce();
}

bool CommonWindow::OnBack() {
  // The back action is still consumed during the closing animation, so one extra press does not
  // also act on the window beneath.
  if (_closing) return true;
  switch (_form) {
    case Form::Confirm:
      OnClickClose();
      break;
    case Form::Ad:
      // Before the link appears the press does nothing here, yet true is still returned below and
      // the offer stays on top.
      if (engine::Text* other = _adValOther.Get(); other && other->GetNode()->ActiveSelf()) OnClickMask();
      break;
    case Form::Notice:
      OnClickOkBtn();
      break;
    case Form::None:
      // No Open method has run, so there is no callback to honour and the window just closes.
      CloseView();
      break;
  }
  return true;
}

engine::Sequence CommonWindow::BeginAdCall(float delay) {
  // Suspends here for the delay; everything below runs later, on the window's members as they are
  // by then.
  co_await engine::WaitSeconds(delay);
  if (_mask) _mask->SetEnabled(false);
  if (engine::Text* other = _adValOther.Get()) {
    other->GetNode()->SetActive(true);
    // The text must accept raycasts, or the click handler set next would never receive a tap.
    other->raycastTarget = true;
    UiEventListener::Get(other->GetNode())->OnPointClick = [this](const engine::PointerEventData&) {
      OnClickMask();
    };
  }
}

void CommonWindow::PlayClose() {
  // Set before any animation starts, so taps during the 0.2 s return early.
  _closing = true;
  for (engine::Node* panel : {_root.Get(), _gemRoot.Get()}) {
    if (!panel || !panel->ActiveSelf()) continue;
    // Stops an opening animation still in progress, which would otherwise pull the scale towards 1
    // while the new tween pulls it to 0.
    engine::Tweens::Kill(panel);
    engine::Tweens::Scale(panel, 0.0f, 0.2f).SetEase(engine::Ease::InBack);
  }
  if (engine::CanvasGroup* group = _canvasGroup.Get()) {
    group->blocksRaycasts = false;  // the fading window lets taps through to what the callback opened
    // The fade lasts as long as the shrink, so its completion marks the end of both.
    engine::Tweens::Fade(group, 0.0f, 0.2f).OnComplete([this] { CloseView(); });
  } else {
    CloseView();
  }
}

void CommonWindow::CloseAtOnce() {
  _closing = true;
  CloseView();
}

// A missing node or text component is skipped, leaving the template's own caption.
void CommonWindow::Localise(engine::Node* under, const char* path, const char* key) {
  if (engine::Node* n = under ? under->Find(path) : nullptr)
    if (auto* t = n->GetComponent<engine::Text>()) t->text = GameLanguageModel::Ins().GetRealLanguage(key);
}

// Kills by target every tween started here: the panels' scaling, the endless gem swing and the
// fade, whose completion captures this.
void CommonWindow::OnDestroy() {
  ViewBase::OnDestroy();
  for (engine::Node* n : {_root.Get(), _gemRoot.Get(), _gemImg.Get()})
    if (n) engine::Tweens::Kill(n);
  if (engine::CanvasGroup* group = _canvasGroup.Get()) engine::Tweens::Kill(group);
}
