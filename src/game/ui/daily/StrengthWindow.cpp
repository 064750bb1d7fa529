/*
 * Shows strength and the countdown to the next point, and refills strength for gems or for a
 * video. The profile owns the strength and the recovery time; the window keeps only _totalSecond,
 * which SetUpCountdown derives from the saved time and Update runs down. After each change to
 * strength made here, SetUpCountdown must run again so that text and countdown match the profile.
 * Every way out goes through OnClickMask, whose _closing flag turns later clicks and a late dialog
 * answer into no-ops.
 */
#include "game/ui/daily/StrengthWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"

namespace {
constexpr float kSlideSeconds = 0.2f;
constexpr float kHiddenY = 1000.0f;

engine::Node* UiRoot(engine::Node* fallback) {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : fallback;
}
}  // namespace

engine::Node* StrengthWindow::TipParent() const {
  return UiRoot(GetNode()->Parent());
}

void StrengthWindow::Awake() {
  engine::Node* self = GetNode();
  _maskBtn = WindowParts::Get<UiButton>(self, "mask");
  _contentTrans = WindowParts::Node(self, "mask/background");
  engine::Node* content = _contentTrans.Get();
  _strengthText = WindowParts::Get<engine::Text>(content, "val");
  _timeText = WindowParts::Get<engine::Text>(content, "time");
  _titleText = WindowParts::Get<engine::Text>(content, "title");
  _adButton = WindowParts::Get<UiButton>(content, "adBtn");
  _gemButton = WindowParts::Get<UiButton>(content, "gemBtn");
}

void StrengthWindow::Start() {
  if (engine::Node* content = _contentTrans.Get()) {
    // Placed off screen before the tween starts, so the panel slides down from there to the
    // centre.
    content->GetTransform().SetLocalPosition({0.0f, kHiddenY, 0.0f});
    _move = engine::Tweens::LocalMoveY(content, 0.0f, kSlideSeconds);
  }
  if (UiButton* b = _maskBtn.Get()) b->onClick.AddListener([this] { OnClickMask(); });
  GameMineModel& mine = GameMineModel::Ins();
  // Points recovered since the last check are credited first, so the text and the countdown below
  // start from current values.
  mine.TryAddHp();
  ShowStrength();
  if (mine.Strength < mine.StrengthMax)
    SetUpCountdown();
  else
    ShowCountdown(false);
  if (UiButton* b = _adButton.Get()) b->onClick.AddListener([this] { OnClickAd(); });
  if (UiButton* b = _gemButton.Get()) b->onClick.AddListener([this] { OnClickGem(); });
  RegisterMsg(MSG::OnUpdateStrength, CallBack(this, 1, [this](const MsgArgs&) { ShowStrength(); }));
}

void StrengthWindow::ShowStrength() {
  const GameMineModel& mine = GameMineModel::Ins();
  WindowParts::SetText(_strengthText, fmt::format("{}/{}", mine.Strength, mine.StrengthMax));
}

void StrengthWindow::ShowCountdown(bool on) {
  if (engine::Text* t = _timeText.Get()) t->GetNode()->SetActive(on);
  if (engine::Text* t = _titleText.Get()) t->GetNode()->SetActive(on);
}

// Rebuilds the countdown from the saved recovery time: with an interval of 60 s and a start 45 s
// ago, 15 s remain. At full strength, or with no saved time, it is 0, which stops Update and hides
// the labels.
void StrengthWindow::SetUpCountdown() {
  const GameMineModel& mine = GameMineModel::Ins();
  const std::optional<engine::DateTime> since =
      GameLocalSave::GetTime(GameLocalSave::Key::StrengthRecoverTime);
  if (!since || mine.Strength >= mine.StrengthMax) {
    _totalSecond = 0.0f;
  } else {
    // A saved time later than now counts as 0 s elapsed, so the wait never exceeds one interval.
    const double e = std::max(0.0, static_cast<double>(GameClock::NowMillis() - since->unixMillis) / 1000.0);
    _totalSecond = static_cast<float>(mine.StrengthRecoverInterval - e);
  }
  ShowStrength();
  if (_totalSecond <= 0.0f) ShowCountdown(false);
}

void StrengthWindow::Update() {
  // Zero means no countdown, so the labels stay as SetUpCountdown or Start left them.
  if (_totalSecond <= 0.0f) return;
  ShowCountdown(true);
  // The interval is 60 s, so the minutes are always 0.
  const int seconds = static_cast<int>(std::fmod(_totalSecond, 60.0f));
  // The fraction is cut off and the seconds padded to two digits: 7.9 s left shows "0:07".
  WindowParts::SetText(_timeText, fmt::format("0:{:02}", seconds));
  _totalSecond -= engine::Time::DeltaTime();
  if (_totalSecond <= 0.0f) {
    _totalSecond = 0.0f;
    ShowCountdown(false);
    // The profile decides whether a point is due. SetUpCountdown then reads the saved time again;
    // if strength is still short, the next Update shows the labels once more.
    GameMineModel::Ins().TryAddHp();
    SetUpCountdown();
  }
}

void StrengthWindow::OnApplicationPause(bool paused) {
  // Update's countdown relies on frame time, so on resuming it is rebuilt from the clock instead
  // of being carried on.
  if (!paused) {
    GameMineModel::Ins().TryAddHp();
    SetUpCountdown();
  }
}

void StrengthWindow::OnClickGem() {
  if (_closing) return;
  CommonWindow* dialog = CommonWindows::LoadCommonWindow(TipParent());
  if (!dialog) return;
  dialog->OpenWindow(GameLanguageModel::Ins().GetRealLanguage("确定使用50钻石恢复100体力?"), false,
                     CallBack(this, 2, [this](const MsgArgs& a) { ConfirmGem(a); }), std::nullopt);
}

void StrengthWindow::ConfirmGem(const MsgArgs&) {
  // The answer arrives some time after the dialog opened, so the closing flag and the gem balance
  // are both checked again here.
  if (_closing) return;
  GameMineModel& mine = GameMineModel::Ins();
  // Nothing is reported or refilled unless UseGem succeeds.
  if (mine.Gem < GemPrice || !mine.UseGem(GemPrice)) {
    CommonWindows::ShowTip(TipParent(), "钻石不够啦!");
    return;
  }
  SdkSendManager::SendPair("UseGem");
  mine.AddHpByGem(mine.StrengthMax);
  SetUpCountdown();
  CommonWindows::ShowTip(TipParent(), "体力已恢复");
  OnClickMask();
}

void StrengthWindow::OnClickAd() {
  if (_closing) return;
  const GameMineModel& mine = GameMineModel::Ins();
  // Checked before the video starts, so the player does not watch one for nothing.
  if (mine.Strength >= mine.StrengthMax) {
    CommonWindows::ShowTip(TipParent(), FullKey, 0.5f);
    return;
  }
  const engine::Handle<StrengthWindow> self(this);
  // No owner: the reward pays even if this window is gone by then (it captures only a handle).
  CommonWindows::ShowVideoOrTip(TipParent(),
                                CallBack(nullptr, 0, [self](const MsgArgs&) { PayAdReward(self); }));
}

void StrengthWindow::PayAdReward(engine::Handle<StrengthWindow> window) {
  GameMineModel& mine = GameMineModel::Ins();
  SdkSendManager::SendPair("Ad");
  // Kept to tell whether the refill added anything, which picks the tip below.
  const int before = mine.Strength;
  mine.AddHpByAd(AdStrength);
  // The UI root is preferred because it does not depend on this window. With neither a root nor a
  // window the reward is still paid, just without a tip.
  engine::Node* tipParent = GameModel::Ins().UiRoot.Get();
  if (StrengthWindow* w = window.Get()) {
    if (!tipParent) tipParent = w->TipParent();
    w->SetUpCountdown();
  }
  // Strength that came back to full while the video played: say so instead of claiming +10.
  if (tipParent) CommonWindows::ShowTip(tipParent, mine.Strength > before ? "体力恢复10点" : FullKey);
  // The handle is resolved again rather than reusing the earlier pointer, since the calls in
  // between could have affected the window.
  if (StrengthWindow* w = window.Get()) w->OnClickMask();
}

void StrengthWindow::OnClickMask() {
  if (_closing) return;
  _closing = true;
  engine::Node* content = _contentTrans.Get();
  // Without a panel there is nothing to slide, and no tween would ever call CloseView.
  if (!content) {
    CloseView();
    return;
  }
  // Stops an opening slide still under way, so two tweens do not pull the panel in opposite
  // directions.
  _move.Kill();
  // Up and out of the screen (1000 units above the canvas centre), then closed.
  _move = engine::Tweens::LocalMoveY(content, kHiddenY, kSlideSeconds).OnComplete([this] { CloseView(); });
}

void StrengthWindow::OnDestroy() {
  ViewBase::OnDestroy();
  // The closing tween's callback holds a raw this, so it must not outlive the window.
  _move.Kill();
}
