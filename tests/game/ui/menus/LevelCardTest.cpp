// The race level cards: their looks, the unlock entries, the shared popup and the level start.
#include <unistd.h>

#include <filesystem>

#include "LevelMapFixture.h"
#include "engine/resources/ResourceStore.h"
#include "engine/ui/ScrollRect.h"
#include "game/match/LoadingWindow.h"
#include "game/profile/LevelLockConfig.h"
#include "game/ui/menus/GameMapItem.h"
#include "support/ExpectErrorLog.h"

namespace {

using LevelCard = LevelMapFixture;

// Which of a card's looks shows: 'n' current ("now"), 'f' finished ("normal"), 'l' locked; '?' otherwise.
char Look(engine::Node* card) {
  // A letter needs the other two looks to be off. A card with two looks on at once, or none, gives
  // '?', which no expectation accepts, so a half-switched card fails its test.
  const bool now = card->Find("now")->ActiveSelf(), normal = card->Find("normal")->ActiveSelf(),
             lock = card->Find("lock")->ActiveSelf();
  if (now && !normal && !lock) return 'n';
  if (!now && normal && !lock) return 'f';
  if (!now && !normal && lock) return 'l';
  return '?';
}

// The star node shown on a look ("start0".."start3"), -1 when not exactly one shows.
int StarsShown(engine::Node* look) {
  // With no star node active, -1 stays; one active node gives its index. A second one turns the
  // result into -2, which then holds: nodes 1 and 3 both active go 1, then -2. The tests expect 0
  // to 3, so both negative results fail.
  int shown = -1;
  for (int i = 0; i < 4; ++i)
    if (look->Find("start" + std::to_string(i))->ActiveSelf()) shown = shown == -1 ? i : -2;
  return shown;
}

// Puts one entry into the shared profile model under the level's number as text; a second call for
// a level replaces its entry. Call it before OpenMap, since a card settles its look when its
// chapter is first shown. The fixture's SetUp empties the table, so entries of one test do not
// reach the next.
void AddLock(int level, int needStar, int needLv, int calStart, int calEnd) {
  LevelLockConfig c;
  c.Id = std::to_string(level);
  c.NeedStar = needStar;
  c.NeedLv = needLv;
  c.CalStart = calStart;
  c.CalEnd = calEnd;
  GameMineModel::Ins().LevelLockConfigs[c.Id] = c;
}

TEST_F(LevelCard, AFreshProfileShowsLevelOneCurrentAndEveryOtherLocked) {
  GameMapUi* map = OpenMap();
  EXPECT_EQ(Look(Card(map, 1)), 'n');
  EXPECT_EQ(StarsShown(Card(map, 1)->Find("now")), 0);
  EXPECT_EQ(TextAt(map, "background/normal/normal/viewport/content/p0/r0/1/now/num"), "01");
  // A card takes its look when its chapter is first shown.
  for (int mode = 100; mode <= 103; ++mode) {
    map->OnClickNormalBtn1(mode);
    Frames(2);
  }
  for (int level = 2; level <= 65; ++level) EXPECT_EQ(Look(Card(map, level)), 'l') << level;
  // The loop ended on tab 103. Taps go by screen position, so chapter 1 has to be showing again
  // before card 2 can be hit.
  map->OnClickNormalBtn1(100);
  Frames(1);

  TapNode(Card(map, 2)->Find("lock"));
  ASSERT_NE(LastTip(), nullptr);
  EXPECT_EQ(LastTip()->ContentText(), "请先通关之前的关卡");
  EXPECT_FLOAT_EQ(LastTip()->StayTime(), 0.5f);
  EXPECT_FALSE(At(map, "background/mask")->ActiveSelf());
}

TEST_F(LevelCard, ProgressShowsFinishedLevelsWithTheirStarsAndTheNextAsCurrent) {
  SaveStars(1, 3);
  SaveStars(2, 1);
  SaveStars(3, 2);
  SaveReached(4);
  GameMapUi* map = OpenMap();
  const int stars[] = {3, 1, 2};
  for (int level = 1; level <= 3; ++level) {
    EXPECT_EQ(Look(Card(map, level)), 'f') << level;
    EXPECT_EQ(StarsShown(Card(map, level)->Find("normal")), stars[level - 1]) << level;
  }
  EXPECT_EQ(Look(Card(map, 4)), 'n');
  EXPECT_EQ(Look(Card(map, 5)), 'l');

  // A finished card opens the popup; a locked one does not.
  OpenPopup(Card(map, 2)->Find("normal"));
  EXPECT_TRUE(At(map, "background/mask")->ActiveSelf());
  EXPECT_EQ(TextAt(map, "background/mask/content/level"), "第2关");
}

// The card look rule, in one table: the reached level is the current one with no stars, whatever a save
// says about its stars; only the last level, which stays the reached one after it is won, shows its stars.
TEST_F(LevelCard, TheReachedCardIsCurrentExceptTheLastLevelOnceWon) {
  struct Case {
    const char* name;
    int level, reached, stars;  // stars -1: none saved
    char look;
    int starsShown;  // on the look shown; -1 for a locked card
  };
  const Case cases[] = {
      {"last level won", 65, 65, 3, 'f', 3},
      {"last level won with one star", 65, 65, 1, 'f', 1},
      {"last level reached, not won", 65, 65, -1, 'n', 0},
      {"reached level with stars from a save", 12, 12, 2, 'n', 0},
      {"reached level in another chapter with stars", 40, 40, 3, 'n', 0},
      {"finished level below the reached one", 11, 12, 2, 'f', 2},
      {"level beyond the reached one", 13, 12, -1, 'l', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveReached(c.reached);
    SaveStars(c.level, c.stars);
    GameMapUi* map = OpenMap();
    // Same chapter bounds as the fixture's Card: 12 opens tab 100, 40 is still in 101, 65 falls
    // through to 103. The tab is opened before looking, because cards of an unopened chapter have
    // not taken their look yet.
    const int mode = c.level <= 30 ? 100 : c.level <= 40 ? 101 : c.level <= 60 ? 102 : 103;
    map->OnClickNormalBtn1(mode);
    Frames(1);
    engine::Node* card = Card(map, c.level);
    EXPECT_EQ(Look(card), c.look);
    if (c.look != 'l') {
      EXPECT_EQ(StarsShown(card->Find(c.look == 'n' ? "now" : "normal")), c.starsShown);
    }
    // Runs the same row through the static rule, without a window. If just this check fails, the
    // rule is wrong; if just the card checks fail, the card does not follow the rule.
    EXPECT_EQ(GameMapItem::LookOf(c.level, c.reached, c.stars), c.look == 'n'   ? GameMapItem::Look::Current
                                                                : c.look == 'f' ? GameMapItem::Look::Finished
                                                                                : GameMapItem::Look::Locked);
    CloseMaps();
    // Clears this row's level so its stars do not count on the maps of later rows about other
    // levels.
    SaveStars(c.level, -1);
  }
}

TEST_F(LevelCard, UnlockEntriesKeepALevelLockedUntilStarsAndPlayerLevelSuffice) {
  // Level 11 needs 20 weighted stars of levels 1-10: nine levels with 2 stars and a big level 10 with 1.
  AddLock(11, 20, 3, 1, 10);
  // Nine times 2 is 18 and level 10 adds 1, so the sum is 19, one short.
  for (int level = 1; level <= 9; ++level) SaveStars(level, 2);
  SaveStars(10, 1);
  // Progress and player level both already allow level 11, so the star count alone can keep it
  // locked here.
  SaveReached(11);
  GameMineModel::Ins().CurrentLv = 3;
  GameMapUi* map = OpenMap();
  engine::Node* card = Card(map, 11);
  EXPECT_EQ(Look(card), 'l') << "19 of 20 stars keep the next level locked";
  map->GetNode()
      ->Find("background/normal/normal")
      ->GetComponent<engine::ScrollRect>()
      ->SetNormalizedPosition({0.5f, 0});
  Frames(1);
  TapNode(card->Find("lock"));
  EXPECT_EQ(Tips(), std::vector<std::string>{"收集到20星星才可开启"});
  EXPECT_FLOAT_EQ(LastTip()->StayTime(), 0.5f);
  ClearTips();
  CloseMaps();

  SaveStars(10, 2);  // the big level now counts 3: 21 stars
  map = OpenMap();
  EXPECT_EQ(Look(Card(map, 11)), 'n');
  CloseMaps();

  GameMineModel::Ins().CurrentLv = 2;  // enough stars, too low a player level
  map = OpenMap();
  // The earlier card pointer died with its map in CloseMaps, so the card is looked up again in the
  // new one.
  card = Card(map, 11);
  EXPECT_EQ(Look(card), 'l');
  map->GetNode()
      ->Find("background/normal/normal")
      ->GetComponent<engine::ScrollRect>()
      ->SetNormalizedPosition({0.5f, 0});
  Frames(1);
  TapNode(card->Find("lock"));
  EXPECT_EQ(Tips(), std::vector<std::string>{"等级到3才可开启"});
}

TEST_F(LevelCard, PopupShowsPlacingTimeAndTheStarSetOfTheLevel) {
  struct Case {
    int time;
    const char* shown;
  };
  // 83 seconds are 1 minute 23, and 998 are 16 times 60 plus 38. Both 0 and 999 count as no time
  // and give dashes.
  for (const Case& c :
       {Case{0, "--:--"}, Case{59, "00:59"}, Case{83, "01:23"}, Case{998, "16:38"}, Case{999, "--:--"}})
    EXPECT_EQ(GameMapItem::FormatTime(c.time), c.shown) << c.time;

  SaveReached(21);
  SaveStars(3, 2);
  GameLocalSave::SetGameLevel("GameLevelWinNumKey_3", 4);
  GameLocalSave::SetGameLevel("GameLevelWinTimeKey_3", 83);
  SaveStars(20, 3);
  GameMapUi* map = OpenMap();
  const std::string popup = "background/mask/content/";

  Card(map, 3)->GetComponent<GameMapItem>()->OnClickBtn();
  Frames(3);
  EXPECT_EQ(TextAt(map, popup + "level"), "第3关");
  EXPECT_EQ(TextAt(map, popup + "tip2/num"), "第4名");
  EXPECT_EQ(TextAt(map, popup + "tip1/time"), "01:23");
  EXPECT_EQ(TextAt(map, popup + "strength"), "10");
  EXPECT_TRUE(At(map, popup + "starsN")->ActiveSelf());
  EXPECT_FALSE(At(map, popup + "starsS")->ActiveSelf());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(At(map, popup + "starsN/star" + std::to_string(i))->ActiveSelf(), i == 2);
  EXPECT_FLOAT_EQ(At(map, "background/mask/content")->GetTransform().LocalScale().x, 1.0f);

  // A big level uses the special set; a never-finished level shows no place and no time.
  Card(map, 20)->GetComponent<GameMapItem>()->OnClickBtn();
  // The popup is still open from level 3 and is refilled in place, without a frame in between. The
  // row used before has to go off, or both star rows would show.
  EXPECT_FALSE(At(map, popup + "starsN")->ActiveSelf());
  EXPECT_TRUE(At(map, popup + "starsS")->ActiveSelf());
  EXPECT_TRUE(At(map, popup + "starsS/star3")->ActiveSelf());
  EXPECT_EQ(TextAt(map, popup + "tip2/num"), "未完成");
  EXPECT_EQ(TextAt(map, popup + "tip1/time"), "--:--");

  Card(map, 21)->GetComponent<GameMapItem>()->OnClickBtn();
  EXPECT_TRUE(At(map, popup + "starsN/star0")->ActiveSelf()) << "no stars yet shows the empty row";
  Frames(3);

  TapNode(At(map, popup + "close"));
  EXPECT_FALSE(At(map, "background/mask")->ActiveSelf());
}

TEST_F(LevelCard, TooLittleStrengthRefusesAndSpendsNothing) {
  // A start costs 10, as the popup shows, so 9 is the highest strength that is refused.
  GameMineModel::Ins().Strength = 9;
  GameMapUi* map = OpenMap();
  OpenPopup(Card(map, 1)->Find("now"));
  TapNode(At(map, "background/mask/content/startBtn"));
  EXPECT_EQ(GameMineModel::Ins().Strength, 9);
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 1);
  EXPECT_EQ(GameLocalSave::GetInt("FristOpen", 0), 1) << "the menu guidance ends even without a start";
  const auto tips = Tips();
  EXPECT_NE(std::find(tips.begin(), tips.end(), "体力不足"), tips.end());
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<LoadingWindow>().empty());
  EXPECT_FALSE(uiRoot->GetComponentsInChildren<GameMapUi>().empty()) << "the map stays";
  EXPECT_TRUE(posted[std::string(MSG::OnCloseMapUi)].empty());
}

TEST_F(LevelCard, TheLastCardTappedStartsItsLevelAndTheRoundLoadsAfterTheMapIsGone) {
  SaveStars(1, 3);
  SaveReached(2);
  // Exactly the price of one start: it must be accepted and leave 0.
  GameMineModel::Ins().Strength = 10;
  GameMapUi* map = OpenMap();
  // The popup is shared by the cards, so it is first opened and closed for level 1. If it kept
  // that card, the start below would run level 1 instead of 2.
  OpenPopup(Card(map, 1)->Find("normal"));
  TapNode(At(map, "background/mask/content/close"));
  OpenPopup(Card(map, 2)->Find("now"));
  TapNode(At(map, "background/mask/content/startBtn"));

  EXPECT_EQ(GameModel::Ins().LevelCurrent, 2);
  EXPECT_EQ(GameMineModel::Ins().Strength, 0);
  EXPECT_EQ(posted[std::string(MSG::OnCloseMainUi)].size(), 1u);
  EXPECT_EQ(posted[std::string(MSG::OnCloseMapUi)].size(), 1u);
  EXPECT_EQ(uiRoot->GetComponentsInChildren<LoadingWindow>().size(), 1u);
  Frames(1);
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<GameMapUi>(true).empty()) << "the map closed";

  // Waits until the load message is posted, and gives up after 400 frames so that a lost message
  // fails the size check below instead of hanging the test.
  for (int i = 0; i < 400 && posted[std::string(MSG::OnLoadNewMap)].empty(); ++i) Frames(1);
  const auto& loads = posted[std::string(MSG::OnLoadNewMap)];
  ASSERT_EQ(loads.size(), 1u) << "the loading screen ran the start after the card was removed";
  ASSERT_EQ(loads[0].size(), 1u);
  EXPECT_EQ(loads[0][0].AsInt(), 2);
  EXPECT_NE(uiRoot->Find("GameWindowUi"), nullptr);
}

TEST_F(LevelCard, ACardWhoseCourseIsMissingNamesTheFileSpendsNothingAndLoadsNothing) {
  // An install that lost Maps/65: the same assets, seen through links, without that one file.
  namespace fs = std::filesystem;
  engine::ResourceStore& store = engine::ResourceStore::Instance();
  // Made absolute because a relative link target would be resolved from the link's own folder, not
  // from the working directory.
  const fs::path real = fs::absolute(store.Root());
  // The process id keeps test processes running side by side apart. A folder left under the same
  // name by a broken-off run is removed first, since making a link over an existing one throws.
  const fs::path broken = fs::temp_directory_path() / ("qv-missing-course-" + std::to_string(::getpid()));
  fs::remove_all(broken);
  fs::create_directories(broken / "Maps");
  // Top-level folders are linked whole. Maps has to be a real folder with one link per file, or 65
  // could not be left out of it.
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "Maps")
      fs::create_directory_symlink(entry.path(), broken / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "Maps"))
    if (entry.path().filename() != "65.json")
      fs::create_symlink(entry.path(), broken / "Maps" / entry.path().filename());
  store.SetRoot(broken);
  // Without this, a course loaded earlier in the process could still be served from the cache
  // although the new root lacks the file.
  store.ClearCache();
  // The destructor runs on an early return from a failed assertion too. The store leaves the
  // broken root before that folder goes, and remove_all deletes the links without following them,
  // so the real assets stay.
  struct Restore {
    engine::ResourceStore& store;
    fs::path real, broken;
    ~Restore() {
      store.SetRoot(real);
      store.ClearCache();
      fs::remove_all(broken);
    }
  } restore{store, real, broken};

  SaveReached(65);
  GameMapUi* map = OpenMap();
  map->OnClickNormalBtn1(103);
  Frames(2);
  Card(map, 65)->GetComponent<GameMapItem>()->OnClickBtn();
  Frames(3);
  {
    testsupport::ExpectErrorLog missing("its course \"Maps/65\" is missing");
    TapNode(At(map, "background/mask/content/startBtn"));
  }
  EXPECT_TRUE(Tips().empty()) << "no coming-soon tip: every level has its course";
  EXPECT_EQ(GameMineModel::Ins().Strength, 100);
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 1) << "no level id is set";
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<LoadingWindow>().empty());
}

TEST_F(LevelCard, TheLastLevelWithACourseOfEachChapterStartsFromItsCardOnItsChaptersTab) {
  struct Chapter {
    int first, last, tab;
  };
  for (const Chapter& c :
       {Chapter{1, 30, 100}, Chapter{31, 40, 101}, Chapter{41, 60, 102}, Chapter{61, 65, 103}}) {
    // 0 means no course found. The search runs down from the chapter's last level and stops at the
    // first hit: if 61 to 63 had courses and 64 and 65 none, it would pick 63.
    int level = 0;
    for (int l = c.last; l >= c.first && level == 0; --l)
      if (engine::ResourceStore::Instance().Exists("Maps/" + std::to_string(l))) level = l;
    if (level == 0) continue;  // no course of this chapter yet
    SCOPED_TRACE(level);
    GameMineModel::Ins().Strength = 100;
    SaveReached(level);
    // Loading windows opened for earlier chapters may still be there, so the check below asks for
    // one more, not for exactly one.
    const size_t loadingBefore = uiRoot->GetComponentsInChildren<LoadingWindow>().size();
    GameMapUi* map = OpenMap();
    map->OnClickNormalBtn1(c.tab);
    Frames(2);
    Card(map, level)->GetComponent<GameMapItem>()->OnClickBtn();
    Frames(3);
    TapNode(At(map, "background/mask/content/startBtn"));
    EXPECT_TRUE(Tips().empty()) << "no coming-soon or strength tip";
    EXPECT_EQ(GameModel::Ins().LevelCurrent, level);
    EXPECT_EQ(uiRoot->GetComponentsInChildren<LoadingWindow>().size(), loadingBefore + 1);
    ClearTips();
    Frames(1);
  }
}

TEST_F(LevelCard, ACardNotNamedByItsLevelIdCannotBeBuilt) {
  GameMapUi* map = OpenMap();
  engine::Node* stray = Card(map, 5)->Parent()->CreateChild("five");
  // The level id comes from the node's name, and "five" is no number. The type matters: a bare
  // std::stoi failure is std::invalid_argument, which is not a std::runtime_error and would fail
  // this check.
  EXPECT_THROW(stray->AddComponent<GameMapItem>(), std::runtime_error);
}

}  // namespace
