/*
 * Runs the watch-advert activity window: how many videos are still needed, the time left, and the
 * button that claims the look. RefreshThis is the centre: it scans for the current stage and
 * resets the labels, buttons and countdown from it. It runs at start, on every OnPopUpdateIcon
 * message, after a video's reward, after a claim attempt, and when Update's countdown runs out. A
 * null _currentConfig means the activity is over.
 */
#include "game/ui/daily/PopWindos.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/WatchAdActivity.h"
#include "game/profile/WatchAdActivityConfig.h"
#include "game/ui/common/CommonWindows.h"

namespace {
std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}
}  // namespace

engine::Node* PopWindos::TipParent() const {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : GetNode()->Parent();
}

void PopWindos::Awake() {
  engine::Node* self = GetNode();
  _popWindow = WindowParts::Node(self, "mask/PopUp");
  _watchTip = WindowParts::Get<engine::Text>(self, "mask/PopUp/tip");
  _timeCount = WindowParts::Get<engine::Text>(self, "mask/PopUp/timeCount");
  _popClose = WindowParts::Get<UiButton>(self, "mask/PopUp/closeBtn");
  _watchAd = WindowParts::Get<UiButton>(self, "mask/PopUp/watchAd");
  _getItBtn = WindowParts::Get<UiButton>(self, "mask/PopUp/getIt");
  // Set to zero already here, so the popup is not at full size before Start begins the scale
  // tween.
  if (engine::Node* pop = _popWindow.Get()) pop->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void PopWindos::Start() {
  if (engine::Node* pop = _popWindow.Get()) _scale = engine::Tweens::Scale(pop, 1.0f, 0.3f);
  if (UiButton* b = _popClose.Get()) b->onClick.AddListener([this] { OnClickClose(); });
  if (UiButton* b = _watchAd.Get()) b->onClick.AddListener([this] { OnClickWatch(); });
  if (UiButton* b = _getItBtn.Get()) b->onClick.AddListener([this] { OnClickGetIt(); });
  // Every shown video (from any window) raises the count: the labels follow.
  RegisterMsg(MSG::OnPopUpdateIcon, CallBack(this, 1, [this](const MsgArgs&) { RefreshThis(); }));
  // Tells listeners such as PopShwContor, which shows its stage's look in answer.
  ExecuteMsg(MSG::OnLoadPopWindow);
  RefreshThis();
}

void PopWindos::RefreshThis() {
  ++_refreshes;
  _currentConfig = WatchAdActivity::Scan();
  ExecuteMsg(MSG::OnUpdatePopItemState);
  const int count = GameMineModel::Ins().GameAdWatchCount;
  if (const WatchAdActivityConfig* stage = _currentConfig) {
    // With NeedCount 5 and 3 videos watched, the tip asks for 2 more; from 5 on, the claim button
    // replaces the watch button.
    const bool won = count >= stage->NeedCount;
    if (UiButton* b = _watchAd.Get()) b->GetNode()->SetActive(!won);
    if (UiButton* b = _getItBtn.Get()) b->GetNode()->SetActive(won);
    WindowParts::SetText(_watchTip,
                         won ? L("点击领取即可获得")
                             : fmt::format("{}<color=brown><size=60>{}</size></color>{}", L("再观看"),
                                           stage->NeedCount - count, L("次即刻获得")));
    // The countdown runs for a stage already won too, since it still has to be rescanned when its
    // time is up.
    _countTime = true;
    _countSecond = WatchAdActivity::SecondsLeft(*stage);
    if (_countSecond > 0.0) WindowParts::SetText(_timeCount, WatchAdActivity::Format(_countSecond));
  } else {
    // The watch button stays visible after the end, and pressing it brings the "activity over" tip
    // from OnClickWatch.
    if (UiButton* b = _watchAd.Get()) b->GetNode()->SetActive(true);
    if (UiButton* b = _getItBtn.Get()) b->GetNode()->SetActive(false);
    WindowParts::SetText(_watchTip, L("活动已结束"));
    WindowParts::SetText(_timeCount, L("活动已结束"));
    // Stops Update from rescanning on every frame once no stage is left.
    _countTime = false;
    _countSecond = 0.0;
  }
}

void PopWindos::Update() {
  if (!_countTime) return;  // over: nothing left to count down or to refresh
  if (_countSecond > 0.0) {
    _countSecond -= engine::Time::DeltaTime();
    // Written when the whole second changes, not on every frame (this runs under every round too).
    const auto whole = static_cast<int64_t>(std::floor(std::max(0.0, _countSecond)));
    if (whole != _shownSecond) {
      _shownSecond = whole;
      WindowParts::SetText(_timeCount, WatchAdActivity::Format(_countSecond));
    }
  }
  if (_countSecond <= 0.0) {
    // Cleared first; RefreshThis sets it again only if the scan finds a stage.
    _countTime = false;
    RefreshThis();
  }
}

void PopWindos::OnClickWatch() {
  if (!_currentConfig) {
    CommonWindows::ShowTip(TipParent(), "活动已结束", 0.5f);
    return;
  }
  // The window may be destroyed while the video plays, so the callback keeps a handle and checks
  // it instead of capturing `this`.
  const engine::Handle<PopWindos> self(this);
  // The video counts when it is shown; its reward only refreshes this window, if it is still open.
  CommonWindows::ShowVideoOrTip(TipParent(), CallBack(nullptr, 0, [self](const MsgArgs&) {
                                  if (PopWindos* w = self.Get()) w->RefreshThis();
                                }));
}

void PopWindos::OnClickGetIt() {
  // A refused claim shows no tip; the refresh just brings the buttons back in line with the
  // current stage.
  if (!WatchAdActivity::Claim()) {
    RefreshThis();
    return;
  }
  CommonWindows::ShowTip(TipParent(), "皮肤已领取,请到衣柜进行查看");
  RefreshThis();
}

void PopWindos::OnClickClose() {
  // The opening tween may still be running when the player closes early.
  _scale.Kill();
  CloseView();
}

void PopWindos::OnDestroy() {
  ViewBase::OnDestroy();
  // Also reached when the window is destroyed without a press on close.
  _scale.Kill();
}
