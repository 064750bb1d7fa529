/*
 * Drives the level map window: Awake binds the nodes, Start restores the saved mode and hooks up
 * input, and ShowMode makes panels, tab markers and reward bar match _currentMode. Tab clicks go
 * through SelectMode, which stores and saves the mode before ShowMode reads it. ForceLock selects
 * a special mode and starts BeginForce, which lifts the first card and a picture of its tab onto a
 * cover; OnClickForceBtn undoes that from the cached parent, index and anchors. The first round of
 * a special mode is covered by player level, the later ones by the stars of the round before.
 */
#include "game/ui/menus/GameMapUi.h"

#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateWriter.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/core/UiButton.h"
#include "game/core/WindowParts.h"
#include "game/match/GameModel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "game/ui/menus/ComingSoon.h"

namespace {

constexpr const char* kTabs = "background/back2/title/viewport/content/";
constexpr const char* kPreviousFirstKey = "请先通关之前的关卡";
// Sideways offset of the big check mark inside a tab; ShowMode and the tab copy in BeginForce
// share it so both marks sit alike.
constexpr float kCheckBigX = 11.8f;

// Gives null for an empty handle, so the helpers below can skip a missing button instead of
// dereferencing it.
engine::Node* NodeOf(const engine::Handle<UiButton>& b) {
  return b ? b->GetNode() : nullptr;
}

void SetActive(const engine::Handle<UiButton>& b, bool on) {
  if (engine::Node* n = NodeOf(b)) n->SetActive(on);
}

std::string Fraction(int earned, int possible) {
  return std::to_string(earned) + "/" + std::to_string(possible);
}

// The snap of a horizontal scroll fraction: the list shows its start, middle or end page.
float Snap(float x) {
  // Cuts the range into thirds, tested from the top down: 30 of 80 levels is 0.375, which passes
  // 0.333 but not 0.666 and gives the middle page, 0.5.
  if (x >= 0.666f) return 1.0f;
  if (x >= 0.333f) return 0.5f;
  return 0.0f;
}

void ScrollTo(const engine::Handle<engine::ScrollRect>& s, float x) {
  if (engine::ScrollRect* scroll = s.Get()) scroll->SetHorizontalNormalizedPosition(x);
}

void ParentUnder(engine::Node* child, const engine::Handle<UiButton>& parent, const engine::Vec3& local) {
  engine::Node* p = NodeOf(parent);
  if (!child || !p) return;
  // The old local placement is kept by the reparenting and then overwritten below, so the marker
  // lands on the same spot in whichever tab it moves to.
  child->SetParent(p, false);
  child->SetAsLastSibling();
  child->GetTransform().SetLocalPosition(local);
}

// Moves `node` under `parent` as its first child without moving it on screen: the node gets point anchors
// and its current size, and its pivot is put on the screen spot it had.
void MoveKeepingPlace(engine::Node* node, engine::Node* parent) {
  auto* rt = node->GetComponent<engine::RectTransform>();
  // Without a RectTransform there are no anchors to convert, so the engine is asked to keep the
  // placement during the reparenting.
  if (!rt) {
    node->SetParent(parent, true);
    node->SetAsFirstSibling();
    return;
  }
  // The geometry has to be read before SetParent: afterwards the rectangle would be resolved
  // against the new parent and the old screen spot would be lost.
  const engine::UiGeometry before = rt->Geometry();
  const engine::Vec2 pivotOnScreen = before.ToScreen(engine::Vec2(0));
  const engine::Vec2 size(before.rect.width, before.rect.height);
  node->SetParent(parent, false);
  node->SetAsFirstSibling();
  // With both anchors on one point, sizeDelta is the size itself; stretched anchors would add the
  // new parent's size to it.
  rt->anchorMin = rt->anchorMax = engine::Vec2(0.5f);
  rt->sizeDelta = size;
  engine::Vec2 local(0);
  const engine::UiGeometry p = engine::RectTransform::GeometryOf(*parent);
  if (p.ScreenToLocal(pivotOnScreen, local)) {
    // The anchored position counts from the anchor, here the parent's centre, while local counts
    // from the parent's pivot. For a parent rectangle with x 0 and width 1920 the centre is 960,
    // so a local x of 1000 becomes 40.
    const engine::Vec2 centre(p.rect.x + p.rect.width * 0.5f, p.rect.y + p.rect.height * 0.5f);
    rt->SetAnchoredPosition(local - centre);
  }
}

}  // namespace

// ---- stars ----

int GameMapUi::ReachedLevel() {
  // With nothing saved the result is 1, so a new player counts as being on the first level.
  return GameLocalSave::GetGameLevel(GameLocalSave::Key::GameLevelClearMax, 1);
}

engine::Node* GameMapUi::TipParent(engine::Node* fallback) {
  engine::Node* root = GameModel::Ins().UiRoot.Get();
  return root ? root : fallback;
}

// ---- lifecycle ----

void GameMapUi::VisitFields(engine::FieldVisitor& v) {
  ViewBase::VisitFields(v);
  // The reward bar is the one reference that arrives through the template fields; the other nodes
  // are looked up by path in Awake.
  v.Visit("GmaGameMapRewardBoxItem", GmaGameMapRewardBoxItem);
}

// Start and the click handlers dereference many of these handles without a check, so every binding
// has to be made here. A renamed node in the template needs its path changed here too.
void GameMapUi::Awake() {
  const engine::Node* self = GetNode();
  _coinText = WindowParts::Require<engine::Text>(self, "background/coinCount/val");
  _gemText = WindowParts::Require<engine::Text>(self, "background/gemCount/val");
  _strengthText = WindowParts::Require<engine::Text>(self, "background/strength/val");
  _addStrengthBtn = WindowParts::Require<UiButton>(self, "background/strength/add");
  _closeBtn = WindowParts::Require<UiButton>(self, "background/back2/close");
  _contentCloseBtn = WindowParts::Require<UiButton>(self, "background/mask/content/close");
  _contentMaskObj = WindowParts::RequireNode(self, "background/mask");
  _moveTip = WindowParts::Require<engine::Image>(self, "background/normal/moveTip");
  _normalScroll = WindowParts::Require<engine::ScrollRect>(self, "background/normal/normal");
  _normalScroll2 = WindowParts::Require<engine::ScrollRect>(self, "background/normal2/normal");
  _normalScroll3 = WindowParts::Require<engine::ScrollRect>(self, "background/normal3/normal");
  _normalScroll4 = WindowParts::Require<engine::ScrollRect>(self, "background/normal4/normal");
  const std::string tabs = kTabs;
  _fatherButton = WindowParts::Require<UiButton>(self, tabs + "0");
  // Button names run one behind the chapter: node "02" is chapter 1 in _normalBtn, "03" is chapter
  // 2 in _normalBtn1, and so on. The star labels below count differently, with _normalStart2 on
  // node "03".
  _normalBtn = WindowParts::Require<UiButton>(self, tabs + "02");
  _normalBtn1 = WindowParts::Require<UiButton>(self, tabs + "03");
  _normalBtn2 = WindowParts::Require<UiButton>(self, tabs + "04");
  _normalBtn3 = WindowParts::Require<UiButton>(self, tabs + "05");
  HiveBtin_ = WindowParts::Require<UiButton>(self, tabs + "1");
  _memorybtn = WindowParts::Require<UiButton>(self, tabs + "2");
  GhostObj_ = WindowParts::RequireNode(self, "background/Ghost");
  GhostStart_ = WindowParts::Require<engine::Text>(self, tabs + "3/start");
  GhostBtn_ = WindowParts::Require<UiButton>(self, tabs + "3");
  _normalObj = WindowParts::RequireNode(self, "background/normal");
  _normalObj2 = WindowParts::RequireNode(self, "background/normal2");
  _normalObj3 = WindowParts::RequireNode(self, "background/normal3");
  _normalObj4 = WindowParts::RequireNode(self, "background/normal4");
  _hiveobj = WindowParts::RequireNode(self, "background/Hivefalling");
  _memoryobj = WindowParts::RequireNode(self, "background/Memorychallenge");
  _normalTotalText = WindowParts::Require<engine::Text>(self, tabs + "0/start");
  _normalStart = WindowParts::Require<engine::Text>(self, tabs + "02/start");
  _normalStart2 = WindowParts::Require<engine::Text>(self, tabs + "03/start");
  _normalStart3 = WindowParts::Require<engine::Text>(self, tabs + "04/start");
  _normalStart4 = WindowParts::Require<engine::Text>(self, tabs + "05/start");
  HiveStart_ = WindowParts::Require<engine::Text>(self, tabs + "1/start");
  _menmery = WindowParts::Require<engine::Text>(self, tabs + "2/start");
  const std::string memory = "background/Memorychallenge/normal/viewport/content/";
  const std::string hive = "background/Hivefalling/normal/viewport/content/";
  Menmory0Btn = WindowParts::Require<UiButton>(self, memory + "1000BT");
  Menmory1Btn = WindowParts::Require<UiButton>(self, memory + "1001BT");
  Menmory2Btn = WindowParts::Require<UiButton>(self, memory + "1002BT");
  Hive0Btn = WindowParts::Require<UiButton>(self, hive + "2000BT");
  Hive1Btn = WindowParts::Require<UiButton>(self, hive + "2001BT");
  Hive2Btn = WindowParts::Require<UiButton>(self, hive + "2002BT");
  Ghost0Btn = WindowParts::Require<UiButton>(self, "background/Ghost/3000BT");
  Ghost1Btn = WindowParts::Require<UiButton>(self, "background/Ghost/3001BT");
  Ghost2Btn = WindowParts::Require<UiButton>(self, "background/Ghost/3002BT");
  _checkBig = WindowParts::RequireNode(self, "background/back2/check");
  _checkSmall = WindowParts::RequireNode(self, "background/back2/smallCheck");
  _forceBtn = WindowParts::Require<UiButton>(self, "background/forceRoot");
  // The bar is not looked up by path, so a template that leaves the field empty is stopped here
  // with the node path in the message.
  if (!GmaGameMapRewardBoxItem)
    throw std::runtime_error(self->Path() + ": GmaGameMapRewardBoxItem is not set in the level map template");

  SetCoinAndGem();
  _forceBtn->GetNode()->SetActive(false);
  _forceBtn->onClick.AddListener([this] { OnClickForceBtn(); });
  // Only a provisional value; Start replaces it with the saved mode before the first ShowMode.
  _currentMode = ModeChapter1;
}

void GameMapUi::Start() {
  WireCovers();

  // Progress covers: each special round opens after a star on the one before it.
  const auto starOf = [](int level) {
    // The key is the star prefix followed by the level id, and a round without a saved entry
    // counts as 0 stars, which keeps the next one covered.
    return GameLocalSave::GetGameLevel(std::string(GameLocalSave::Key::GameLevelStar) + std::to_string(level),
                                       0);
  };
  // The cover is shown while the earlier round has no star: with 0 stars on 1000 the cover of 1001
  // is active, with 1 it is hidden. These six covers are set only here, when the map starts.
  SetActive(Menmory1Btn, starOf(1000) < 1);
  SetActive(Menmory2Btn, starOf(1001) < 1);
  SetActive(Hive1Btn, starOf(2000) < 1);
  SetActive(Hive2Btn, starOf(2001) < 1);
  SetActive(Ghost1Btn, starOf(3000) < 1);
  SetActive(Ghost2Btn, starOf(3001) < 1);

  // All three messages share one handler that rereads the whole profile line, so their arguments
  // are not needed.
  RegisterMsg(MSG::OnUpdateStrength, &GameMapUi::OnUpdateProfile);
  RegisterMsg(MSG::OnUpdateCoin, &GameMapUi::OnUpdateProfile);
  RegisterMsg(MSG::OnUpdateGem, &GameMapUi::OnUpdateProfile);
  RegisterMsg(MSG::OnCloseMapUi, &GameMapUi::OnCloseMapUi);
  // The composed cover labels follow a language switch like the static labels do.
  RegisterMsg(MSG::OnChangeLanguage, &GameMapUi::OnChangeLanguage);

  _closeBtn->onClick.AddListener([this] { CloseView(); });
  _contentCloseBtn->onClick.AddListener([this] {
    if (engine::Node* mask = _contentMaskObj.Get()) mask->SetActive(false);
  });

  // The fade runs back and forth without an end of its own, so OnDestroy has to kill it.
  if (engine::Image* tip = _moveTip.Get())
    engine::Tweens::Fade(tip, 0.1f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);

  // Calls ShowMode directly instead of SelectMode because the value was just read from the save
  // and need not be written back.
  _currentMode = GameLocalSave::GetPlayMode();
  ShowMode();

  _fatherButton->onClick.AddListener([this] { OnClickFatherBtn(); });
  _normalBtn->onClick.AddListener([this] { OnClickNormalBtn(); });
  _normalBtn1->onClick.AddListener([this] { OnClickNormalBtn2(); });
  _normalBtn2->onClick.AddListener([this] { OnClickNormalBtn3(); });
  _normalBtn3->onClick.AddListener([this] { OnClickNormalBtn4(); });
  HiveBtin_->onClick.AddListener([this] { HiveBtin(); });
  _memorybtn->onClick.AddListener([this] { onmemorybtn(); });
  GhostBtn_->onClick.AddListener([this] { OnClickGhost(); });

  ShowStarCounts();

  _addStrengthBtn->onClick.AddListener([this] {
    ComingSoon::Open("Prefab/Ui/StrengthWindow", GetNode()->Parent(), TipParent(GetNode()->Parent()));
  });

  // The limits 2, 4 and 5 must agree with WriteCoverLabels, WireCovers and ForceLock. At level 4
  // the memory and hive-fall covers go and the ghost-chase one stays. Covers are only hidden here,
  // never shown, so their initial state comes from the template.
  const int lv = GameMineModel::Ins().CurrentLv;
  if (lv >= 2) SetActive(Menmory0Btn, false);
  if (lv >= 4) SetActive(Hive0Btn, false);
  if (lv >= 5) SetActive(Ghost0Btn, false);
}

void GameMapUi::OnDestroy() {
  ViewBase::OnDestroy();
  // The tween works on the image, so it is stopped before it can go on with a destroyed target;
  // the image may already be gone, hence the check.
  if (engine::Image* tip = _moveTip.Get()) engine::Tweens::Kill(tip);
  if (engine::ScrollRect* s = _normalScroll.Get()) engine::Tweens::Kill(s);
}

bool GameMapUi::OnBack() {
  // One back action removes one layer, so an open popup over the map takes two actions to leave.
  // Every path returns true, which keeps the action from going further.
  if (engine::Node* mask = _contentMaskObj.Get(); mask && mask->ActiveSelf()) {
    mask->SetActive(false);
    return true;
  }
  if (engine::Node* cover = NodeOf(_forceBtn); cover && cover->ActiveSelf()) {
    // Goes through the tap handler instead of just hiding the cover, since the lifted card must
    // return to its list and the tab copy must be destroyed.
    OnClickForceBtn();
    return true;
  }
  CloseView();
  return true;
}

// ---- profile ----

void GameMapUi::SetCoinAndGem() {
  const GameMineModel& m = GameMineModel::Ins();
  WindowParts::SetText(_coinText, std::to_string(m.Coin));
  WindowParts::SetText(_gemText, std::to_string(m.Gem));
  WindowParts::SetText(_strengthText, std::to_string(m.Strength) + "/" + std::to_string(m.StrengthMax));
}

void GameMapUi::OnUpdateProfile(const MsgArgs&) {
  SetCoinAndGem();
}

void GameMapUi::OnCloseMapUi(const MsgArgs&) {
  CloseView();
}

// ---- covers and special cards ----

void GameMapUi::ShowTip(const std::string& text, float stayTime) {
  if (CommonTipWindow* tip = CommonWindows::LoadCommonTip(TipParent(GetNode()->Parent())))
    tip->OpenWindow(text, stayTime);
}

std::string GameMapUi::LevelCoverText(int level) {
  GameLanguageModel& lang = GameLanguageModel::Ins();
  // The text is joined from two translated words around a number, so no single language key stands
  // for it and it must be built again after a language switch.
  return lang.GetRealLanguage("等级") + " " + std::to_string(level) + " " + lang.GetRealLanguage("解锁");
}

void GameMapUi::WriteCoverLabels() {
  const std::pair<const engine::Handle<UiButton>*, int> covers[] = {
      {&Menmory0Btn, 2}, {&Hive0Btn, 4}, {&Ghost0Btn, 5}};
  // A cover without a "Text" child, or one whose child has no Text component, is passed over and
  // keeps what it shows.
  for (const auto& [cover, level] : covers)
    if (engine::Node* label = NodeOf(*cover) ? NodeOf(*cover)->Find("Text") : nullptr)
      if (auto* t = label->GetComponent<engine::Text>()) t->text = LevelCoverText(level);
}

void GameMapUi::OnChangeLanguage(const MsgArgs&) {
  WriteCoverLabels();
}

void GameMapUi::WireCovers() {
  WriteCoverLabels();
  const auto levelCover = [this](const engine::Handle<UiButton>& cover, int level) {
    // The level is captured by value because the parameter is gone by the time of the tap. The
    // text is built at the tap, so it follows the language in use then.
    cover->onClick.AddListener([this, level] { ShowTip(LevelCoverText(level), -1.0f); });
  };
  levelCover(Menmory0Btn, 2);
  levelCover(Hive0Btn, 4);
  levelCover(Ghost0Btn, 5);
  // These covers depend on the previous round and not on the player level, so they share one
  // message that needs no number.
  for (const auto* cover : {&Menmory1Btn, &Menmory2Btn, &Hive1Btn, &Hive2Btn, &Ghost1Btn, &Ghost2Btn})
    (*cover)->onClick.AddListener(
        [this] { CommonWindows::ShowTip(TipParent(GetNode()->Parent()), kPreviousFirstKey, 0.5f); });
}

void GameMapUi::ShowStarCounts() {
  const GameModel& g = GameModel::Ins();
  // Each entry is the last level of its chapter, inclusive, and a chapter begins one past the
  // previous end. If LevelEnd1 were 40, chapter 2 would count from 41.
  const int ends[4] = {g.LevelEnd1, g.LevelEnd2, g.LevelEnd3, g.LevelEnd4};
  const engine::Handle<engine::Text>* labels[4] = {&_normalStart, &_normalStart2, &_normalStart3,
                                                   &_normalStart4};
  int earnedAll = 0, possibleAll = 0;
  int first = 1;
  for (int i = 0; i < 4; ++i) {
    const int earned = GameModel::WeightedStars(first, ends[i]);
    int possible = 0;
    // Summed level by level because the maximum depends on the level id; a plain count times a
    // fixed maximum would not match the weighted stars.
    for (int level = first; level <= ends[i]; ++level) possible += LevelRules::PossibleStars(level);
    WindowParts::SetText(*labels[i], Fraction(earned, possible));
    earnedAll += earned;
    possibleAll += possible;
    first = ends[i] + 1;
  }
  WindowParts::SetText(_normalTotalText, Fraction(earnedAll, possibleAll));
  const auto mode = [](int firstRound) {
    // The range includes its last round, hence the minus 1: three rounds from 2000 end at 2002.
    // The maximum of the first round is multiplied, so this holds only while all rounds of a mode
    // share it.
    return Fraction(GameModel::WeightedStars(firstRound, firstRound + LevelRules::ModeRounds - 1),
                    LevelRules::ModeRounds * LevelRules::PossibleStars(firstRound));
  };
  WindowParts::SetText(HiveStart_, mode(LevelRules::FirstHive));
  WindowParts::SetText(_menmery, mode(LevelRules::FirstMemory));
  WindowParts::SetText(GhostStart_, mode(LevelRules::FirstGhost));
}

// ---- modes ----

void GameMapUi::SelectMode(int mode) {
  // ShowMode reads _currentMode and not a parameter, so the field has to be set before the call.
  _currentMode = mode;
  GameLocalSave::SetPlayMode(mode);
  ShowMode();
}

void GameMapUi::HideChapterTabs() {
  for (const auto* tab : {&_normalBtn, &_normalBtn1, &_normalBtn2, &_normalBtn3}) SetActive(*tab, false);
}

void GameMapUi::OnClickFatherBtn() {
  const GameModel& g = GameModel::Ins();
  const int reached = ReachedLevel();
  // The chapter is found from the highest level reached, with each end belonging to its own
  // chapter: reaching exactly LevelEnd1 still gives chapter 1. Past LevelEnd4 no branch matches
  // and the current mode is selected again.
  int mode = _currentMode;
  if (reached <= g.LevelEnd1)
    mode = ModeChapter1;
  else if (reached <= g.LevelEnd2)
    mode = ModeChapter2;
  else if (reached <= g.LevelEnd3)
    mode = ModeChapter3;
  else if (reached <= g.LevelEnd4)
    mode = ModeChapter4;
  SelectMode(mode);
}

void GameMapUi::OnClickNormalBtn() {
  SelectMode(ModeChapter1);
}
void GameMapUi::OnClickNormalBtn2() {
  SelectMode(ModeChapter2);
}
void GameMapUi::OnClickNormalBtn3() {
  SelectMode(ModeChapter3);
}
void GameMapUi::OnClickNormalBtn4() {
  SelectMode(ModeChapter4);
}
// Takes the mode code itself, such as 101, and does not check it; a code without a panel would be
// saved and leave all seven panels hidden.
void GameMapUi::OnClickNormalBtn1(int val) {
  SelectMode(val);
}

void GameMapUi::HiveBtin() {
  HideChapterTabs();
  SelectMode(ModeHive);
}

void GameMapUi::onmemorybtn() {
  HideChapterTabs();
  SelectMode(ModeMemory);
}

void GameMapUi::OnClickGhost() {
  HideChapterTabs();
  SelectMode(ModeGhost);
}

void GameMapUi::ShowMode() {
  const struct {
    int mode;
    const engine::Handle<engine::Node>* panel;
  } panels[] = {{ModeChapter1, &_normalObj},  {ModeChapter2, &_normalObj2}, {ModeChapter3, &_normalObj3},
                {ModeChapter4, &_normalObj4}, {ModeHive, &_hiveobj},        {ModeMemory, &_memoryobj},
                {ModeGhost, &GhostObj_}};
  // Every panel is switched in one pass, so at most one is active, and none when the mode is not
  // in the table.
  for (const auto& p : panels)
    if (engine::Node* n = p.panel->Get()) n->SetActive(p.mode == _currentMode);

  // Works because the chapter codes, 100 to 103, all lie below ModeHive, 200; a new chapter code
  // must stay below it too.
  const bool chapter = _currentMode < ModeHive;
  if (engine::Node* small = _checkSmall.Get()) small->SetActive(chapter);
  // Hidden for every mode first; the chapter cases below bring the tabs back, so the special modes
  // need no code for it.
  HideChapterTabs();

  const GameModel& g = GameModel::Ins();
  // Clamped so that a negative saved value cannot give a negative scroll fraction.
  const int reached = std::max(0, ReachedLevel());
  const auto showChapterTabs = [this] {
    for (const auto* tab : {&_normalBtn, &_normalBtn1, &_normalBtn2, &_normalBtn3}) SetActive(*tab, true);
  };
  const engine::Vec3 smallAt(0, 0, 0), bigAt(kCheckBigX, 0, 0);
  switch (_currentMode) {
    case ModeChapter1:
      showChapterTabs();
      ParentUnder(_checkSmall.Get(), _normalBtn, smallAt);
      ParentUnder(_checkBig.Get(), _fatherButton, bigAt);
      // With 30 reached of 80 the fraction 0.375 snaps to the middle page; at or past the end the
      // last page is shown. Since reached is at least 0, the division only happens when LevelEnd1
      // is above 0.
      ScrollTo(_normalScroll, reached < g.LevelEnd1 ? Snap(static_cast<float>(reached) / g.LevelEnd1) : 1.0f);
      break;
    case ModeChapter2:
    case ModeChapter4:
      showChapterTabs();
      // Both chapters only move the markers and leave their lists where they are, so the tab under
      // the small mark is the sole difference.
      ParentUnder(_checkSmall.Get(), _currentMode == ModeChapter2 ? _normalBtn1 : _normalBtn3, smallAt);
      ParentUnder(_checkBig.Get(), _fatherButton, bigAt);
      break;
    case ModeChapter3:
      showChapterTabs();
      ParentUnder(_checkSmall.Get(), _normalBtn2, smallAt);
      ParentUnder(_checkBig.Get(), _fatherButton, bigAt);
      // Progress is measured from the chapter's own start. With ends 80 and 120 and level 100
      // reached it is 20 / 40 = 0.5, the middle page. The branch order keeps reached strictly
      // between the ends, so the divisor is never 0.
      if (reached >= g.LevelEnd3)
        ScrollTo(_normalScroll3, 1.0f);
      else if (reached > g.LevelEnd2)
        ScrollTo(_normalScroll3, Snap(static_cast<float>(reached - g.LevelEnd2) /
                                      static_cast<float>(g.LevelEnd3 - g.LevelEnd2)));
      else
        ScrollTo(_normalScroll3, 0.0f);
      break;
    case ModeHive:
      // The small mark was switched off above, so only the big one has to move.
      ParentUnder(_checkBig.Get(), HiveBtin_, bigAt);
      break;
    case ModeMemory:
      ParentUnder(_checkBig.Get(), _memorybtn, bigAt);
      break;
    case ModeGhost:
      ParentUnder(_checkBig.Get(), GhostBtn_, bigAt);
      break;
    default:
      break;
  }
  // Comes last and for every mode, including those without boxes, because the bar hides itself for
  // them.
  if (GameMapRewardBoxItem* bar = GmaGameMapRewardBoxItem.Get()) bar->SetBox(_currentMode);
}

// ---- guided unlock ----

void GameMapUi::ForceLock(int level) {
  // Selecting through SelectMode also saves the mode, so the map opens on it next time. It also
  // puts the big check mark under the tab that BeginForce will copy.
  if (level == 5)
    SelectMode(ModeGhost);
  else if (level == 4)
    SelectMode(ModeHive);
  else if (level == 2)
    SelectMode(ModeMemory);
  // The tab list is the scroll view three levels above the memory tab (tab -> content -> viewport -> list).
  if (engine::Node* tab = NodeOf(_memorybtn))
    if (engine::Node* list = tab->Parent() ? tab->Parent()->Parent() : nullptr)
      if (engine::Node* scrollNode = list->Parent())
        if (auto* scroll = scrollNode->GetComponent<engine::ScrollRect>()) {
          // A list that fits its viewport has no bottom to go to (and must not be pushed down).
          engine::LayoutRebuilder::RebuildSubtree(*scrollNode);
          // Read after the rebuild above, so the heights compared are those of the laid out list.
          const auto* content = scroll->content.Get();
          const auto* view = scroll->viewport.Get();
          if (content && view && content->Rect().height > view->Rect().height)
            scroll->SetVerticalNormalizedPosition(0.0f);
        }
  // An earlier BeginForce may still be in its wait; stopping it keeps it from lifting a second
  // card beside the new one.
  if (_forceSequence) StopSequence(_forceSequence);
  _forceSequence = StartSequence(BeginForce(level));
}

engine::Sequence GameMapUi::BeginForce(int level) {
  engine::Node* cover = NodeOf(_forceBtn);
  // Raised before the level is looked at, so a level without a guided mode still gets the cover.
  cover->SetActive(true);
  // This is the only point where the sequence pauses; all measuring and moving below happens in
  // one go, with no frame between the steps.
  co_await engine::WaitSeconds(0.1f);

  const engine::Handle<UiButton>* tab = nullptr;
  const engine::Handle<UiButton>* lockCover = nullptr;
  std::string cardName;
  if (level == 2) {
    tab = &_memorybtn, lockCover = &Menmory0Btn, cardName = "1000";
  } else if (level == 4) {
    tab = &HiveBtin_, lockCover = &Hive0Btn, cardName = "2000";
  } else if (level == 5) {
    tab = &GhostBtn_, lockCover = &Ghost0Btn, cardName = "3000";
  } else {
    // Nothing has been lifted yet, so the cover simply stays until a tap or the back action hides
    // it.
    co_return;
  }
  engine::Node* tabNode = NodeOf(*tab);
  engine::Node* coverNode = NodeOf(*lockCover);
  // The card is looked up among the siblings of its level cover, so that cover needs a parent.
  if (!tabNode || !coverNode || !coverNode->Parent()) co_return;
  // Measured where the player sees them: the tab column is a layout group.
  engine::LayoutRebuilder::RebuildSubtree(*GetNode());

  // The copy is only a picture of the tab above the cover, built from the tab's template form.
  engine::Node* copy = engine::Templates::InstantiateValue(engine::ResourceStore::Instance(),
                                                           engine::TemplateWriter::Write(*tabNode), cover,
                                                           "level map: tab copy");
  if (copy) {
    // Instantiated under the cover, so measured from where the tab is, then placed there.
    auto* rt = copy->GetComponent<engine::RectTransform>();
    // The size and place come from the original tab, because the copy already hangs under the
    // cover and is laid out against it.
    const engine::UiGeometry tabGeo = engine::RectTransform::GeometryOf(*tabNode);
    if (rt) {
      rt->anchorMin = rt->anchorMax = engine::Vec2(0.5f);
      rt->sizeDelta = engine::Vec2(tabGeo.rect.width, tabGeo.rect.height);
      engine::Vec2 local(0);
      // Tab and cover have different parents, so the place goes through screen coordinates and
      // back into the cover's own space, with the same centre correction as in MoveKeepingPlace.
      const engine::UiGeometry p = engine::RectTransform::GeometryOf(*cover);
      if (p.ScreenToLocal(tabGeo.ToScreen(engine::Vec2(0)), local))
        rt->SetAnchoredPosition(
            local - engine::Vec2(p.rect.x + p.rect.width * 0.5f, p.rect.y + p.rect.height * 0.5f));
    }
    // The card is put first after this, so when both exist the order under the cover is card, then
    // copy, then whatever the cover already held.
    copy->SetAsFirstSibling();
    _forceTabCopy = copy;
    // The copy is the tab the player is pointed at: tapping it ends the guidance like the cover does.
    if (auto* button = copy->GetComponent<UiButton>()) {
      // Cleared before adding, so that a tap on the copy does nothing but end the guidance.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this] { OnClickForceBtn(); });
    }
    // ShowMode has hung the big check mark under the selected tab, so the copy normally carries a
    // "check" child of its own, which is put at the same offset.
    if (engine::Node* check = copy->Find("check"))
      check->GetTransform().SetLocalPosition(engine::Vec3(kCheckBigX, 0, 0));
  }
  if (engine::Node* card = coverNode->Parent()->Find(cardName)) {
    // Parent, sibling index and anchors must be stored before MoveKeepingPlace, which overwrites
    // all of them; OnClickForceBtn restores the card from these values alone.
    _cacheLockBtn = card;
    _parentCache = card->Parent();
    _cacheSiblingIndex = card->SiblingIndex();
    cardAnchors_ = {};
    if (auto* rt = card->GetComponent<engine::RectTransform>())
      cardAnchors_ = {rt->anchorMin, rt->anchorMax, rt->sizeDelta, rt->AnchoredPosition()};
    MoveKeepingPlace(card, cover);
  }
}

void GameMapUi::OnClickForceBtn() {
  if (engine::Node* cover = NodeOf(_forceBtn)) cover->SetActive(false);
  // With no card lifted this part is skipped, so the handler also works when only the cover is up.
  if (engine::Node* card = _cacheLockBtn.Get()) {
    if (engine::Node* parent = _parentCache.Get()) {
      // The parent comes first, since the sibling index and the anchored values only have their
      // old meaning inside the old parent.
      card->SetParent(parent, false);
      card->SetSiblingIndex(_cacheSiblingIndex);
      if (auto* rt = card->GetComponent<engine::RectTransform>()) {
        rt->anchorMin = cardAnchors_.anchorMin;
        rt->anchorMax = cardAnchors_.anchorMax;
        rt->sizeDelta = cardAnchors_.sizeDelta;
        rt->SetAnchoredPosition(cardAnchors_.anchored);
      }
    }
  }
  // Forgotten even when the old parent is gone, so a later tap cannot move the card again.
  _cacheLockBtn = {};
  if (engine::Node* copy = _forceTabCopy.Get()) engine::Node::Destroy(copy);
  _forceTabCopy = {};
}
