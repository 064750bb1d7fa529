#include "game/ui/menus/GameMainWatchAdIconItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/WatchAdActivity.h"
#include "game/profile/WatchAdActivityConfig.h"

void GameMainWatchAdIconItem::Awake() {
  _pointObj = WindowParts::Node(GetNode(), "point");
  _timeCount = WindowParts::Get<engine::Text>(GetNode(), "time");
  RegisterMsg(MSG::OnPopUpdateIcon, CallBack(this, 1, [this](const MsgArgs&) { Refresh(); }));
  // The activity window's refreshes settle stages (expired, passed over): the icon follows them too.
  RegisterMsg(MSG::OnUpdatePopItemState, CallBack(this, 2, [this](const MsgArgs&) { Refresh(); }));
}

void GameMainWatchAdIconItem::Start() {
  Refresh();
}

void GameMainWatchAdIconItem::Refresh() {
  engine::Text* time = _timeCount.Get();
  try {
    _currentConfig = WatchAdActivity::Scan();
  } catch (const std::exception& e) {
    // A broken or unloaded table: the icon shows nothing rather than taking the main menu down with it.
    engine::Log::Error("GameMainWatchAdIconItem: {}", e.what());
    _currentConfig = nullptr;
    _countTime = false;
    WindowParts::Show(_pointObj, false);
    if (time) time->GetNode()->SetActive(false);
    return;
  }
  if (const WatchAdActivityConfig* stage = _currentConfig) {
    WindowParts::Show(_pointObj, GameMineModel::Ins().GameAdWatchCount >= stage->NeedCount);
    _countTime = true;
    _countSecond = WatchAdActivity::SecondsLeft(*stage);
    if (time) time->GetNode()->SetActive(true);
    if (_countSecond > 0.0) WindowParts::SetText(_timeCount, WatchAdActivity::Format(_countSecond));
  } else {
    WindowParts::Show(_pointObj, false);
    if (time) time->GetNode()->SetActive(false);
    WindowParts::SetText(_timeCount, GameLanguageModel::Ins().GetRealLanguage("活动已结束"));
    _countTime = false;
  }
}

void GameMainWatchAdIconItem::Update() {
  if (!_countTime) return;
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
    _countTime = false;
    Refresh();
  }
}
