/*
 * Runs one race level's card, from its first look on the map to the moment a round loads. Awake
 * reads the level id from the node name and binds the child nodes, then Start picks a look from
 * the saved progress and lets the level's unlock entry override it. A tap fills the level popup,
 * which the cards share, and points its start button at this card. The start checks the course and
 * the strength, may pass through a try-out offer, and ends in ReadyGame, which spends strength and
 * hands the round's opening to the loading screen before the card closes.
 */
#include "game/ui/menus/GameMapItem.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/UiButton.h"
#include "game/core/Utils.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/match/LoadingWindow.h"
#include "game/match/TryUseOffer.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/ComingSoon.h"
#include "game/ui/menus/GameMapUi.h"

namespace {

// Identifies the round start handed to the loading screen (a free callback: the card is gone by then).
const int kBeginGameKey = 0;

// Only the first "{0}" is replaced, and a text without one comes back unchanged. "第{0}关" with "12"
// gives "第12关".
std::string ReplaceZero(std::string text, const std::string& value) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// The save key is the prefix with the level number appended directly, so each level has its own
// record. The fallback stands for a level that was never saved, and callers pick it to suit: -1
// for stars, 0 for placing and time.
int Saved(std::string_view prefix, int level, int fallback) {
  return GameLocalSave::GetGameLevel(std::string(prefix) + std::to_string(level), fallback);
}

}  // namespace

// The upper limit keeps the minutes at two digits: 75 gives "01:15" and 998, the largest time
// shown, gives "16:38".
std::string GameMapItem::FormatTime(int seconds) {
  if (seconds <= 0 || seconds > 998) return "--:--";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

std::string GameMapItem::LevelTitle(int level) {
  return ReplaceZero(GameLanguageModel::Ins().GetRealLanguage("第{0}关"), std::to_string(level));
}

// A placing of 0 is the fallback for a level without a saved result, so it reads as not completed
// instead of as a rank.
std::string GameMapItem::PlacingText(int placing) {
  GameLanguageModel& lang = GameLanguageModel::Ins();
  if (placing == 0) return lang.GetRealLanguage("未完成");
  return ReplaceZero(lang.GetRealLanguage("第{0}名"), std::to_string(placing));
}

void GameMapItem::Awake() {
  engine::Node* self = GetNode();
  const std::string& name = self->Name();
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), _current);
  // The whole name has to be a number. "12a" parses as 12 but stops before the end, so it is
  // refused too. Going on with a wrong id would read and start another level.
  if (name.empty() || error != std::errc() || end != name.data() + name.size())
    throw std::runtime_error(self->Path() + ": a level card's node must be named by its level id, not \"" +
                             name + "\"");

  _normalObj = WindowParts::RequireNode(self, "normal");
  _lockObj = WindowParts::RequireNode(self, "lock");
  // The lock node gets its button here, so Start can attach the tip listener on every path,
  // whether or not the card ends up locked.
  _lockBtn = _lockObj->AddComponent<UiButton>();
  _nowObj = WindowParts::RequireNode(self, "now");
  _num1 = WindowParts::Require<engine::Text>(self, "normal/num");
  _num2 = WindowParts::Require<engine::Text>(self, "now/num");
  _start0 = WindowParts::RequireNode(self, "normal/start0");
  _start1 = WindowParts::RequireNode(self, "normal/start1");
  _start2 = WindowParts::RequireNode(self, "normal/start2");
  _start3 = WindowParts::RequireNode(self, "normal/start3");
  _nStart0 = WindowParts::RequireNode(self, "now/start0");
  _nStart1 = WindowParts::RequireNode(self, "now/start1");
  _nStart2 = WindowParts::RequireNode(self, "now/start2");
  _nStart3 = WindowParts::RequireNode(self, "now/start3");
  _btn1 = WindowParts::Require<UiButton>(self, "normal");
  _btn2 = WindowParts::Require<UiButton>(self, "now");

  _popup = LevelPopupParts::Find(*self, "level card");
}

// Sets all three nodes on every call, so a later call fully replaces an earlier look. Start relies
// on this when an unlock entry overrules the look it chose first.
void GameMapItem::ShowLook(bool now, bool normal, bool lock) {
  WindowParts::Show(_nowObj, now);
  WindowParts::Show(_normalObj, normal);
  WindowParts::Show(_lockObj, lock);
}

GameMapItem::Look GameMapItem::LookOf(int level, int reached, int stars) {
  // Without the exception a won level 65 would look unplayed forever. Elsewhere a reached card with stars
  // only comes from an edited or damaged save; it stays the level to play next.
  const bool lastWon = level == GameModel::Ins().LevelEnd4 && stars >= 1;
  // With 5 reached, card 5 is current whatever its stars, card 4 with 2 stars is finished and card
  // 6 with -1 is locked. A saved 0 still counts as finished, because only -1 means no record.
  if (level == reached && !lastWon) return Look::Current;
  return stars == -1 ? Look::Locked : Look::Finished;
}

// Works in two passes: the look from the player's progress, then the level's unlock entry, which
// can only lock the card further and never opens one. Each path through the second pass gives the
// lock button exactly one listener, so a tap shows a single tip.
void GameMapItem::Start() {
  const int reached = GameMapUi::ReachedLevel();
  const int stars = Saved(GameLocalSave::Key::GameLevelStar, _current, -1);
  const Look look = LookOf(_current, reached, stars);
  const bool current = look == Look::Current;
  bool playable = true;
  if (current) {
    ShowLook(true, false, false);
    // The next level to play breathes, so the eye finds it on a full page.
    if (engine::Node* glow = _nowObj->Find("glow"))
      engine::Tweens::Scale(glow, 1.12f, 0.8f).SetLoops(-1, engine::LoopType::Yoyo);
  } else if (look == Look::Locked) {
    ShowLook(false, false, true);
    playable = false;
  } else {
    ShowLook(false, true, false);
  }
  if (playable) {
    char num[16];
    std::snprintf(num, sizeof num, "%02d", _current);
    WindowParts::SetText(_num1, num);
    WindowParts::SetText(_num2, num);
    // The current card is drawn with the zero-star node even if the save holds stars for it; a
    // finished one shows its saved count.
    SetStar(current ? 0 : stars);
    _btn1->onClick.AddListener([this] { OnClickBtn(); });
    _btn2->onClick.AddListener([this] { OnClickBtn(); });
  }

  const auto& configs = GameMineModel::Ins().LevelLockConfigs;
  const auto it = configs.find(std::to_string(_current));
  // Without an unlock entry the look from the first pass stands, and a locked card asks for the
  // earlier levels to be cleared.
  if (it == configs.end()) {
    _lockBtn->onClick.AddListener([this] { OnClickNormalLock(); });
    return;
  }
  const auto& entry = it->second;
  GameLanguageModel& lang = GameLanguageModel::Ins();
  const int sum = GameModel::WeightedStars(entry.CalStart, entry.CalEnd);
  // Stars are tested before the player level, so a card that fails both asks for stars first. With
  // NeedStar 30, a sum of 28 locks the card and 30 passes. The start listeners added above stay
  // attached, but their nodes are hidden by the lock look.
  if (sum < entry.NeedStar) {
    ShowLook(false, false, true);
    const std::string text = lang.GetRealLanguage("收集到") + std::to_string(entry.NeedStar) +
                             lang.GetRealLanguage("星星才可开启");
    _lockBtn->onClick.AddListener([this, text] { LockTip(text); });
  } else if (GameMineModel::Ins().CurrentLv < entry.NeedLv) {
    ShowLook(false, false, true);
    const std::string text =
        lang.GetRealLanguage("等级到") + std::to_string(entry.NeedLv) + lang.GetRealLanguage("才可开启");
    _lockBtn->onClick.AddListener([this, text] { LockTip(text); });
  } else {
    _lockBtn->onClick.AddListener([this] { OnClickNormalLock(); });
  }
}

// The glow tween loops without end, so it has to be killed with the card. Both lookups are checked
// because only a current card needs the glow and the node may already be gone.
void GameMapItem::OnDestroy() {
  ViewBase::OnDestroy();
  if (engine::Node* now = _nowObj.Get())
    if (engine::Node* glow = now->Find("glow")) engine::Tweens::Kill(glow);
}

void GameMapItem::LockTip(const std::string& text) {
  if (CommonTipWindow* tip = CommonWindows::LoadCommonTip(GameMapUi::TipParent(_popup.mask->Parent())))
    tip->OpenWindow(text, 0.5f);
}

void GameMapItem::OnClickNormalLock() {
  CommonWindows::ShowTip(GameMapUi::TipParent(_popup.mask->Parent()), PreviousFirstKey, 0.5f);
}

// Exactly one of the four nodes is shown on each look. A value outside 0 to 3 matches none and
// hides them all.
void GameMapItem::SetStar(int star) {
  const engine::Handle<engine::Node>* normal[4] = {&_start0, &_start1, &_start2, &_start3};
  const engine::Handle<engine::Node>* now[4] = {&_nStart0, &_nStart1, &_nStart2, &_nStart3};
  for (int i = 0; i < 4; ++i) {
    WindowParts::Show(*normal[i], i == star);
    WindowParts::Show(*now[i], i == star);
  }
}

void GameMapItem::OnClickBtn() {
  if (!_popup.Open()) return;
  WindowParts::SetText(_popup.level, LevelTitle(_current));
  WindowParts::SetText(_popup.strength, std::to_string(StartCost));

  UiButton* start = _popup.startBtn.Get();
  // The popup is shared, so the previous card's listener must go first; otherwise one tap would
  // start that card's level as well.
  start->onClick.RemoveAllListeners();
  // A mode card may have left the popup in its practice form.
  start->GetNode()->SetActive(true);
  if (UiButton* practice = _popup.practiceBtn.Get()) practice->GetNode()->SetActive(false);
  // The popup's button can outlive this card. The listener therefore holds a handle and does
  // nothing once the card is gone, where a raw pointer would dangle.
  const engine::Handle<GameMapItem> self(this);
  start->onClick.AddListener([self] {
    if (GameMapItem* card = self.Get()) card->OnClickStart();
  });

  _popup.ShowStars(Saved(GameLocalSave::Key::GameLevelStar, _current, -1), LevelRules::IsBig(_current));
  WindowParts::SetText(_popup.num, PlacingText(Saved(GameLocalSave::Key::GameLevelWinNum, _current, 0)));
  WindowParts::SetText(_popup.time, FormatTime(Saved(GameLocalSave::Key::GameLevelWinTime, _current, 0)));
}

void GameMapItem::OnClickStart() {
  GameMineModel& mine = GameMineModel::Ins();
  // Runs before Strength is read below, so whatever it adds counts towards this start.
  mine.TryAddHp();
  // Set in memory and in the save together, and before the checks, so even a start refused for
  // lack of strength marks the first start as done.
  mine.fristOpen = 1;
  GameLocalSave::SetInt(GameLocalSave::Key::FristOpen, 1);

  engine::Node* uiRoot = GameMapUi::TipParent(_popup.mask->Parent());
  // Every card has its course; one missing is a broken install. Say which file, and spend nothing.
  const std::string course = "Maps/" + std::to_string(_current);
  if (!engine::ResourceStore::Instance().Exists(course)) {
    engine::Log::Error("level card {}: its course \"{}\" is missing from the assets", _current, course);
    return;
  }
  // This only compares; the spending happens in ReadyGame, so nothing is spent while an offer is
  // still open. Exactly 10 strength is enough.
  if (mine.Strength >= StartCost) {
    // Must be set before the offer or ReadyGame runs, since the round is prepared for the level
    // stored here.
    GameModel::Ins().LevelCurrent = _current;
    // A try-out offer, when one is chosen, runs ReadyGame itself once the player goes on.
    if (!TryUseOffer::OfferBeforeRound(GameModel::Ins().UiRoot.Get(),
                                       CallBack(this, &GameMapItem::ReadyGame)))
      ReadyGame({});
    return;
  }
  ComingSoon::Open("Prefab/Ui/StrengthWindow", uiRoot);
  CommonWindows::ShowTip(uiRoot, NoStrengthKey);
}

// Reached directly from the start button or as the offer's callback. The transaction lasts until
// the function returns, so the spending and everything after it fall inside the same one.
void GameMapItem::ReadyGame(const MsgArgs&) {
  SaveTransaction spend;
  GameModel::Ins().SetAiCountAndRandom();
  GameMineModel::Ins().UseHp();
  engine::Node* uiRoot = GameMapUi::TipParent(_popup.mask->Parent());
  if (LoadingWindow* loading = Utils::LoadView<LoadingWindow>("Prefab/Ui/LoadingWindow", uiRoot)) {
    loading->HideNum();
    const engine::Handle<engine::Node> root(uiRoot);
    // The callback is keyed to a file-level constant and captures only a handle to the UI root,
    // because the card closes below, before the loading screen runs it.
    loading->SetCall(CallBack(&kBeginGameKey, 0, [root](const MsgArgs&) { StartRound(root.Get()); }), false,
                     true);
  }
  ExecuteMsg(MSG::OnCloseMainUi);
  ExecuteMsg(MSG::OnCloseMapUi);
  CloseView();
}

void GameMapItem::BeginGame(const MsgArgs&) {
  StartRound(GameModel::Ins().UiRoot.Get());
}

// Static, so it needs no card. A null root, such as one destroyed during loading, falls back to
// the root held by GameModel. The HUD is created before the message goes out, so it already exists
// when the map load begins.
void GameMapItem::StartRound(engine::Node* uiRoot) {
  if (!uiRoot) uiRoot = GameModel::Ins().UiRoot.Get();
  Utils::InstantiateObj("Prefab/Ui/GameWindowUi", uiRoot);
  MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap, {2});
}
