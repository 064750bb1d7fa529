/*
 * Runs the free-coin window: a countdown to the next video, the press that shows it, and the
 * payout. SetUpAvailability asks FreeCoinReward for the state and either leaves a wait for Update
 * to count down or lets ApplyButtonState show the day's count. A press goes from OnClickAd to the
 * video and on to the static PayReward, which pays even if the window has gone and otherwise
 * closes it.
 */
#include "game/ui/daily/AddCoinWindow.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/daily/FreeCoinReward.h"

namespace {
std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}
}  // namespace

// The fallback is this window's parent, not its own node, so a tip opened just before the window
// closes is not a child of it.
engine::Node* AddCoinWindow::TipParent() const {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : GetNode()->Parent();
}

void AddCoinWindow::Awake() {
  engine::Node* self = GetNode();
  _rootTrans = WindowParts::Node(self, "mask/background");
  engine::Node* root = _rootTrans.Get();
  _timeText = WindowParts::Get<engine::Text>(root, "time");
  _adBtn = WindowParts::Get<UiButton>(root, "adBtn");
  _closeBtn = WindowParts::Get<UiButton>(root, "closeBtn");
}

void AddCoinWindow::Start() {
  if (engine::Node* root = _rootTrans.Get()) {
    root->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    _scale = engine::Tweens::Scale(root, 1.0f, 0.2f);
  }
  GameMineModel::Ins().InitWatchDay();
  SetUpAvailability();
  if (UiButton* b = _adBtn.Get()) b->onClick.AddListener([this] { OnClickAd(); });
  if (UiButton* b = _closeBtn.Get()) b->onClick.AddListener([this] { OnClickClose(); });
}

// Leaves either a positive _totalSecond, which Update counts down, or zero with the label already
// written. For example, 240 s into a 600 s interval leaves 360 and Update shows "6:00".
void AddCoinWindow::SetUpAvailability() {
  _canClick = false;
  _totalSecond = FreeCoinReward::SecondsUntilNext();
  if (_totalSecond <= 0.0f || FreeCoinReward::LimitReached()) {
    // With the day used up the wait is dropped too, or Update would write the countdown over the
    // "all taken" label.
    _totalSecond = 0.0f;
    ApplyButtonState();
  } else if (UiButton* b = _adBtn.Get()) {
    b->SetInteractable(false);  // the countdown runs; a press would only get "please wait"
  }
}

void AddCoinWindow::ApplyButtonState() {
  const GameMineModel& mine = GameMineModel::Ins();
  const bool left = !FreeCoinReward::LimitReached();
  WindowParts::SetText(_timeText, left ? fmt::format("{}/{}", mine.WatchAdCurrentTime, mine.WatchAdMaxTime)
                                       : L("今日已领取完毕"));
  if (UiButton* b = _adBtn.Get()) b->SetInteractable(left);
  _canClick = left;
}

void AddCoinWindow::Update() {
  if (_totalSecond <= 0.0f) return;
  // Truncated to whole seconds: 125.9 gives 125, shown as "2:05".
  const int whole = static_cast<int>(_totalSecond);
  WindowParts::SetText(_timeText, fmt::format("{}:{:02}", whole / 60, whole % 60));
  _totalSecond -= engine::Time::DeltaTime();
  if (_totalSecond <= 0.0f) {
    _totalSecond = 0.0f;
    // The summed frame times can drift from the game clock, so the end of the countdown asks again
    // and may start a short new wait.
    SetUpAvailability();
  }
}

void AddCoinWindow::OnClickAd() {
  if (_closing) return;
  // Asked again at the press, because the state may have changed since the button was enabled.
  if (!_canClick || !FreeCoinReward::Available()) {
    CommonWindows::ShowTip(TipParent(), "请稍候");
    return;
  }
  // The callback holds a handle, not `this`, and no owner is passed, so a video that outlasts the
  // window still pays.
  const engine::Handle<AddCoinWindow> self(this);
  CommonWindows::ShowVideoOrTip(TipParent(),
                                CallBack(nullptr, 0, [self](const MsgArgs&) { PayReward(self); }));
}

void AddCoinWindow::PayReward(engine::Handle<AddCoinWindow> window) {
  engine::Node* tipParent = GameModel::Ins().UiRoot.Get();
  if (!tipParent)
    if (AddCoinWindow* w = window.Get()) tipParent = w->TipParent();
  // Payment comes before any dialog and does not depend on tipParent; with no parent left the
  // player is paid without a message.
  if (!FreeCoinReward::Pay()) {
    // The day's last slot went to another video meanwhile: nothing is paid, the window shows the state.
    if (AddCoinWindow* w = window.Get()) w->SetUpAvailability();
    return;
  }
  if (tipParent) {
    // Both halves localised, with a space between them (one line reads "... 50 ... 20").
    const std::string tip =
        fmt::format("{}{} {}{}", L("获得金币:"), FreeCoinReward::Coins, L("获得钻石:"), FreeCoinReward::Gems);
    // The text is already localised, so it goes straight to OpenWindow; ShowTip would look it up
    // as a key.
    if (CommonTipWindow* t = CommonWindows::LoadCommonTip(tipParent)) t->OpenWindow(tip, 0.5f);
    if (CommonWindow* dialog = CommonWindows::LoadCommonWindow(tipParent))
      dialog->OpenGetGemWindow(fmt::format("x{}", FreeCoinReward::Gems),
                               fmt::format("x{}", FreeCoinReward::Coins), std::nullopt, std::nullopt);
  }
  if (AddCoinWindow* w = window.Get()) {
    w->SetUpAvailability();
    w->OnClickClose();
  }
}

void AddCoinWindow::OnClickClose() {
  // A close press and PayReward can both arrive here; the flag lets CloseView run once.
  if (_closing) return;
  _closing = true;
  _scale.Kill();
  CloseView();
}

void AddCoinWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // Covers a window destroyed without passing through OnClickClose.
  _scale.Kill();
}
