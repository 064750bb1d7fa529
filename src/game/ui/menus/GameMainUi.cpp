/*
 * Runs the main menu: shows the player's coins, gems, strength and experience, opens other windows
 * and keeps strength recovering while it is open. Awake finds the parts and fills the counters.
 * Start wires buttons and messages, then either sends a new player into the tutorial and closes,
 * or goes on to the tab bar and the foster unlock. From then on messages redraw the texts from
 * GameMineModel, and Update counts down to the next strength check.
 */
#include "game/ui/menus/GameMainUi.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/GameHooks.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/Utils.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/match/LoadingWindow.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/ShareManager.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/ComingSoon.h"
#include "game/ui/menus/GameMapUi.h"
#include "game/ui/menus/GameTextChange.h"
#include "game/ui/menus/GameUiMenu.h"

namespace {

std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

// Identity of the loading screen's action, which outlives the menu that set it up.
constexpr int kBeginGameOwner = 0;

}  // namespace

// Parent for windows and tips meant for the UI root. Without a root it falls back to the menu's
// own parent, so callers still get a place to open things.
engine::Node* GameMainUi::Root() const {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : GetNode()->Parent();
}

engine::Node* GameMainUi::SameParent() const {
  return GetNode()->Parent();
}

void GameMainUi::Awake() {
  engine::Node* self = GetNode();
  _startBtn = WindowParts::Get<UiButton>(self, "back/startBtn");
  _setBtn = WindowParts::Get<UiButton>(self, "back/setBtn");
  _mailBtn = WindowParts::Get<UiButton>(self, "back/mailBtn");
  _sevenDayBtn = WindowParts::Get<UiButton>(self, "back/sevenDay");
  _expImg = WindowParts::Get<engine::Image>(self, "back/exp/Image");
  _levelText = WindowParts::Get<engine::Text>(self, "back/exp/head/val");
  _leveName = WindowParts::Get<engine::Text>(self, "back/exp/head/Text");
  _currentexp = WindowParts::Get<engine::Text>(self, "back/exp/current");
  _totalexp = WindowParts::Get<engine::Text>(self, "back/exp/total");
  _coinText = WindowParts::Get<engine::Text>(self, "back/coinCount/val");
  _gemText = WindowParts::Get<engine::Text>(self, "back/gemCount/val");
  _nameText = WindowParts::Get<engine::Text>(self, "back/name/val");
  _strengthText = WindowParts::Get<engine::Text>(self, "back/strength/val");
  _addStrengthBtn = WindowParts::Get<UiButton>(self, "back/strength/add");
  _watchAdBtn = WindowParts::Get<UiButton>(self, "back/coinBtn");
  _shareBtn = WindowParts::Get<UiButton>(self, "back/shareBtn");
  _roleTitle = WindowParts::Get<engine::Text>(self, "back/roleTitle");
  FreeSkinBt = WindowParts::Get<UiButton>(self, "back/FreeSkinBt");
  FreeSkinText = WindowParts::Get<engine::Text>(self, "back/FreeSkinBt/Text");
  FristOpenMask = self->Find("back/Mask");
  if (!FristOpenMask) engine::Log::Error("GameMainUi: \"back/Mask\" is missing");
  // The hint picture is a child of the start button, so it can only be found once the button has
  // been.
  if (UiButton* start = _startBtn.Get()) FristOpenImage = start->GetNode()->Find("Tipe");
  if (!FristOpenImage) engine::Log::Error("GameMainUi: \"Tipe\" is missing under the start button");
  // Fills the counters now, so they do not show the template's texts until the first message
  // arrives.
  SetCoinAndGem();
}

// Binds a member function to a button and skips a button the template lacks. The listener holds a
// raw this, so it is meant for buttons inside this menu's own node.
void GameMainUi::Wire(const engine::Handle<UiButton>& button, void (GameMainUi::*click)()) {
  if (UiButton* b = button.Get()) b->onClick.AddListener([this, click] { (this->*click)(); });
}

void GameMainUi::Start() {
  GameMineModel& mine = GameMineModel::Ins();
  // Guidance until the player has started a level from the map once.
  if (mine.fristOpen != 0) {
    if (engine::Node* m = FristOpenMask.Get()) m->SetActive(false);
    if (engine::Node* i = FristOpenImage.Get()) i->SetActive(false);
  } else if (engine::Node* m = FristOpenMask.Get()) {
    m->SetActive(true);
  }
  GameTextChange::ShowKey(_leveName, "等级");
  GameTextChange::ShowKey(FreeSkinText, "免费皮肤");
  if (GameAudioPlayer* audio = GameAudioPlayer::Ins) audio->PlayMusic("GameMain");
  Wire(_setBtn, &GameMainUi::OnClickSetBtn);
  Wire(_mailBtn, &GameMainUi::OnClikMailBtn);
  Wire(_addStrengthBtn, &GameMainUi::OnClickAddStrengthBtn);
  Wire(_startBtn, &GameMainUi::OnClickStartBtn);
  Wire(_watchAdBtn, &GameMainUi::OnClickWatchBtn);
  Wire(_shareBtn, &GameMainUi::SocialShare);
  // The start button bobs.
  if (UiButton* start = _startBtn.Get()) {
    engine::Node* n = start->GetNode();
    const float y = n->GetTransform().LocalPosition().y;
    // Moves from y to y + 20 in 5 s and back again, without end (-1 loops), until OnDestroy kills
    // it.
    _startTween = engine::Tweens::LocalMoveY(n, y + 20.0f, 5.0f)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Yoyo);
  }
  // SetSecond computes _totalSecond, so it has to run before the copy into _time.
  SetSecond();
  _time = _totalSecond;
  ShowExp();
  WindowParts::SetText(_nameText, GameLocalSave::GetString(GameLocalSave::Key::RoleName, ""));
  Wire(FreeSkinBt, &GameMainUi::OpPopWindos);
  RegisterMsg(MSG::OnUpdateExp, &GameMainUi::OnUpdateExp);
  RegisterMsg(MSG::OnOpenGameUiMun, &GameMainUi::OnOpenGameUiMun);
  // Strength, coins and gems share one handler because SetCoinAndGem rewrites all three texts.
  RegisterMsg(MSG::OnUpdateStrength, &GameMainUi::OnUpdateGem);
  RegisterMsg(MSG::OnUpdateCoin, &GameMainUi::OnUpdateGem);
  RegisterMsg(MSG::OnUpdateGem, &GameMainUi::OnUpdateGem);
  // Must be registered before the tutorial branch below, which closes this menu by sending this
  // very message.
  RegisterMsg(MSG::OnCloseMainUi, &GameMainUi::OnCloseMainUi);
  // The player's runner idling on the menu stage (the runner layer's call; without it the stage keeps the
  // look it woke with).
  const auto& showStage = GameHooks::Ins().ShowStage;
  if (engine::Node* stage = GetScene().FindPath("MainShow/RoleShow"); stage && showStage) showStage(*stage);
  // A brand-new player goes straight into the tutorial; this menu closes.
  if (GameLocalSave::GetNewRoleFinish() == -1) {
    // Written before the loading screen opens, so the tutorial is recorded as handled even if that
    // screen fails to load.
    GameLocalSave::SetNewRoleFinish();
    GameModel::Ins().LevelCurrent = 0;
    // The callback's owner is a constant at file scope, not this menu, because the menu closes
    // while the loading screen is still at work.
    if (auto* loading = Utils::LoadView<LoadingWindow>("Prefab/Ui/LoadingWindow", Root()))
      loading->SetCall(CallBack(&kBeginGameOwner, 0, &GameMainUi::BeginGame), false, false);
    else
      engine::Log::Error("GameMainUi: the loading screen has no LoadingWindow; the tutorial cannot start");
    ExecuteMsg(MSG::OnCloseMainUi);
    return;  // the menu is closing: no tab bar, no foster unlock
  }
  // The tab bar, from the first level start on.
  if (mine.fristOpen != 0) {
    // UiMenu stays empty until a level has been started from the map, so each later use has to
    // check it.
    UiMenu = Utils::LoadView<GameUiMenu>(GameUiMenu::Path, Root());
    GameUiMenu* menu = UiMenu.Get();
    if (!menu) {
      engine::Log::Error("GameMainUi: \"{}\" has no GameUiMenu", GameUiMenu::Path);
    } else if (menu->GetNode()->Parent() == SameParent()) {
      // A window opened over this menu before its first frame (ToGameLock's level map) stays on top.
      menu->GetNode()->SetSiblingIndex(GetNode()->SiblingIndex() + 1);
    }
  }
  // The foster tab: locked look below level 3, the unlock until the first (free) upgrade.
  if (mine.CurrentLv < FosterLevel) {
    if (GameUiMenu* menu = UiMenu.Get()) {
      const engine::Color grey{103.0f / 255.0f, 103.0f / 255.0f, 103.0f / 255.0f, 1.0f};
      // Both images of the tab are tinted. A missing one is logged and the other is still handled.
      for (const char* path : {"manager/4/Close/Image", "manager/4/Background"}) {
        engine::Node* n = menu->GetNode()->Find(path);
        if (auto* image = n ? n->GetComponent<engine::Image>() : nullptr)
          image->color = grey;
        else
          engine::Log::Error("GameMainUi: the tab bar has no image \"{}\"", path);
      }
    }
  } else if (mine.fristFost == 0) {
    // Runs as a sequence because the tab bar loaded above needs frames to start before its tab can
    // be switched.
    StartSequence(OpenFoster(true));
  }
  Wire(_sevenDayBtn, &GameMainUi::OnClickSevenDay);
}

void GameMainUi::Update() {
  // A saved date more than two intervals old leaves the countdown negative: the first tick catches up.
  if (_time >= 0.0f) _time -= engine::Time::DeltaTime();
  // Restarts the wait at a full interval and lets TryAddHp work out what is due. With an interval
  // of 60 s the check comes about once a minute, whatever the frame rate.
  if (_time < 0.0f) {
    _time = static_cast<float>(GameMineModel::Ins().StrengthRecoverInterval);
    GameMineModel::Ins().TryAddHp();
  }
}

void GameMainUi::OnDestroy() {
  ViewBase::OnDestroy();
  // The endless bob would otherwise go on moving a button that is being destroyed.
  _startTween.Kill();
  ExecuteMsg(MSG::OnCloseMenu);
}

// Works out the time to the next strength check from the saved recovery time. With no saved time a
// full interval remains, and a saved time later than now counts as 0 s elapsed.
void GameMainUi::SetSecond() {
  const float interval = static_cast<float>(GameMineModel::Ins().StrengthRecoverInterval);
  const std::optional<engine::DateTime> saved =
      GameLocalSave::GetTime(GameLocalSave::Key::StrengthRecoverTime);
  if (!saved) {
    _totalSecond = interval;
    return;
  }
  const int64_t ms = std::max<int64_t>(0, GameClock::NowMillis() - saved->unixMillis);
  _totalSecond = interval - static_cast<float>(ms) / 1000.0f;
  // Adds one interval only. With 60 s, a date 90 s old gives -30, then 30 s left; one 130 s old
  // gives -70, then -10, which Update treats as due at once.
  if (_totalSecond < 0.0f) _totalSecond += interval;
}

void GameMainUi::SetCoinAndGem() {
  const GameMineModel& mine = GameMineModel::Ins();
  WindowParts::SetText(_coinText, std::to_string(mine.Coin));
  WindowParts::SetText(_gemText, std::to_string(mine.Gem));
  WindowParts::SetText(_strengthText, std::to_string(mine.Strength) + "/" + std::to_string(mine.StrengthMax));
}

void GameMainUi::ShowExp() {
  const GameMineModel& mine = GameMineModel::Ins();
  // 30 of 120 experience fills a quarter of the bar. A level that needs 0 shows an empty bar
  // instead of dividing by zero.
  if (engine::Image* bar = _expImg.Get())
    bar->SetFillAmount(mine.LevelNeedExp > 0
                           ? static_cast<float>(mine.CurrentExp) / static_cast<float>(mine.LevelNeedExp)
                           : 0.0f);
  WindowParts::SetText(_totalexp, std::to_string(mine.LevelNeedExp));
  WindowParts::SetText(_currentexp, std::to_string(mine.CurrentExp));
  WindowParts::SetText(_levelText, std::to_string(mine.CurrentLv));
}

void GameMainUi::OnUpdateExp(const MsgArgs&) {
  ShowExp();
}
void GameMainUi::OnUpdateGem(const MsgArgs&) {
  SetCoinAndGem();
}

// Brings back the tab bar that OpenFoster(true) hid.
void GameMainUi::OnOpenGameUiMun(const MsgArgs&) {
  if (GameUiMenu* menu = UiMenu.Get()) menu->GetNode()->SetActive(true);
}

void GameMainUi::OnCloseMainUi(const MsgArgs&) {
  // The message can arrive again before the node is gone; only the first one closes the view.
  if (_closing) return;
  _closing = true;
  CloseView();
}

// Called by the loading screen, possibly after this menu is gone, so it uses no member and takes
// the root from GameModel rather than from Root().
void GameMainUi::BeginGame(const MsgArgs&) {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  if (root)
    Utils::InstantiateObj("Prefab/Ui/GameWindowUi", root);
  else
    engine::Log::Error("GameMainUi: no UI root for the round HUD");
  // Sent after the HUD has been created, so the HUD already exists when the map starts to load.
  MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap, {MsgValue(1)});
}

// Opens the foster window through its tab, or directly when there is no tab bar. With force it is
// the unlock: a tip comes first and the bar is hidden afterwards. Without force, as from
// ToForster, the tab is only switched.
engine::Sequence GameMainUi::OpenFoster(bool force) {
  if (force) {
    if (CommonTipWindow* tip = CommonWindows::LoadCommonTip(Root()))
      tip->OpenWindow(L("培养功能") + L("已解锁"), 0.5f);
  }
  co_await engine::WaitFrames(1);
  // The tab handler is wired in the tab bar's first frame, which may come a frame after this menu's.
  co_await engine::WaitUntil([this] { return !UiMenu || UiMenu->IsStarted(); });
  // Fetched after the waits, since the bar may have been destroyed meanwhile; the wait above also
  // ends in that case.
  GameUiMenu* menu = UiMenu.Get();
  if (!menu || !menu->toggle4) {
    // No tab bar (the player has not started a level from the map yet): the foster window opens by itself.
    ComingSoon::Open("Prefab/Ui/FosterWindow", Root());
    co_return;
  }
  // Switching the toggle runs the tab's own handler, which opens the window, so the bar's
  // selection and the open window agree.
  menu->toggle4->SetIsOn(true);
  // The bar comes back when the first upgrade is made ("OnOpenGameUiMun"); hiding it while no foster
  // window opened would leave the player without tabs.
  if (force && menu->OpenedWindow()) menu->GetNode()->SetActive(false);
}

void GameMainUi::ToForster() {
  StartSequence(OpenFoster(false));
}

void GameMainUi::ToGameLock(int level) {
  // No map opens for the foster level; its unlock runs through OpenFoster.
  if (level == FosterLevel) return;
  if (auto* map = Utils::LoadView<GameMapUi>("Prefab/Ui/GameMapUi", SameParent()))
    map->ForceLock(level);
  else
    engine::Log::Error("GameMainUi: the level map has no GameMapUi; level {} leads nowhere", level);
}

// Changes no player level: it counts one more watched video and saves the total at once.
// PopWindowItem divides this same count by a stage's NeedCount. The message sent here is not the
// one those rows listen for, so it does not redraw them by itself.
void GameMainUi::uplevel() {
  GameMineModel& mine = GameMineModel::Ins();
  ++mine.GameAdWatchCount;
  GameLocalSave::SetInt(GameLocalSave::Key::GameWatchAdCount, mine.GameAdWatchCount);
  ExecuteMsg(MSG::OnPopUpdateIcon);
}

void GameMainUi::OnClickStartBtn() {
  // Opened beside the menu under the same parent, and without going through the ComingSoon table.
  Utils::InstantiateObj("Prefab/Ui/GameMapUi", SameParent());
}
void GameMainUi::OnClickSetBtn() {
  Utils::InstantiateObj("Prefab/Ui/SetUi", SameParent());
}
void GameMainUi::OnClikMailBtn() {
  CommonWindows::ShowTip(Root(), "敬请期待");
}
void GameMainUi::OnClickAddStrengthBtn() {
  // Going through ComingSoon means that listing this path in its table turns the button into a tip
  // with no change here. The same holds for the handlers below that use it.
  ComingSoon::Open("Prefab/Ui/StrengthWindow", Root());
}
void GameMainUi::OnClickWatchBtn() {
  ComingSoon::Open("Prefab/Ui/AddCoinWindow", SameParent());
}
void GameMainUi::OpPopWindos() {
  ComingSoon::Open("Prefab/Ui/PopWindos", SameParent());
}
void GameMainUi::OnClickSevenDay() {
  ComingSoon::Open("Prefab/Ui/GameSevenDayWindow", Root());
}
void GameMainUi::OnClickUpBtn() {
  ComingSoon::Open("Prefab/Ui/FosterWindow", Root());
}
void GameMainUi::OnClickSkinBtn() {
  ComingSoon::Open("Prefab/Ui/SkinWindow", Root());
}
void GameMainUi::OnClickStoreBtn() {
  ComingSoon::Open("Prefab/Ui/StoreWindow", Root());
}
void GameMainUi::OnClickFriendBtn() {
  ComingSoon::Open("Prefab/Ui/FirendWindow", Root());
}

void GameMainUi::SocialShare() {
  // The share result may come back after the UI root is gone, so the callback keeps a handle and
  // drops the tip if it no longer resolves. It does not capture the menu, which may close first.
  const engine::Handle<engine::Node> tipParent = Root();
  ShareManager::Share(GameMineModel::Ins().IPhonePlatform, [tipParent](const std::string& key) {
    if (engine::Node* parent = tipParent.Get()) CommonWindows::ShowTip(parent, key);
  });
}
