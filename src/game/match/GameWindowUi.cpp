/*
 * Runs the in-round HUD: it looks up its labels and buttons by path once in Awake and from then on
 * reacts to bus messages. A round reaches it as OnRolePosReset, which sets the titles for the
 * level's kind, then OnBeginTimeCount, whose sequence shows 3, 2, 1, go and posts the messages
 * that release the runners. Later messages rewrite the counter from GameModel or put a timed
 * notice in the shared _timeCount label, which Update clears. A win, a loss or the return to the
 * menu closes the window.
 */
#include "game/match/GameWindowUi.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/GameHooks.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/GameRootTest.h"

#include <cmath>
#include "engine/core/Time.h"
#include "game/match/DynamicComponent.h"
#include "game/match/StaticLabels.h"
#include "game/match/WindowOpener.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameMineModel.h"

namespace {

std::string L(const std::string& key) {
  return GameLanguageModel::Ins().GetRealLanguage(key);
}

// Gives an empty handle when the path or the component is absent, so a template may lack parts;
// users of these handles test them before use.
template <class T>
engine::Handle<T> Part(engine::Node& window, std::string_view path) {
  engine::Node* n = window.Find(path);
  return n ? engine::Handle<T>(n->GetComponent<T>()) : engine::Handle<T>();
}

void SetActive(const engine::Handle<engine::Node>& n, bool on) {
  if (n) n->SetActive(on);
}

}  // namespace

// The player is not part of CurrentHaveRoleCount, hence the + 1: with 23 others left the text is
// "24/24". Ghost rounds show NowPeople of People, and the remaining levels show the places taken
// so far.
std::string GameWindowUi::CounterText() {
  const GameModel& m = GameModel::Ins();
  const int level = m.LevelCurrent;
  if (LevelRules::IsModeRound(level, LevelKind::Memory) || LevelRules::IsModeRound(level, LevelKind::Hive))
    return std::to_string(m.CurrentHaveRoleCount + 1) + "/24";
  if (LevelRules::IsModeRound(level, LevelKind::Ghost))
    return std::to_string(m.NowPeople) + "/" + std::to_string(m.People);
  return std::to_string(m.CurrentWinCount) + "/" + std::to_string(m.GameMaxWinCount);
}

std::string GameWindowUi::DifficultyWord(int level) {
  return L(LevelRules::DifficultyKey(level));
}

// Steps are stored as 3, 2, 1, go at indices 0 to 3, so 3 - i is the number on screen: index 1
// gives 2, and "go" gives 0. The result is -1 when no step is active.
int GameWindowUi::CountdownShown() const {
  for (int i = 0; i < 4; ++i)
    if (_steps[i] && _steps[i]->ActiveSelf()) return 3 - i;
  return -1;
}

void GameWindowUi::Awake() {
  engine::Node& w = *GetNode();
  _tip = Part<engine::Text>(w, "back/title1/Text");
  _level = Part<engine::Text>(w, "back/title1/level");
  _levelSpecial = Part<engine::Text>(w, "back/title1/levelSpecial");
  _countCaption = Part<engine::Text>(w, "back/titleCount/Text");
  _count = Part<engine::Text>(w, "back/titleCount/count");
  _jump = w.Find("back/jump");
  _setBtn = w.Find("back/setBtn");
  _timeCount = Part<engine::Text>(w, "back/timeCount");
  const char* steps[4] = {"back/3", "back/2", "back/1", "back/go"};
  for (int i = 0; i < 4; ++i) _steps[i] = w.Find(steps[i]);
  _mine = w.Find("back/tag/mine");
  for (int i = 0; i < 4; ++i) _hints[i] = w.Find("back/new" + std::to_string(i + 1));
  _interaction = w.Find("back/interaction/UP");
  if (_timeCount) _timeCount->SetText("");
  StaticLabels::Localize(
      w, {"back/title1/Text", "back/titleCount/Text", "back/jump/Text", "back/setBtn/Text",
          "back/tag/mine/Text", "back/new1/Text", "back/new2/Text", "back/new3/Text", "back/new4/Text"});
  AttachTouchControls(w);

  RegisterMsg(MSG::OnUpBomb, &GameWindowUi::OnUpBomb);
  RegisterMsg(MSG::OnDownBomb, &GameWindowUi::OnDownBomb);
  RegisterMsg(MSG::OnMainRoleFail, &GameWindowUi::OnMainRoleFail);
  RegisterMsg(MSG::OnBackToMainUi, &GameWindowUi::OnBackToMainUi);
  RegisterMsg(MSG::OnGameWin, &GameWindowUi::OnGameWin);
  RegisterMsg(MSG::OnBeginTimeCount, &GameWindowUi::OnBeginTimeCount);
  RegisterMsg(MSG::OnRolePosReset, &GameWindowUi::OnRolePosReset);
  RegisterMsg(MSG::OnSomeBodyWin, &GameWindowUi::OnSomeBodyWin);
  RegisterMsg(MSG::OnSpecialAiRoleFail, &GameWindowUi::OnSpecialAiRoleFail);
  RegisterMsg(MSG::OnAiRoleFail, &GameWindowUi::OnAiRoleFail);
  RegisterMsg(MSG::OnRestButton, &GameWindowUi::OnRestButton);
  RegisterMsg(MSG::OnPoepleRest, &GameWindowUi::OnPoepleRest);
  RegisterMsg(MSG::OnGameTimeOver, &GameWindowUi::OnGameTimeOver);
  RegisterMsg(MSG::OnSpecialLevelNewRound, &GameWindowUi::OnSpecialLevelNewRound);
  RegisterMsg(MSG::OnSpecialLevelShowResult, &GameWindowUi::OnSpecialLevelShowResult);
  RegisterMsg(MSG::OnBeeLevelStart, &GameWindowUi::OnBeeLevelStart);
}

// A new notice replaces the running one along with its remaining time; there is no queue. Update
// takes the text away once the seconds have passed.
void GameWindowUi::ShowNotice(const std::string& text, float seconds) {
  _notice = text;
  _noticeLeft = seconds;
  if (_timeCount) _timeCount->SetText(text);
}

void GameWindowUi::OnSpecialLevelNewRound(const MsgArgs&) {
  const GameModel& m = GameModel::Ins();
  _memoryChoosing = true;
  std::string round = L("第{0}轮");
  // The marker is three characters long, and the counter starts at 0, so the first sub-round reads
  // "1/10". A translation without the marker is shown as it is.
  if (const auto at = round.find("{0}"); at != std::string::npos)
    round.replace(at, 3, std::to_string(m.SpecialCurrentRound + 1) + "/10");
  // The notice lasts exactly as long as the choosing phase, which lets Update use _noticeLeft as
  // the countdown shown beside it.
  ShowNotice(round + "  " + L("记住地砖上的图案"), GameRootTest::ChoosingSeconds);
}

void GameWindowUi::OnSpecialLevelShowResult(const MsgArgs&) {
  _memoryChoosing = false;
  ShowNotice(L("快站到屏幕上的图案上!"), 3.0f);
}

void GameWindowUi::OnBeeLevelStart(const MsgArgs&) {
  const int level = GameModel::Ins().LevelCurrent;
  // The start message is also posted for ghost rounds, so the level kind has to be tested before
  // the warning about breaking tiles is shown.
  if (LevelRules::IsModeRound(level, LevelKind::Hive)) ShowNotice(L("踩过的地砖会碎裂,别掉下去!"), 3.0f);
}

// Pad input is polled before the early return, so it works without a notice on screen. While a
// memory choosing phase runs, the label is rewritten with the seconds rounded up: 14.2 left shows
// 15, and 0 is never shown because the notice is cleared at that point.
void GameWindowUi::Update() {
  PadSettings();
  if (_noticeLeft <= 0.0f) return;
  _noticeLeft -= engine::Time::DeltaTime();
  if (_noticeLeft <= 0.0f) {
    _noticeLeft = 0.0f;
    _memoryChoosing = false;
    if (_timeCount) _timeCount->SetText("");
    return;
  }
  // The choosing phase counts down beside the notice (the seconds the floor tiles still flash).
  if (_memoryChoosing && _timeCount)
    _timeCount->SetText(_notice + "  " + std::to_string(static_cast<int>(std::ceil(_noticeLeft))));
}

void GameWindowUi::AttachTouchControls(engine::Node& w) {
  // The stick and the view drag belong to the runner layer; the HUD only gives them their areas.
  if (engine::Node* area = w.Find("back/control"))
    if (engine::Component* stick = DynamicComponent::Add(*area, "GameControlUi")) {
      // The stick component is created by its type name, so its two references are set by field
      // name rather than through a typed pointer.
      DynamicComponent::SetRef(*stick, "Background", area->Find("ring"));
      DynamicComponent::SetRef(*stick, "Point", area->Find("ring/knob"));
    }
  if (engine::Node* area = w.Find("back/rotate")) DynamicComponent::Add(*area, "GameRotateCameraUi");
}

void GameWindowUi::Start() {
  ShowCounter();
  const int level = GameModel::Ins().LevelCurrent;
  if (level == 0) {
    for (auto& h : _hints) SetActive(h, true);
    // The hints bob for 20 s, then each hides itself; the first one stays.
    const std::pair<int, float> bobs[3] = {{1, -20.0f}, {2, -280.0f}, {3, -20.0f}};
    for (const auto& [i, y] : bobs) {
      engine::Node* hint = _hints[i].Get();
      if (!hint) continue;
      // The completion callback runs about 20 s later (10 legs of 2 s), when the window may be
      // gone. It captures a handle, which can be tested, rather than the raw node pointer.
      engine::Handle<engine::Node> h(hint);
      engine::Tweens::LocalMoveY(hint, y, 2.0f).SetLoops(10, engine::LoopType::Yoyo).OnComplete([h] {
        if (h) h->SetActive(false);
      });
    }
  }
  if (_jump)
    if (auto* b = _jump->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnJump(); });
  if (_setBtn)
    if (auto* b = _setBtn->GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnSettings(); });
  // In a round the pad steers and south jumps: its focus stays off the HUD's buttons.
  if (auto* nav = GetScene().GetSystem<engine::FocusNavigator>()) nav->IgnoreWindow(GetNode());
}

// The button is hidden from the position reset until "go", and stays hidden on level 0, so the pad
// cannot open the settings at those times either.
void GameWindowUi::PadSettings() {
  // The pad's start button is the settings button, while that button is there to press.
  if (!engine::Input::GetButtonDown("Menu") || !_setBtn || !_setBtn->ActiveInHierarchy()) return;
  if (auto* b = _setBtn->GetComponent<engine::Button>()) b->Press();
}

// Ghost rounds use a hook of their own, which is also told whether the player has control; the
// return keeps the ordinary jump hook from firing as well. With no hook installed, the press is
// only logged.
void GameWindowUi::OnJump() {
  const int level = GameModel::Ins().LevelCurrent;
  if (LevelRules::IsModeRound(level, LevelKind::Ghost)) {
    if (const auto& jump = GameHooks::Ins().GhostWantJump)
      jump(GameModel::Ins().RoleControl);
    else
      engine::Log::Info("GameWindowUi: jump pressed (no ghost-mode controller installed)");
    return;
  }
  if (const auto& jump = GameHooks::Ins().WantJump)
    jump();
  else
    engine::Log::Info("GameWindowUi: jump pressed (no runner controller installed)");
}

// The settings window is opened under this window's parent, as a sibling of the HUD and not as
// part of it.
void GameWindowUi::OnSettings() {
  WindowOpener::TryOpen("Prefab/Ui/GamingSetWindow", GetNode()->Parent());
}

void GameWindowUi::ShowCounter() {
  if (_count) _count->SetText(CounterText());
}

// Activates the step whose number equals the argument and hides the others; 0 selects "go". For
// step 2, only index 1 matches, as 3 - 1 = 2.
void GameWindowUi::ShowOnlyStep(int step) {
  for (int i = 0; i < 4; ++i) {
    engine::Node* n = _steps[i].Get();
    if (!n) continue;
    const bool on = 3 - i == step;
    n->SetActive(on);
    if (on) {
      // A short pop so every number lands with a beat.
      engine::Tweens::Kill(n);
      // The scale is set after the old tween is killed, otherwise a pop still running could
      // overwrite the starting size.
      n->GetTransform().SetLocalScale(engine::Vec3(1.6f));
      engine::Tweens::Scale(n, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
    }
  }
}

// Prepares the HUD for a round before its countdown: the marker and settings button are hidden,
// and the title lines are switched by level kind. Tutorial and race levels use the tip, with the
// level line for races only; the other three modes use the special title and their own counter
// caption.
void GameWindowUi::OnRolePosReset(const MsgArgs&) {
  GameModel& m = GameModel::Ins();
  if (_mine) {
    engine::Tweens::Kill(_mine.Get());
    _mine->SetActive(false);
  }
  _tagFollow = false;
  if (_count) _count->SetText(std::to_string(m.CurrentWinCount) + "/" + std::to_string(m.GameMaxWinCount));
  SetActive(_setBtn, false);
  const int level = m.LevelCurrent;
  if (_level) _level->SetText(L("关卡:") + std::to_string(level));
  auto show = [](const engine::Handle<engine::Text>& t, bool on) {
    if (t) t->GetNode()->SetActive(on);
  };
  const LevelKind kind = LevelRules::KindOf(level);
  const bool race = kind == LevelKind::Tutorial || kind == LevelKind::Race;
  show(_tip, race);
  show(_level, kind == LevelKind::Race);
  // Without the level line the tip sits in the middle of the title panel.
  if (_tip)
    if (auto* r = _tip->GetNode()->GetComponent<engine::RectTransform>()) {
      // The tip's height from the template is remembered only once, before it is first moved.
      // Reading it on each reset would take the centred position of a tutorial round as the home
      // position for the next race.
      if (_tipY == kUnsetY) _tipY = r->AnchoredPosition().y;
      const float panel =
          r->GetNode()->Parent() && r->GetNode()->Parent()->GetComponent<engine::RectTransform>()
              ? r->GetNode()->Parent()->GetComponent<engine::RectTransform>()->sizeDelta.y
              : 0.0f;
      // On a tutorial level in a panel 80 units high the tip goes to y = 40; a race puts it back
      // at the remembered height. The x position is kept.
      r->SetAnchoredPosition(
          engine::Vec2(r->AnchoredPosition().x, kind == LevelKind::Race ? _tipY : panel * 0.5f));
    }
  show(_levelSpecial, kind == LevelKind::Memory || kind == LevelKind::Hive || kind == LevelKind::Ghost);
  std::string mode, caption;
  if (kind == LevelKind::Memory) {
    mode = "记忆挑战";
    caption = "剩下";
  } else if (kind == LevelKind::Hive) {
    mode = "蜂巢坠落";
    caption = "剩下";
  } else if (kind == LevelKind::Ghost) {
    mode = "幽灵追击";
    caption = "存活";
  }
  // The mode name stays empty for tutorial and race levels, so their special title and counter
  // caption are not rewritten here.
  if (!mode.empty()) {
    std::string title = L(mode) + " (" + DifficultyWord(level) + ")";
    if (m.PracticeRound) title += " · " + L("练习赛");
    if (_levelSpecial) _levelSpecial->SetText(title);
    if (_countCaption) _countCaption->SetText(L(caption));
  }
}

// Projects a point above the player's runner to the screen and converts it into the marker's
// anchored position. It gives up quietly when the marker, runner, camera or one of the needed
// components is absent, leaving the marker where it was.
void GameWindowUi::PlaceMarker() {
  engine::Node* mine = _mine.Get();
  engine::Node* runner = GameMineModel::Ins().MineTrans.Get();
  engine::Node* camNode = GameRoot::CameraObj.Get();
  if (!mine || !runner || !camNode) return;
  auto* camera = camNode->GetComponent<engine::Camera>();
  auto* rect = mine->GetComponent<engine::RectTransform>();
  if (!camera || !rect) return;
  const bool ghost = LevelRules::IsModeRound(GameModel::Ins().LevelCurrent, LevelKind::Ghost);
  const engine::Vec3 above = runner->GetTransform().Position() + engine::Vec3(0, ghost ? 10.0f : 6.0f, 0);
  const engine::Vec3 screen = camera->WorldToScreenPoint(above);
  const engine::Transform& cam = camNode->GetTransform();
  // A point behind the camera can still project to screen coordinates, so the side is tested
  // separately: the dot product with the camera's forward axis (+Z here) is positive only in
  // front.
  const bool inFront = glm::dot(above - cam.Position(), cam.Rotation() * engine::Vec3(0, 0, 1)) > 0.0f;
  engine::Vec2 anchored;
  if (inFront && engine::RectTransformUtility::ScreenPointToAnchoredPosition(
                     *rect, engine::Vec2(screen.x, screen.y), anchored))
    rect->SetAnchoredPosition(anchored);
  if (ghost) mine->GetTransform().SetLocalScale(engine::Vec3(0.06f));
}

std::string_view GameWindowUi::RaceMusic(int level) {
  return LevelRules::IsModeRound(level, LevelKind::Ghost) ? "GhostMusic" : "Gaming2";
}

void GameWindowUi::OnBeginTimeCount(const MsgArgs&) {
  SetActive(_mine, true);
  _tagFollow = true;
  // The marker is placed before its height is read below, because the bob runs between that height
  // and 18 units above it.
  PlaceMarker();
  if (_mine) {
    engine::Tweens::Kill(_mine.Get());
    const float y = _mine->GetTransform().LocalPosition().y;
    // A loop count of -1 repeats without end, so this tween has to be killed explicitly; the
    // countdown sequence, the next reset and OnDestroy do so.
    engine::Tweens::LocalMoveY(_mine.Get(), y + 18.0f, 0.45f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  // The window is passed as a parameter and not captured: a coroutine keeps copies of its
  // parameters in its frame, while captures live in the lambda object, which is a temporary gone
  // after this statement.
  StartSequence([](GameWindowUi* self) -> engine::Sequence {
    for (int i = 3; i >= 0; --i) {
      self->ShowOnlyStep(i);
      // There is no wait after "go", so the runners are released in the same step that shows it, 3
      // s after the countdown began.
      if (i > 0) co_await engine::WaitSeconds(1.0);
    }
    GameModel& m = GameModel::Ins();
    const int level = m.LevelCurrent;
    // The general release comes first and the mode's own start message after it. For memory levels
    // the second one is what sets the sub-round sequencer going.
    self->ExecuteMsg(MSG::OnRoleCanBehaviour);
    if (m.IsSpecialLevel) self->ExecuteMsg(MSG::OnSpecialLevelStart);
    const bool ghost = LevelRules::IsModeRound(level, LevelKind::Ghost);
    if (m.IsBeeLevel || ghost) self->ExecuteMsg(MSG::OnBeeLevelStart);
    m.EveryGameStartTime = engine::Clock::Now();
    SetActive(self->_setBtn, level != 0);
    if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->PlayMusic(RaceMusic(level));
    co_await engine::WaitSeconds(1.0);
    SetActive(self->_steps[3], false);
    // The label is shared with the notices, and a mode's start message may already have put one
    // there at "go"; it is emptied only when no notice is running.
    if (self->_timeCount && self->_noticeLeft <= 0.0f) self->_timeCount->SetText("");
    SetActive(self->_setBtn, level != 0);
    // The marker has shown the player who they are; it goes with the countdown.
    if (self->_mine) {
      engine::Tweens::Kill(self->_mine.Get());
      self->_mine->SetActive(false);
    }
    self->_tagFollow = false;
  }(this));
}

void GameWindowUi::OnSomeBodyWin(const MsgArgs&) {
  const GameModel& m = GameModel::Ins();
  if (_count) _count->SetText(std::to_string(m.CurrentWinCount) + "/" + std::to_string(m.GameMaxWinCount));
}

void GameWindowUi::OnSpecialAiRoleFail(const MsgArgs&) {
  if (_count) _count->SetText(std::to_string(GameModel::Ins().CurrentHaveRoleCount + 1) + "/24");
}

void GameWindowUi::OnAiRoleFail(const MsgArgs&) {
  const GameModel& m = GameModel::Ins();
  if (_count) _count->SetText(std::to_string(m.NowPeople) + "/" + std::to_string(m.People));
}

void GameWindowUi::OnPoepleRest(const MsgArgs& args) {
  OnAiRoleFail(args);
}

void GameWindowUi::OnUpBomb(const MsgArgs&) {
  SetActive(_interaction, true);
}
void GameWindowUi::OnDownBomb(const MsgArgs&) {
  SetActive(_interaction, false);
}
void GameWindowUi::OnRestButton(const MsgArgs&) {
  SetActive(_interaction, false);
}

void GameWindowUi::OnGameWin(const MsgArgs& args) {
  // The first argument is the id of the runner that ended the round and must be present. The win
  // music plays only if it is the player's; the window closes in either case.
  if (args.at(0).AsInt() == GameModel::Ins().RoleId && GameAudioPlayer::Ins)
    GameAudioPlayer::Ins->PlayMusic("GameWin");
  CloseView();
}

void GameWindowUi::OnMainRoleFail(const MsgArgs&) {
  CloseView();
}

// Running out of time is turned into an ordinary round end, with -1 in place of a runner's id.
// This window receives that message too and closes through OnGameWin.
void GameWindowUi::OnGameTimeOver(const MsgArgs&) {
  ExecuteMsg(MSG::OnGameWin, {-1});
}

void GameWindowUi::OnBackToMainUi(const MsgArgs&) {
  CloseView();
  WindowOpener::TryOpen("Prefab/Ui/GameMainUi", GetNode()->Parent());
  ExecuteMsg(MSG::OnClearMap);
}

// The marker's bob is endless and the hints' tweens last 20 s, so they can still be running when
// the window goes. They are killed here so that none goes on working on nodes of a destroyed
// window.
void GameWindowUi::OnDestroy() {
  ViewBase::OnDestroy();
  if (_jump) {
    engine::Tweens::Kill(_jump.Get());
    if (auto* image = _jump->GetComponent<engine::Image>()) engine::Tweens::Kill(image);
  }
  if (_mine) engine::Tweens::Kill(_mine.Get());
  for (auto& h : _hints)
    if (h) engine::Tweens::Kill(h.Get());
  for (auto& s : _steps)
    if (s) engine::Tweens::Kill(s.Get());
}
