/*
 * Shows a finished round as a win or fail form and leads on to the next level, a replay or the
 * main menu. Awake finds the nodes and hides both forms; SetWin or SetFail then fills one, and
 * Start reads which is active to decide on the upgrade box. SetWin pays the first reward at once
 * and puts the second into a shared Claim, which outlives the window so that a late video still
 * pays. Next and again check strength first, may pass through a try-out offer, and spend the
 * strength only when the round begins.
 */
#include "game/match/GameResultWindow.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"
#include "game/match/ResultText.h"
#include "game/match/TryUseOffer.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/services/SdkSendManager.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"

namespace {

std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

std::string Placing(int p) {
  // The pattern comes from the language table at run time, hence fmt::runtime; a translation has
  // to keep its {0}. A placing of 0 reads as unfinished.
  return p > 0 ? fmt::format(fmt::runtime(L("第{0}名")), p) : L("未完成");
}

// Sends `every` on each call and `once` only while its key is missing from the local save.
void SendOnce(const char* every, const char* once) {
  SdkSendManager::SendEvent(every);
  if (!GameLocalSave::HasMsgKey(once)) {
    GameLocalSave::SetMsgKey(once);
    SdkSendManager::SendEvent(once);
  }
}

engine::Node* Child(engine::Node* under, const char* path) {
  // A null parent is accepted, so lookups can be chained: one missing panel gives warnings for its
  // children instead of a crash.
  engine::Node* n = under ? under->Find(path) : nullptr;
  if (!n) engine::Log::Warn("GameResultWindow: no \"{}\" under {}", path, under ? under->Name() : "<none>");
  return n;
}

}  // namespace

GameResultWindow* GameResultWindow::Open(engine::Node* parent) {
  engine::Node* n = WindowOpener::TryOpen(Path, parent);
  // The hook sees the new node before the caller gets the window, so SetWin or SetFail has not
  // filled it yet.
  if (n && Opened) Opened(*n);
  return n ? n->GetComponent<GameResultWindow>() : nullptr;
}

float GameResultWindow::CoinFactor(int placing) {
  // For a reward of 100 coins, first place gets 100, second 80 and any other placing 50, an
  // unfinished 0 included.
  return placing == 1 ? 1.0f : (placing == 2 ? 0.8f : 0.5f);
}
float GameResultWindow::ExpFactor(int placing) {
  return placing == 1 ? 1.0f : 0.67f;
}

void GameResultWindow::Awake() {
  engine::Node* self = GetNode();
  _win = Child(self, "back/win");
  _fail = Child(self, "back/fail");
  _foset = Child(self, "back/fail/Foset");
  _goon = Child(self, "back/fail/Foset/Mask/Mask2/Goon");
  _rankPanel = Child(_win.Get(), "0");
  _resultPanel = Child(_win.Get(), "1");
  engine::Node* content = Child(_rankPanel.Get(), "left/rank/Scroll View/Viewport/Content");
  // Rows are named "0" to RankRows - 1, so row "0" shows place 1. A missing row leaves an empty
  // handle that FillRanking skips.
  for (int i = 0; i < RankRows; ++i)
    _rows[static_cast<size_t>(i)] = Child(content, std::to_string(i).c_str());
  if (_win) _win->SetActive(false);
  if (_fail) _fail->SetActive(false);
  if (_foset) _foset->SetActive(false);
  // Fixed captions.
  ResultText::Localise(_resultPanel.Get(), "left/line/tip1/Text", "本局用时");
  ResultText::Localise(_resultPanel.Get(), "left/line/tip2/Text", "最佳用时");
  ResultText::Localise(_resultPanel.Get(), "right/line/next/Text", "下一关");
  ResultText::Localise(_resultPanel.Get(), "right/line/again/Text", "再来一次");
  ResultText::Localise(_resultPanel.Get(), "left/backBtn/Text", "主菜单");
  ResultText::Localise(_rankPanel.Get(), "TitleBar/Text", "排名");
  // This title and the fail title below are defaults that practice rounds replace, so they have to
  // be set before SetWin or SetFail runs.
  ResultText::Localise(_resultPanel.Get(), "TitleBar/Text", "比赛结果");
  ResultText::Localise(_fail.Get(), "left/TitleBar/Text", "挑战失败");
  ResultText::Localise(_fail.Get(), "left/line/tip2/Text", "最佳用时");
  ResultText::Localise(_fail.Get(), "left/backBtn/Text", "主菜单");
  ResultText::Localise(_fail.Get(), "right/line/again/Text", "再来一次");
  ResultText::Localise(_foset.Get(), "Mask/Mask2/tip", "升级属性,跑得更快!");
  ResultText::Localise(_foset.Get(), "Mask/Mask2/Goon/Text", "去升级");
  ResultText::Localise(_foset.Get(), "Mask/Mask2/no/Text", "不了");
}

// Connects a click handler given as a member pointer. If the node or its UiButton is missing, the
// handler is left out and the rest of the window works on.
void GameResultWindow::Button(engine::Node* under, const char* path, void (GameResultWindow::*click)()) {
  engine::Node* n = Child(under, path);
  if (auto* b = n ? n->GetComponent<UiButton>() : nullptr)
    b->onClick.AddListener([this, click] { (this->*click)(); });
}

void GameResultWindow::Start() {
  const GameModel& model = GameModel::Ins();
  // Needs the fail form to be showing already, so SetFail must come before Start. With fristFost
  // set, a loss at level 3 shows the upgrade box and one at level 2 does not.
  if (_foset)
    _foset->SetActive(_fail && _fail->ActiveSelf() && model.LevelCurrent > 2 &&
                      GameMineModel::Ins().fristFost != 0);
  Button(_resultPanel.Get(), "right/line/next", &GameResultWindow::OnClickNext);
  Button(_resultPanel.Get(), "right/line/again", &GameResultWindow::OnClickAgain);
  Button(_resultPanel.Get(), "left/backBtn", &GameResultWindow::OnClickBack);
  Button(_fail.Get(), "right/line/again", &GameResultWindow::OnClickAgain);
  Button(_fail.Get(), "left/backBtn", &GameResultWindow::OnClickBack);
  if (engine::Node* goon = _goon.Get())
    if (auto* b = goon->GetComponent<UiButton>())
      b->onClick.AddListener([this] {
        // The upgrade screen is reached through a fresh main menu, which opens the foster tab itself.
        if (const auto& open = GameHooks::Ins().OpenFoster)
          open(GetNode()->Parent());
        else
          engine::Log::Error(
              "GameResultWindow: the main menu did not open (no menus installed to upgrade in)");
        // Closes whether or not the hook was installed; the parent was handed over before, while
        // this node was still in use.
        CloseView();
      });
  if (engine::Node* no = Child(_foset.Get(), "Mask/Mask2/no"))
    if (auto* b = no->GetComponent<UiButton>())
      b->onClick.AddListener([this] {
        // Hides only the upgrade box; the fail form beneath it stays open.
        if (_foset) _foset->SetActive(false);
      });
  ExecuteMsg(MSG::OnClearMap);
  RegisterMsg(MSG::OnGameLockOpen, &GameResultWindow::OnLockOpen);
}

void GameResultWindow::OnDestroy() {
  // Sent on every destruction, also after a fail or a window that was not filled, so receivers
  // must accept it without an earlier OnShowWinRoles.
  ExecuteMsg(MSG::OnCloseWinRoles);
  // The bobbing set up in SetFail loops without end and has to be stopped before its node goes
  // away.
  _goonTween.Kill();
  ViewBase::OnDestroy();
}

void GameResultWindow::OnLockOpen(const MsgArgs&) {
  CloseView();
}

void GameResultWindow::ShowLevel(engine::Node* under, const char* path) {
  const int level = GameModel::Ins().LevelCurrent;
  std::string text;
  // Special modes show their name, because their level ids mean nothing to a player; other levels
  // show their number through a translated pattern.
  switch (LevelRules::KindOf(level)) {
    case LevelKind::Memory:
      text = L("记忆挑战");
      break;
    case LevelKind::Hive:
      text = L("蜂巢坠落");
      break;
    case LevelKind::Ghost:
      text = L("幽灵追击");
      break;
    default:
      text = fmt::format(fmt::runtime(L("第{0}关")), level);
      break;
  }
  ResultText::Set(under, path, text);
}

void GameResultWindow::ShowStars(engine::Node* line, int star) const {
  const bool big = LevelRules::IsBig(GameModel::Ins().LevelCurrent);
  engine::Node* normal = Child(line, "starN");
  engine::Node* large = Child(line, "starS");
  // Only one of the two star rows is visible, the large one on big levels. With star = 2, slots 1
  // and 2 get their gold star and slot 3 keeps the grey socket; 0 clears all three.
  if (normal) normal->SetActive(!big);
  if (large) large->SetActive(big);
  engine::Node* shown = big ? large : normal;
  // Each star slot holds a grey socket and the gold star ("on") over it.
  for (int k = 1; k <= 3 && shown; ++k)
    if (engine::Node* slot = shown->Find(std::to_string(k)))
      if (engine::Node* on = slot->Find("on")) on->SetActive(k <= star);
}

void GameResultWindow::ShowProfile(engine::Node* under, const char* barPath, const char* levelPath) const {
  const GameMineModel& mine = GameMineModel::Ins();
  if (engine::Node* bar = Child(under, barPath))
    if (auto* image = bar->GetComponent<engine::Image>())
      image->SetFillAmount(mine.LevelNeedExp > 0
                               ? static_cast<float>(mine.CurrentExp) / static_cast<float>(mine.LevelNeedExp)
                               : 0.0f);
  ResultText::Set(under, levelPath, fmt::format("Lv.{}", mine.CurrentLv));
}

// Changes the labels only; paying is left to SetWin and PayDouble, which call this with the
// amounts they have settled.
void GameResultWindow::ShowRewards(int coin, int gem, int exp) {
  ResultText::Set(_resultPanel.Get(), "right/line/0/coinVal", std::to_string(coin));
  ResultText::Set(_resultPanel.Get(), "right/line/1/gemVal", std::to_string(gem));
  ResultText::Set(_resultPanel.Get(), "right/line/2/expVal", std::to_string(exp));
}

// Writes the ranking rows around the player's placing `p` and time `t` in seconds. If `p` is 0 or
// greater than RankRows, no row is the player's and all of them get random names.
void GameResultWindow::FillRanking(int p, int64_t t) {
  const GameModel& model = GameModel::Ins();
  const bool special = LevelRules::IsSpecial(model.LevelCurrent);
  const std::string me = GameLocalSave::GetRegisterAndLogin(GameLocalSave::Key::RoleName);
  for (int i = 0; i < RankRows; ++i) {
    engine::Node* row = _rows[static_cast<size_t>(i)].Get();
    if (!row) continue;
    const int place = i + 1;
    std::string name;
    int64_t seconds = 0;
    engine::Color colour{0.24f, 0.21f, 0.38f, 1.0f};
    if (place == p) {
      name = me.empty() ? L("我") : me;
      seconds = t;
      colour = {0.90f, 0.16f, 0.16f, 1.0f};
    } else {
      name = GameLanguageModel::Ins().RandomName();
      if (special) {
        // In survival rounds a better place means a longer time: with p = 3 and t = 60, place 1
        // shows 66 s and place 5 shows 54 s.
        seconds = t + 3 * (p - place);
      } else {
        // The computer runners in arrival order fill the places around the player's own.
        const int arrival = (p > 0 && place > p) ? i - 1 : i;
        // The player is not in WinTimes, so places below the player's move up one entry: with p =
        // 3, place 2 reads entry 1 and place 4 reads entry 2. When no arrival is recorded, a time
        // is made up from the player's, 3 s per row: t = 60 gives place 4 a time of 69 s.
        if (arrival < static_cast<int>(model.WinTimes.size()))
          seconds =
              GameModel::WholeSeconds(model.EveryGameStartTime, model.WinTimes[static_cast<size_t>(arrival)]);
        else
          seconds = t + 3 * i;
      }
    }
    ResultText::Set(row, "name", name);
    ResultText::Set(row, "time", ResultText::Clock(seconds));
    if (engine::Node* n = row->Find("name"))
      if (auto* text = n->GetComponent<engine::Text>()) text->color = colour;
    // The first three places show a badge, later ones the plain number in "num/val".
    for (int badge = 1; badge <= 3; ++badge)
      if (engine::Node* b = row->Find("num/" + std::to_string(badge))) b->SetActive(badge == place);
    if (engine::Node* val = row->Find("num/val")) {
      val->SetActive(place > 3);
      ResultText::Set(row, "num/val", std::to_string(place));
    }
  }
}

void GameResultWindow::SetWin(int coin, int exp, int gem, int star) {
  (void)gem;  // the table's gem reward is not paid for a round; gems come with the doubled reward
  // Rewards are paid once per window. SetFail sets the flag too, so a win reported after a fail
  // pays nothing.
  if (_filled) {
    engine::Log::Warn("GameResultWindow: SetWin after the window was already filled; nothing paid");
    return;
  }
  _filled = true;
  GameModel& model = GameModel::Ins();
  GameMineModel& mine = GameMineModel::Ins();
  const int level = model.LevelCurrent;
  const int p = model.CurrentSelfWinNum;
  // Leaves before the chapter event and before any payment, but with _filled already set.
  if (model.PracticeRound) {
    SetPracticeWin(star);
    return;
  }

  // The first bound that holds the level wins: with the default bounds, level 7 sends
  // "Chapter1-07" and level 35 "Chapter2-35". Ids beyond LevelEnd4 get no chapter prefix.
  const char* chapter = level <= model.LevelEnd1   ? "1-"
                        : level <= model.LevelEnd2 ? "2-"
                        : level <= model.LevelEnd3 ? "3-"
                        : level <= model.LevelEnd4 ? "4-"
                                                   : "";
  SdkSendManager::SendEvent(fmt::format("Chapter{}{:02}", chapter, level));

  if (_win) _win->SetActive(true);
  if (_fail) _fail->SetActive(false);
  if (_rankPanel) _rankPanel->SetActive(true);
  if (_resultPanel) _resultPanel->SetActive(true);
  ResultText::Set(_rankPanel.Get(), "left/rank/num", Placing(p));

  // Rounded down: 33 coins at third place become 16.
  const int c = static_cast<int>(std::floor(static_cast<float>(coin) * CoinFactor(p)));
  const int64_t t = GameModel::WholeSeconds(model.EveryGameStartTime, model.CurrentSelfWinTime);
  FillRanking(p, t);

  engine::Node* panel = _resultPanel.Get();
  FillWinLine(panel, star, t, p);

  const int x = static_cast<int>(std::floor(static_cast<float>(exp) * ExpFactor(p)));
  ShowRewards(c, 0, x);
  _claim = std::make_shared<Claim>();
  // Remembers whether this payment raised the level; FollowOffer opens the level-up window only
  // once the advert offer is settled.
  _claim->up = mine.TryAddExp(x);
  mine.AddCoin(c);
  mine.AddGem(0);
  _coin = c;
  _exp = x;
  _claim->coin = c;
  // The second payment uses the unscaled experience but the scaled coins. With 50 experience at
  // second place, 33 are paid now and 50 more after the video, 83 in all.
  _claim->exp = exp;
  _claim->paidExp = x;
  _claim->gem = LevelRules::IsBig(level) ? 10 : 5;
  // Comes after TryAddExp so that the bar and level include what was just earned.
  ShowProfile(panel, "bottom3/exp/Image", "bottom3/level/val");

  // Needs the completed claim, because the offer shows its gem count and its callbacks take a copy
  // of the pointer.
  OpenDoubleOffer();
  ExecuteMsg(MSG::OnShowWinRoles);
  // Special modes have no following level, so only the replay is offered.
  if (LevelRules::IsSpecial(level)) {
    if (engine::Node* next = Child(panel, "right/line/next")) next->SetActive(false);
    if (engine::Node* again = Child(panel, "right/line/again")) again->SetActive(true);
  }
}

void GameResultWindow::FillWinLine(engine::Node* panel, int star, int64_t seconds, int placing) {
  const GameModel& model = GameModel::Ins();
  const int level = model.LevelCurrent;
  ShowLevel(panel, "left/line/level");
  if (engine::Node* line = Child(panel, "left/line")) ShowStars(line, star);
  ResultText::Set(panel, "left/line/tip1/time", ResultText::Clock(seconds));
  // Reads the saved best as it stands now, so a record from this round shows only if SaveGameLevel
  // ran before.
  ResultText::Set(panel, "left/line/tip2/maxTime",
                  ResultText::Clock(GameLocalSave::GetGameLevel(
                      std::string(GameLocalSave::Key::GameLevelWinTime) + std::to_string(level), 0)));
  // In a ghost chase the number shown is NowPeople, not the placing that was passed in.
  ResultText::Set(panel, "right/line/num",
                  LevelRules::KindOf(level) == LevelKind::Ghost
                      ? L("第" + std::to_string(model.NowPeople) + "名")
                      : Placing(placing));
}

// Fills the same panels as SetWin through FillRanking and FillWinLine, but creates no claim, so
// nothing can be paid later either.
void GameResultWindow::SetPracticeWin(int star) {
  // The win form without its business: no analytics, no pay, no doubled-reward offer; it says why.
  const GameModel& model = GameModel::Ins();
  const int p = model.CurrentSelfWinNum;
  if (_win) _win->SetActive(true);
  if (_fail) _fail->SetActive(false);
  if (_rankPanel) _rankPanel->SetActive(true);
  if (_resultPanel) _resultPanel->SetActive(true);
  ResultText::Set(_rankPanel.Get(), "left/rank/num", Placing(p));
  const int64_t t = GameModel::WholeSeconds(model.EveryGameStartTime, model.CurrentSelfWinTime);
  FillRanking(p, t);
  engine::Node* panel = _resultPanel.Get();
  FillWinLine(panel, star, t, p);
  // Overwrites the reward labels with zeros, so no amount from the template is left standing.
  ShowRewards(0, 0, 0);
  ShowProfile(panel, "bottom3/exp/Image", "bottom3/level/val");
  ResultText::Localise(panel, "TitleBar/Text", PracticeTitleKey);
  ShowPracticeNote();
  ExecuteMsg(MSG::OnShowWinRoles);
  if (engine::Node* next = Child(panel, "right/line/next")) next->SetActive(false);
  if (engine::Node* again = Child(panel, "right/line/again")) again->SetActive(true);
}

void GameResultWindow::ShowPracticeNote() {
  engine::Node* back = Child(GetNode(), "back");
  if (!back) return;
  // An existing note is reused, so repeated calls do not stack labels; its text is written again
  // below in either case.
  engine::Node* note = back->Find("practiceNote");
  if (!note) {
    note = back->CreateChild("practiceNote");
    note->SetLayer(GetNode()->Layer());
    auto* rect = note->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = engine::Vec2(0.5f, 0.0f);
    rect->sizeDelta = engine::Vec2(1400, 70);
    rect->SetAnchoredPosition(engine::Vec2(0, 60));
    auto* text = note->AddComponent<engine::Text>();
    text->fontSize = 40;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color(1.0f, 0.92f, 0.35f, 1.0f);
    // Keeps the label from catching taps meant for what lies under it.
    text->raycastTarget = false;
    auto* outline = note->AddComponent<engine::Outline>();
    outline->effectColor = engine::Color(0.12f, 0.16f, 0.33f, 0.85f);
  }
  if (auto* text = note->GetComponent<engine::Text>()) text->SetText(L(PracticeNoteKey));
}

void GameResultWindow::OpenDoubleOffer() {
  engine::Node* parent = GetNode()->Parent();
  CommonWindow* offer = CommonWindows::LoadCommonWindow(parent);
  if (!offer) {
    engine::Log::Warn("GameResultWindow: the advert offer did not open; no doubled reward this round");
    return;
  }
  // The callbacks hold their own reference to the claim and only a handle to the window, so
  // payment works after the window is destroyed.
  const std::shared_ptr<Claim> claim = _claim;
  const engine::Handle<GameResultWindow> self = this;
  engine::Handle<engine::Node> tipParent = parent;
  CallBack accept(this, 10, [claim, self, tipParent](const MsgArgs&) {
    // Once paid, accepting again does not start another video.
    if (claim->paid) return;
    // Paid even if this window has closed meanwhile: the player watched the video. Whether it was watched
    // or closed early, the level-up window follows the video.
    CommonWindows::ShowVideoOrTip(
        tipParent.Get(), CallBack(claim.get(), 11, [claim, self](const MsgArgs&) { PayDouble(claim, self); }),
        nullptr, CallBack(claim.get(), 13, [claim, self](const MsgArgs&) { FollowOffer(claim, self); }));
  });
  // Declining gives up the second payment only; a level gained from the first one is still
  // announced.
  CallBack decline(this, 12, [claim, self](const MsgArgs&) {
    SdkSendManager::SendEvent("No Thanks");
    FollowOffer(claim, self);
  });
  offer->OpenAdWindow(L("双倍金币"), L("不了谢谢"), 3.0f, std::to_string(claim->gem), std::move(accept),
                      std::move(decline));
}

void GameResultWindow::PayDouble(const std::shared_ptr<Claim>& claim,
                                 engine::Handle<GameResultWindow> window) {
  if (claim->paid) return;
  // Set before anything is added, so a repeated reward callback returns at the check above.
  claim->paid = true;
  SaveTransaction change;
  GameMineModel& mine = GameMineModel::Ins();
  // TryAddExp stands on the left because || would skip it if `up` were already true, and the
  // experience would be lost. A level gained by the first payment stays remembered.
  claim->up = mine.TryAddExp(claim->exp) || claim->up;
  mine.AddCoin(claim->coin);
  mine.AddGem(claim->gem);
  SendOnce("Double claim T", "Double claim P");
  // Used as the parent when the window has closed meanwhile; the amounts on the form are refreshed
  // only while it still exists.
  engine::Node* parent = GameModel::Ins().UiRoot.Get();
  if (GameResultWindow* w = window.Get()) {
    parent = w->GetNode()->Parent();
    // What was paid in all: twice the coins, the gems, and the scaled plus the unscaled experience.
    w->ShowRewards(2 * claim->coin, claim->gem, claim->paidExp + claim->exp);
    w->ShowProfile(w->_resultPanel.Get(), "bottom3/exp/Image", "bottom3/level/val");
  }
  // The notice lists this second payment alone: after 80 coins in SetWin it says x80, while the
  // form shows 160.
  if (parent)
    if (CommonWindow* notice = CommonWindows::LoadCommonWindow(parent))
      notice->OpenGetGemWindow("x" + std::to_string(claim->gem), "x" + std::to_string(claim->coin),
                               std::nullopt, std::nullopt);
  FollowOffer(claim, window);
}

void GameResultWindow::FollowOffer(const std::shared_ptr<Claim>& claim,
                                   engine::Handle<GameResultWindow> window) {
  // Can be reached twice for one video, from PayDouble and from the callback after the video, so
  // levelUpShown limits the window to one opening.
  if (!claim->up || claim->levelUpShown) return;
  claim->levelUpShown = true;
  GameResultWindow* w = window.Get();
  OpenLevelUp(w ? w->GetNode()->Parent() : GameModel::Ins().UiRoot.Get());
}

void GameResultWindow::OpenLevelUp(engine::Node* parent) {
  // The window shows the level left (CurrentLv - 1) and the one reached.
  if (const auto& open = GameHooks::Ins().OpenLevelUp)
    open(parent, GameMineModel::Ins().CurrentLv - 1);
  else
    engine::Log::Error("GameResultWindow: the level-up window did not open (no menus installed)");
}

void GameResultWindow::SetFail() {
  // Blocks a later SetWin from paying on this window.
  _filled = true;
  const GameModel& model = GameModel::Ins();
  if (model.PracticeRound) {
    ResultText::Localise(_fail.Get(), "left/TitleBar/Text", PracticeTitleKey);
    ShowPracticeNote();
  }
  if (_win) _win->SetActive(false);
  if (_fail) _fail->SetActive(true);
  engine::Node* left = Child(_fail.Get(), "left");
  engine::Node* right = Child(_fail.Get(), "right");
  ShowLevel(left, "line/level");
  if (engine::Node* line = Child(left, "line")) ShowStars(line, 0);
  // 999 stands for no saved best. It and 0 are shown as "--:--", while a stored 75 goes through
  // the clock format.
  const int best = GameLocalSave::GetGameLevel(
      std::string(GameLocalSave::Key::GameLevelWinTime) + std::to_string(model.LevelCurrent), 999);
  ResultText::Set(left, "line/tip2/maxTime", best >= 1 && best <= 998 ? ResultText::Clock(best) : "--:--");
  ShowProfile(right, "bottom/exp/Image", "bottom/level/val");
  if (engine::Node* goon = _goon.Get()) {
    const engine::Vec3 at = goon->GetTransform().LocalPosition();
    // Moves the button 40 units up and back, half a second each way, until OnDestroy kills the
    // tween.
    _goonTween = engine::Tweens::LocalMoveY(goon, at.y + 40.0f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  // The display stage with the player's look and its fail animation belongs to the menus' scene.
}

// Only checks that a round can be paid for; the strength is taken by UseHp in BeginNext or
// BeginReplay, so an abandoned offer costs nothing. On failure it opens the strength window with a
// tip and leaves this window open.
bool GameResultWindow::SpendForRound() {
  GameMineModel& mine = GameMineModel::Ins();
  mine.TryAddHp();
  // Matches the round price of 10: a strength of 9 is refused, 10 passes.
  if (mine.Strength > 9) return true;
  engine::Node* parent = GetNode()->Parent();
  WindowOpener::TryOpen("Prefab/Ui/StrengthWindow", parent);
  CommonWindows::ShowTip(parent, "体力不足");
  return false;
}

void GameResultWindow::OnClickNext() {
  GameModel& model = GameModel::Ins();
  const int n = model.LevelCurrent + 1;
  const auto& locks = GameMineModel::Ins().LevelLockConfigs;
  // Locks are keyed by the level number as text, and a level without an entry is open. Both lock
  // tests come before the strength check, so a locked level reports its own reason first.
  if (auto it = locks.find(std::to_string(n)); it != locks.end()) {
    const LevelLockConfig& lock = it->second;
    // With NeedStar at 40, a weighted sum of 39 over CalStart to CalEnd keeps the level closed and
    // 40 opens it.
    if (GameModel::WeightedStars(lock.CalStart, lock.CalEnd) < lock.NeedStar) {
      CommonWindows::ShowTip(GetNode()->Parent(),
                             L("收集到") + std::to_string(lock.NeedStar) + L("星星才可开启"), 0.5f);
      return;
    }
    if (GameMineModel::Ins().CurrentLv < lock.NeedLv) {
      CommonWindows::ShowTip(GetNode()->Parent(), L("等级到") + std::to_string(lock.NeedLv) + L("才可开启"),
                             0.5f);
      return;
    }
  }
  // After the last race level there is no next one: back to the menus without spending strength.
  if (model.IsRaceLevel(model.LevelCurrent) && n > model.LevelEnd4) {
    OnClickBack();
    return;
  }
  if (!SpendForRound()) return;
  const engine::Handle<GameResultWindow> self(this);
  const CallBack next(this, 1, [self, n](const MsgArgs&) {
    if (GameResultWindow* w = self.Get()) w->BeginNext(n);
  });
  // When the offer opens, its callback starts the round later; otherwise it starts here. Doing
  // both would spend strength twice.
  if (!TryUseOffer::OfferBeforeRound(model.UiRoot.Get(), next)) BeginNext(n);
}

void GameResultWindow::BeginNext(int n) {
  GameModel& model = GameModel::Ins();
  // Must precede the draw below, which takes the runner count from LevelCurrent: going from 9 to
  // 10 raises it from 12 to 18.
  model.LevelCurrent = n;
  // The new level may lie in another range of runner counts.
  model.SetAiCountAndRandom();
  GameMineModel::Ins().UseHp();
  // Fetched from the model because the new window must not depend on this one, which closes next.
  engine::Node* uiRoot = model.UiRoot.Get();
  CloseView();
  WindowOpener::TryOpen("Prefab/Ui/GameWindowUi", uiRoot);
  ExecuteMsg(MSG::OnBeginLevel);
}

void GameResultWindow::OnClickAgain() {
  if (GameModel::Ins().PracticeRound) {
    // Practice again: free, and still practice.
    engine::Node* uiRoot = GameModel::Ins().UiRoot.Get();
    // Skips SpendForRound, the try-out offer and UseHp, and leaves PracticeRound set for the next
    // round.
    CloseView();
    WindowOpener::TryOpen("Prefab/Ui/GameWindowUi", uiRoot);
    ExecuteMsg(MSG::OnGameReadyReplay, {MsgValue(1)});
    ExecuteMsg(MSG::OnBeginLevel);
    return;
  }
  if (!SpendForRound()) return;
  SendOnce("Again T", "Again P");
  const engine::Handle<GameResultWindow> self(this);
  const CallBack again(this, 2, [self](const MsgArgs&) {
    if (GameResultWindow* w = self.Get()) w->BeginReplay();
  });
  if (!TryUseOffer::OfferBeforeRound(GameModel::Ins().UiRoot.Get(), again)) BeginReplay();
}

void GameResultWindow::BeginReplay() {
  // A replay does not call SetAiCountAndRandom, so the runners keep their looks and the hook has
  // to be called here, before the round is set up.
  if (GameModel::RoundStarting) GameModel::RoundStarting("again");
  SaveTransaction spend;
  GameMineModel::Ins().UseHp();
  engine::Node* uiRoot = GameModel::Ins().UiRoot.Get();
  CloseView();
  WindowOpener::TryOpen("Prefab/Ui/GameWindowUi", uiRoot);
  // Sent before OnBeginLevel, and only by replays; BeginNext leaves it out.
  ExecuteMsg(MSG::OnGameReadyReplay, {MsgValue(1)});
  ExecuteMsg(MSG::OnBeginLevel);
}

bool GameResultWindow::OnBack() {
  // The back action does the same as the main menu button, so the player is not left without a
  // window.
  OnClickBack();
  return true;
}

void GameResultWindow::OnClickBack() {
  // Ends practice here, so that it does not carry over to a round started from the menu.
  GameModel::Ins().PracticeRound = false;
  WindowOpener::TryOpen("Prefab/Ui/GameMainUi", GetNode()->Parent());
  CloseView();
}
