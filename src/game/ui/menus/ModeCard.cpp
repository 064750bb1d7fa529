/*
 * Turns a tap on a card into a running round. Awake takes the round id from the node name and
 * finds the popup; a tap fills that popup and points its buttons at this card. The start button
 * checks strength and may pass through a try-out offer, the practice button skips both, and the
 * two paths meet in StartRound. From there the loading screen gets a callback that does not depend
 * on the card, because the card closes straight away.
 */
#include "game/ui/menus/ModeCard.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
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
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/ComingSoon.h"
#include "game/ui/menus/GameMapItem.h"
#include "game/ui/menus/GameMapUi.h"

namespace {

// Identifies the round start handed to the loading screen (a free callback: the card is gone by then).
const int kBeginGameKey = 0;

std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

// Save keys are the prefix with the round id appended, so round 1001 reads prefix + "1001".
int Saved(std::string_view prefix, int level, int fallback) {
  return GameLocalSave::GetGameLevel(std::string(prefix) + std::to_string(level), fallback);
}

// Uses singletons only, so it can run after the card is destroyed. The HUD is created first and is
// already in place when OnLoadNewMap goes out.
void OpenRound() {
  Utils::InstantiateObj("Prefab/Ui/GameWindowUi", GameModel::Ins().UiRoot.Get());
  MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap, {2});
}

}  // namespace

// Difficulty 0 is simple, 1 normal and anything else hard. The spaces are part of the event name:
// "Ghost" + " Hard " + "T" gives "Ghost Hard T".
const char* ModeCard::AnalyticsWord(int level) {
  const int d = LevelRules::Difficulty(level);
  return d == 0 ? " Simple " : (d == 1 ? " Normal " : " Hard ");
}

std::string ModeCard::PopupTitle() const {
  return L(TitleKey()) + " (" + L(_difficultyStr) + ")";
}

engine::Node* ModeCard::UiRootOr() const {
  return GameMapUi::TipParent(_popup.mask ? _popup.mask->Parent() : nullptr);
}

void ModeCard::Awake() {
  engine::Node* self = GetNode();
  const std::string& name = self->Name();
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), _current);
  // The whole name must be a number that fits an int: "1001" passes, while an empty name or
  // "1001a", where parsing stops before the end, throws.
  if (name.empty() || error != std::errc() || end != name.data() + name.size())
    throw std::runtime_error(self->Path() + ": a mode card's node must be named by its round's id, not \"" +
                             name + "\"");
  _btn1 = self->GetComponent<UiButton>();
  if (!_btn1) throw std::runtime_error(self->Path() + ": a mode card needs a UiButton on its own node");
  _popup = LevelPopupParts::Find(*self, "mode card");
  _difficultyStr = LevelRules::DifficultyKey(_current);
  if (engine::Node* t = self->Find("Text") ? self->Find("Text") : self->Find("tag/Text"))
    if (auto* text = t->GetComponent<engine::Text>()) {
      _text = text;
      text->SetText(L(_difficultyStr));
    }
}

void ModeCard::Start() {
  WireButtons();
}

void ModeCard::WireButtons() {
  // Start calls this, and a subclass may call it earlier from Awake; the flag keeps a second call
  // from binding the same tap twice.
  if (_wired) return;
  _wired = true;
  // The listeners hold a handle instead of `this`, so a tap that comes after the card is destroyed
  // finds null and does nothing.
  const engine::Handle<ModeCard> self(this);
  _btn1->onClick.AddListener([self] {
    if (ModeCard* card = self.Get()) card->OnClickBtn();
  });
  // The cover over a locked card sits beside it: "<id>BT".
  if (engine::Node* holder = GetNode()->Parent())
    if (engine::Node* practice = holder->Find(std::to_string(_current) + "BT/practice"))
      if (auto* b = practice->GetComponent<UiButton>())
        b->onClick.AddListener([self] {
          if (ModeCard* card = self.Get()) card->OnClickPractice();
        });
}

void ModeCard::OnDestroy() {
  ViewBase::OnDestroy();
  if (engine::Node* content = _popup.content.Get()) engine::Tweens::Kill(content);
}

void ModeCard::OnClickBtn() {
  BeforePopup();
  FillPopup(true);
}

void ModeCard::OnClickPractice() {
  BeforePopup();
  FillPopup(false);
}

void ModeCard::FillPopup(bool startable) {
  if (!_popup.Open()) return;
  WindowParts::SetText(_popup.level, PopupTitle());
  WindowParts::SetText(_popup.strength, startable ? std::to_string(GameMapItem::StartCost) : "0");

  const engine::Handle<ModeCard> self(this);
  UiButton* start = _popup.startBtn.Get();
  // The popup is shared between cards. Without clearing, a card opened earlier would still be
  // bound and would start its own round on the same tap.
  start->onClick.RemoveAllListeners();
  start->GetNode()->SetActive(startable);
  start->onClick.AddListener([self] {
    if (ModeCard* card = self.Get()) card->OnClickStart();
  });
  UiButton* practice = _popup.practiceBtn.Get();
  practice->onClick.RemoveAllListeners();
  practice->GetNode()->SetActive(true);
  practice->onClick.AddListener([self] {
    if (ModeCard* card = self.Get()) card->OnClickPracticeStart();
  });

  // The fallback for stars is -1, not 0 as for placing and time, so ShowStars can tell a round
  // with no stored stars from one stored with 0.
  _popup.ShowStars(Saved(GameLocalSave::Key::GameLevelStar, _current, -1), LevelRules::IsBig(_current));
  WindowParts::SetText(_popup.num,
                       GameMapItem::PlacingText(Saved(GameLocalSave::Key::GameLevelWinNum, _current, 0)));
  WindowParts::SetText(_popup.time,
                       GameMapItem::FormatTime(Saved(GameLocalSave::Key::GameLevelWinTime, _current, 0)));
}

void ModeCard::OnClickStart() {
  GameMineModel& mine = GameMineModel::Ins();
  // Runs before the check below, so any strength it adds already counts. A strength of 9 is
  // refused and 10 goes on; a refusal leaves GameModel untouched.
  mine.TryAddHp();
  engine::Node* uiRoot = UiRootOr();
  if (mine.Strength <= 9) {
    ComingSoon::Open("Prefab/Ui/StrengthWindow", uiRoot);
    CommonWindows::ShowTip(uiRoot, GameMapItem::NoStrengthKey);
    return;
  }
  GameModel& model = GameModel::Ins();
  model.LevelCurrent = _current;
  // Each start path sets this flag itself, so the value left by an earlier round cannot carry
  // over.
  model.PracticeRound = false;
  // Built before the round starts, because ReadyGame ends by closing the card; the code after it
  // needs just this local string.
  const std::string event = std::string(AnalyticsPrefix()) + AnalyticsWord(_current);
  // A try-out offer, when one is chosen, runs ReadyGame itself once the player goes on.
  if (!TryUseOffer::OfferBeforeRound(model.UiRoot.Get(), CallBack(this, &ModeCard::ReadyGame))) ReadyGame({});
  SdkSendManager::SendEvent(event + "T");
  // The "T" event goes out at each start that gets this far, the "P" event once per save, since
  // its key is stored on first use.
  if (!GameLocalSave::HasMsgKey(event + "P")) {
    GameLocalSave::SetMsgKey(event + "P");
    SdkSendManager::SendEvent(event + "P");
  }
}

void ModeCard::OnClickPracticeStart() {
  GameModel& model = GameModel::Ins();
  model.LevelCurrent = _current;
  model.PracticeRound = true;
  StartRound(true);
}

void ModeCard::ReadyGame(const MsgArgs&) {
  StartRound(false);
}

void ModeCard::StartRound(bool practice) {
  GameModel::Ins().SetAiCountAndRandom();
  // Strength is spent here and not at the tap, so while a try-out offer is still open nothing has
  // been paid.
  if (!practice) GameMineModel::Ins().UseHp();
  engine::Node* uiRoot = UiRootOr();
  if (LoadingWindow* loading = Utils::LoadView<LoadingWindow>("Prefab/Ui/LoadingWindow", uiRoot)) {
    loading->HideNum();
    loading->SetCall(CallBack(&kBeginGameKey, 0, [](const MsgArgs&) { OpenRound(); }), false, true);
  } else {
    engine::Log::Warn("ModeCard: no loading screen; round {} starts at once", _current);
    OpenRound();
  }
  ExecuteMsg(MSG::OnCloseMainUi);
  ExecuteMsg(MSG::OnCloseMapUi);
  BeforeClose();
  // Closing comes last, as the messages and BeforeClose above still work through the card.
  CloseView();
}

void ModeCard::BeginGame(const MsgArgs&) {
  OpenRound();
}
