// The level map: weighted star counts, covers of the special modes, the reward boxes, the remembered mode,
// the race-levels tab and the guided unlock, on the real window template.
#include <cmath>
#include <map>

#include "LevelMapFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/menus/GameMapItem.h"
#include "game/ui/menus/GameMapRewardBoxItem.h"

namespace {

using LevelMap = LevelMapFixture;

TEST_F(LevelMap, EveryRaceLevelHasOneCardInItsChapterSevenLevelsBelowTheBackground) {
  GameMapUi* map = OpenMap();
  std::map<int, int> cards;
  // The true includes inactive nodes: the panels of chapters not selected are hidden, and their
  // cards would be missed without it. Counting by name shows a duplicate as 2.
  for (GameMapItem* card : map->GetNode()->GetComponentsInChildren<GameMapItem>(true)) {
    ++cards[std::stoi(card->GetNode()->Name())];
    engine::Node* up = card->GetNode();
    // Card 1 sits at background/normal/normal/viewport/content/p0/r0/1, so seven steps up pass r0,
    // p0, content, viewport and the two normal nodes and end at background. A card nested too
    // shallowly stops at null instead of crashing.
    for (int i = 0; i < 7 && up; ++i) up = up->Parent();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Name(), "background") << card->GetNode()->Path();
  }
  ASSERT_EQ(cards.size(), 65u);
  for (int level = 1; level <= 65; ++level) EXPECT_EQ(cards[level], 1) << level;
  const char* panels[] = {"normal", "normal2", "normal3", "normal4"};
  const int firsts[] = {1, 31, 41, 61}, lasts[] = {30, 40, 60, 65};
  for (int i = 0; i < 4; ++i)
    for (int level = firsts[i]; level <= lasts[i]; ++level)
      EXPECT_NE(At(map, std::string("background/") + panels[i] + "/normal/viewport/content")
                    ->FindDeep(std::to_string(level)),
                nullptr)
          << level;
}

TEST_F(LevelMap, BigLevelsWeighTheirStarsAndEachChapterCountsItsLastLevel) {
  struct Case {
    int level, saved, weighted;
  };
  // Levels 10, 30 and 40 are big: 2 stars weigh 3 and 3 stars weigh 5, while 1 star stays 1, as on
  // level 20. Levels 5, 7 and 65 count their stars as saved; 65 shows that ending a chapter does
  // not make a level big.
  const Case cases[] = {{10, 2, 3}, {30, 3, 5}, {20, 1, 1}, {5, 3, 3}, {7, 2, 2}, {40, 3, 5}, {65, 3, 3}};
  for (const Case& c : cases) SaveStars(c.level, c.saved);
  for (const Case& c : cases) EXPECT_EQ(GameModel::WeightedStars(c.level, c.level), c.weighted) << c.level;
  EXPECT_EQ(GameModel::WeightedStars(11, 11), 0) << "absent counts nothing";
  SaveStars(2000, 2);
  SaveStars(1002, 3);

  GameMapUi* map = OpenMap();
  const std::string tabs = kTabs;
  // The maximum is weighted too: levels 10, 20 and 30 can give 5 each and the other 27 give 3, so
  // 15 + 81 = 96.
  EXPECT_EQ(TextAt(map, tabs + "02/start"), "14/96");  // 3 + 5 + 1 + 3 + 2
  EXPECT_EQ(TextAt(map, tabs + "03/start"), "5/32");   // level 40 is chapter 2's last
  EXPECT_EQ(TextAt(map, tabs + "04/start"), "0/64");
  EXPECT_EQ(TextAt(map, tabs + "05/start"), "3/15");
  // The race tab adds up its four chapters: 14 + 5 + 0 + 3 = 22 of 96 + 32 + 64 + 15 = 207.
  EXPECT_EQ(TextAt(map, tabs + "0/start"), "22/207");
  // A special mode can give 9 stars at most. The 2 here come from level 2000, and the 3 on the
  // next tab from level 1002.
  EXPECT_EQ(TextAt(map, tabs + "1/start"), "2/9");
  EXPECT_EQ(TextAt(map, tabs + "2/start"), "3/9");
  EXPECT_EQ(TextAt(map, tabs + "3/start"), "0/9");
}

TEST_F(LevelMap, SpecialModesOpenByPlayerLevelAndThenOneRoundAfterAnother) {
  struct Case {
    int lv;
    bool memory, hive, ghost;
  };
  // True means the cover still stands. Memory opens at player level 2, hive at 4 and ghost at 5,
  // and the rows after the first sit exactly on these limits.
  for (const Case& c : {Case{1, true, true, true}, Case{2, false, true, true}, Case{4, false, false, true},
                        Case{5, false, false, false}}) {
    SCOPED_TRACE(c.lv);
    GameMineModel::Ins().CurrentLv = c.lv;
    GameMapUi* map = OpenMap();
    EXPECT_EQ(At(map, "background/Memorychallenge/normal/viewport/content/1000BT")->ActiveSelf(), c.memory);
    EXPECT_EQ(At(map, "background/Hivefalling/normal/viewport/content/2000BT")->ActiveSelf(), c.hive);
    EXPECT_EQ(At(map, "background/Ghost/3000BT")->ActiveSelf(), c.ghost);
    CloseMaps();
  }

  // The player level is still 5 from the last row, so from here the covers depend on stars alone.
  SaveStars(1000, 1);
  SaveStars(3001, 2);
  GameMapUi* map = OpenMap();
  const std::string memory = "background/Memorychallenge/normal/viewport/content/";
  EXPECT_FALSE(At(map, memory + "1001BT")->ActiveSelf()) << "a star on 1000 opens 1001";
  EXPECT_TRUE(At(map, memory + "1002BT")->ActiveSelf());
  EXPECT_TRUE(At(map, "background/Hivefalling/normal/viewport/content/2001BT")->ActiveSelf());
  EXPECT_TRUE(At(map, "background/Ghost/3001BT")->ActiveSelf()) << "3001 waits for a star on 3000";
  // 3002 is open although 3001 is covered: a round asks for a star on the one right before it, not
  // for the whole chain.
  EXPECT_FALSE(At(map, "background/Ghost/3002BT")->ActiveSelf());
}

TEST_F(LevelMap, CoversAndOpenSpecialCardsAnswerWithTips) {
  GameMineModel::Ins().CurrentLv = 2;
  GameLocalSave::SetPlayMode(300);
  GameMapUi* map = OpenMap();
  const std::string memory = "background/Memorychallenge/normal/viewport/content/";

  TapNode(At(map, memory + "1001BT"));
  ASSERT_NE(LastTip(), nullptr);
  EXPECT_EQ(LastTip()->ContentText(), "请先通关之前的关卡");
  EXPECT_FLOAT_EQ(LastTip()->StayTime(), 0.5f);
  ClearTips();

  // An open card is a real card now: it fills the popup, no tip.
  TapNode(At(map, memory + "1000"));
  EXPECT_TRUE(Tips().empty());
  EXPECT_TRUE(At(map, "background/mask")->ActiveSelf());
  EXPECT_EQ(TextAt(map, "background/mask/content/level"), "记忆挑战 (简单)");
  // Hides the popup by hand, so that it does not lie over the cover tapped next.
  At(map, "background/mask")->SetActive(false);
  ClearTips();

  // The hive-fall cover still stands at level 2 and names the level it waits for.
  map->HiveBtin();
  Frames(1);
  EXPECT_EQ(TextAt(map, "background/Hivefalling/normal/viewport/content/2000BT/Text"), "等级 4 解锁");
  TapNode(At(map, "background/Hivefalling/normal/viewport/content/2000BT"));
  EXPECT_EQ(Tips(), std::vector<std::string>{"等级 4 解锁"});
}

TEST_F(LevelMap, RewardBoxesOpenByThresholdAndPayOnce) {
  LevelStarBoxReward group;
  group.Id = "100";
  group.LevelStart = 1;
  group.LevelEnd = 30;
  // Each row starts with the stars needed, the coins and the gems, as the claim further down
  // shows: 10 stars pay 100 coins and 1 gem.
  group.Data = {{10, 100, 1, ""}, {20, 200, 2, ""}, {30, 300, 3, ""}};
  GameMineModel::Ins().LevelStarBoxRewardConfigs["100"] = group;
  for (int level = 1; level <= 5; ++level) SaveStars(level, 3);  // 15 stars
  SaveReached(6);

  GameMapUi* map = OpenMap();
  const std::string bar = "background/boxBar/";
  EXPECT_TRUE(At(map, "background/boxBar")->ActiveSelf());
  EXPECT_EQ(TextAt(map, bar + "mine"), "15");
  // The first box fills a third of the bar, and 5 of the 10 stars towards the second add half of
  // another third: 1/3 + 1/6 = 0.5. So box 0 can be claimed and box 1 cannot.
  EXPECT_NEAR(At(map, bar + "progress")->GetComponent<engine::Slider>()->Value(), 0.5f, 1e-5f);
  EXPECT_EQ(TextAt(map, bar + "box1/star/val"), "20");

  engine::Node* box0 = At(map, bar + "box0");
  EXPECT_EQ(box0->GetComponent<engine::Image>()->sprite, "Atlas/commonAtlas/boxCan0");
  EXPECT_TRUE(engine::Tweens::IsTweening(box0)) << "a box that can be opened pulses";
  EXPECT_FALSE(engine::Tweens::IsTweening(At(map, bar + "box1")));

  TapNode(At(map, bar + "box1"));
  EXPECT_EQ(Tips(), std::vector<std::string>{"还没收集到足够的星星,请继续加油"});
  ClearTips();

  const int coin = GameMineModel::Ins().Coin, gem = GameMineModel::Ins().Gem;
  TapNode(box0);
  EXPECT_EQ(GameMineModel::Ins().Coin, coin + 100);
  EXPECT_EQ(GameMineModel::Ins().Gem, gem + 1);
  EXPECT_EQ(GameLocalSave::GetInt("LevelBoxRewardGet_1000", 0), 1);
  EXPECT_EQ(uiRoot->GetComponentsInChildren<CommonWindow>().size(), 1u) << "the reward notice";
  Frames(6);  // past the press bounce
  // A pulse cut off halfway could leave the box enlarged, so its scale is checked as well as the
  // tween.
  EXPECT_FALSE(engine::Tweens::IsTweening(box0)) << "the pulse stopped";
  EXPECT_FLOAT_EQ(box0->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FALSE(box0->GetComponent<engine::Image>()->Enabled());
  // The notice is removed first so that it cannot catch the next tap on the box.
  for (CommonWindow* w : uiRoot->GetComponentsInChildren<CommonWindow>()) engine::Node::Destroy(w->GetNode());
  Frames(1);

  TapNode(box0);  // now the opened chest answers
  EXPECT_EQ(Tips(), std::vector<std::string>{"宝箱已经领取过了哦!"});
  EXPECT_EQ(GameMineModel::Ins().Coin, coin + 100);
  ClearTips();

  // Reopened, the claim is remembered.
  CloseMaps();
  map = OpenMap();
  EXPECT_TRUE(At(map, bar + "box0/boxOpen")->ActiveSelf());
  EXPECT_FALSE(At(map, bar + "box0")->GetComponent<engine::Image>()->Enabled());
  TapNode(At(map, bar + "box0"));
  EXPECT_EQ(GameMineModel::Ins().Coin, coin + 100);
  EXPECT_EQ(Tips(), std::vector<std::string>{"宝箱已经领取过了哦!"});

  // A mode without boxes shows no bar.
  map->OnClickNormalBtn2();
  EXPECT_FALSE(At(map, "background/boxBar")->ActiveSelf());
}

TEST(LevelMapProgress, EachBoxOwnsAnEqualShareOfTheBar) {
  // With three boxes each share is 1/3, filled by the stars gained since the threshold before: 5
  // of 10 gives 1/6, 15 gives 1/3 + 1/6, and 31 is held at 1.
  const std::vector<int> s = {10, 20, 30};
  struct Case {
    int stars;
    float value;
  };
  for (const Case& c : {Case{0, 0.0f}, Case{5, 1 / 6.0f}, Case{10, 1 / 3.0f}, Case{15, 0.5f},
                        Case{20, 2 / 3.0f}, Case{30, 1.0f}, Case{31, 1.0f}})
    EXPECT_NEAR(GameMapRewardBoxItem::Progress(c.stars, s), c.value, 1e-5f) << c.stars;
  // Two boxes on one threshold leave no share between them; the bar must still be a number.
  const float same = GameMapRewardBoxItem::Progress(10, {10, 10, 30});
  // Dividing by the distance between two equal thresholds would be 0 / 0 at 10 stars, which is
  // NaN. The expected value is the first box's share and nothing for the second.
  EXPECT_FALSE(std::isnan(same));
  EXPECT_NEAR(same, 1 / 3.0f, 1e-5f);
  // Group id and box index are joined as digits, not added: 100 and 2 give 1002.
  EXPECT_EQ(GameMapRewardBoxItem::ClaimKey(100, 2), "LevelBoxRewardGet_1002");
}

TEST_F(LevelMap, TheSelectedModeIsRememberedAcrossOpenings) {
  GameMapUi* map = OpenMap();
  EXPECT_EQ(map->CurrentMode(), 100);
  EXPECT_TRUE(At(map, "background/normal")->ActiveSelf());
  TapNode(At(map, std::string(kTabs) + "1"));
  EXPECT_EQ(GameLocalSave::GetPlayMode(), 200);
  EXPECT_FALSE(At(map, std::string(kTabs) + "02")->ActiveSelf())
      << "chapter sub-tabs hide for a special mode";
  CloseMaps();

  map = OpenMap();
  EXPECT_EQ(map->CurrentMode(), 200);
  for (const char* panel : {"normal", "normal2", "normal3", "normal4", "Memorychallenge", "Ghost"})
    EXPECT_FALSE(At(map, std::string("background/") + panel)->ActiveSelf()) << panel;
  EXPECT_TRUE(At(map, "background/Hivefalling")->ActiveSelf());
  EXPECT_EQ(At(map, std::string(kTabs) + "1/check")->Parent()->Name(), "1")
      << "the marker sits on the hive tab";
  EXPECT_FALSE(map->GetNode()->FindDeep("smallCheck")->ActiveSelf())
      << "no chapter marker for a special mode";
}

TEST_F(LevelMap, TheRaceTabOpensTheChapterOfTheReachedLevel) {
  struct Case {
    int reached, mode;
  };
  // The rows stand on both sides of each chapter limit. 66 lies past the last level and belongs to
  // no chapter, so the tap leaves the mode at 300, the value saved just before.
  for (const Case& c : {Case{1, 100}, Case{30, 100}, Case{31, 101}, Case{40, 101}, Case{41, 102},
                        Case{60, 102}, Case{61, 103}, Case{65, 103}, Case{66, 300}}) {
    SCOPED_TRACE(c.reached);
    SaveReached(c.reached);
    GameLocalSave::SetPlayMode(300);
    GameMapUi* map = OpenMap();
    TapNode(At(map, std::string(kTabs) + "0"));
    EXPECT_EQ(map->CurrentMode(), c.mode);
    EXPECT_EQ(GameLocalSave::GetPlayMode(), c.mode);
    CloseMaps();
  }
}

TEST_F(LevelMap, AChapterOpensOnThePageThatShowsTheLevelToPlay) {
  struct Case {
    int reached;
    float position;
  };
  // The chapter has three pages: levels 1 to 9 open at 0, 10 to 19 at 0.5 and 20 to 30 at 1. The
  // rows test both ends of each.
  for (const Case& c :
       {Case{1, 0.0f}, Case{9, 0.0f}, Case{10, 0.5f}, Case{19, 0.5f}, Case{20, 1.0f}, Case{30, 1.0f}}) {
    SCOPED_TRACE(c.reached);
    SaveReached(c.reached);
    GameMapUi* map = OpenMap();
    auto* scroll = At(map, "background/normal/normal")->GetComponent<engine::ScrollRect>();
    EXPECT_NEAR(scroll->NormalizedPosition().x, c.position, 1e-3f);
    CloseMaps();
  }

  // Whatever level is next, its chapter opens with its card whole inside the list's viewport.
  for (int reached = 1; reached <= 65; ++reached) {
    SCOPED_TRACE(reached);
    SaveReached(reached);
    GameMapUi* map = OpenMap();
    // Brings up the chapter of the reached level; the remembered mode could still point to another
    // chapter, with the card's own panel hidden.
    map->OnClickFatherBtn();
    Frames(2);
    engine::Node* card = Card(map, reached);
    engine::Node* viewport = card;
    while (viewport && viewport->Name() != "viewport") viewport = viewport->Parent();
    ASSERT_NE(viewport, nullptr);
    // Both rectangles are in screen space, so they compare directly whatever the scroll offset.
    // The list scrolls sideways, hence just x, and half a unit of slack absorbs rounding.
    const engine::UiRect view = ScreenOf(viewport), shown = ScreenOf(card);
    EXPECT_GE(shown.x, view.x - 0.5f);
    EXPECT_LE(shown.x + shown.width, view.x + view.width + 0.5f);
    CloseMaps();
  }
}

TEST_F(LevelMap, GuidedUnlockLiftsTheNewTabAndCardAndPutsTheCardBack) {
  struct Case {
    int level, mode;
    const char *tab, *card, *holder;
  };
  // Player levels 2, 4 and 5 each unlock one special mode. The tabs do not follow that order:
  // level 4 belongs to tab 1 and mode 200, level 2 to tab 2 and mode 300.
  for (const Case& c : {Case{2, 300, "2", "1000", "background/Memorychallenge/normal/viewport/content"},
                        Case{4, 200, "1", "2000", "background/Hivefalling/normal/viewport/content"},
                        Case{5, 400, "3", "3000", "background/Ghost"}}) {
    SCOPED_TRACE(c.level);
    GameMineModel::Ins().CurrentLv = c.level;
    // OpenMap is not used because it runs two frames before returning; here ForceLock follows the
    // loading directly, and the card can be measured before it is lifted.
    GameMapUi* map = Utils::LoadView<GameMapUi>("Prefab/Ui/GameMapUi", uiRoot);
    map->ForceLock(c.level);
    Frames(1);
    engine::Node* cover = At(map, "background/forceRoot");
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(map->CurrentMode(), c.mode);
    engine::Node* holder = At(map, c.holder);
    engine::Node* card = holder->Find(c.card);
    ASSERT_NE(card, nullptr);
    // The cover is a sibling of the card, and sibling order decides which is on top, so the card
    // must get this exact index back.
    const int index = card->SiblingIndex();
    const auto screen = [this](engine::Node* n) { return ScreenOf(n); };
    const engine::UiRect before = screen(card);
    Frames(3);  // past the 0.1 s wait

    // The card itself moves under the cover, while the tab is only copied, so the original tab
    // stays in its column.
    EXPECT_EQ(card->Parent(), cover);
    engine::Node* copy = cover->Find(c.tab);
    ASSERT_NE(copy, nullptr) << "a copy of the tab above the cover";
    engine::Node* tab = At(map, std::string(kTabs) + c.tab);
    EXPECT_NEAR(screen(copy).Center().x, screen(tab).Center().x, 0.5f);
    EXPECT_NEAR(screen(copy).Center().y, screen(tab).Center().y, 0.5f);
    EXPECT_NEAR(screen(card).Center().x, before.Center().x, 0.5f) << "the card stays where it was on screen";
    EXPECT_NEAR(screen(card).Center().y, before.Center().y, 0.5f);
    EXPECT_NEAR(screen(card).width, before.width, 0.5f);
    ASSERT_NE(copy->Find("check"), nullptr);
    EXPECT_FLOAT_EQ(copy->Find("check")->GetTransform().LocalPosition().x, 11.8f);

    TapNode(c.level == 4 ? copy : cover);  // the copied tab ends the guidance too
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(card->Parent(), holder);
    EXPECT_EQ(card->SiblingIndex(), index) << "back under its cover";
    EXPECT_NEAR(screen(card).Center().x, before.Center().x, 0.5f);
    CloseMaps();
  }

  // Another level only shows the cover; a tap lifts it and nothing moved.
  GameLocalSave::SetPlayMode(101);
  GameMapUi* map = Utils::LoadView<GameMapUi>("Prefab/Ui/GameMapUi", uiRoot);
  // Player level 3 unlocks no mode, so nothing is lifted and the saved mode 101 stays selected.
  map->ForceLock(3);
  Frames(4);
  engine::Node* cover = At(map, "background/forceRoot");
  EXPECT_TRUE(cover->ActiveSelf());
  EXPECT_EQ(map->CurrentMode(), 101);
  EXPECT_EQ(cover->Find("1000"), nullptr);
  TapNode(cover);
  EXPECT_FALSE(cover->ActiveSelf());
}

TEST_F(LevelMap, CloseButtonBackAndTheRoundMessageCloseTheMap) {
  GameMapUi* map = OpenMap();
  TapNode(At(map, "background/back2/close"));
  Frames(1);
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<GameMapUi>(true).empty());

  map = OpenMap();
  MsgManager::Ins().ExecuteMsg(MSG::OnCloseMapUi);
  Frames(1);
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<GameMapUi>(true).empty());

  // Back closes the popup first, then the map.
  map = OpenMap();
  OpenPopup(Card(map, 1)->Find("now"));
  ASSERT_TRUE(At(map, "background/mask")->ActiveSelf());
  // The call returns the view that took the back step. It is the map both times: the first call
  // just hides the popup, the second closes the map itself.
  EXPECT_EQ(ViewBase::BackTopmost(uiRoot), map);
  EXPECT_FALSE(At(map, "background/mask")->ActiveSelf());
  EXPECT_EQ(ViewBase::BackTopmost(uiRoot), map);
  Frames(1);
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<GameMapUi>(true).empty());
}

TEST_F(LevelMap, ProfileValuesFollowTheirMessages) {
  GameMineModel::Ins().Coin = 120;
  GameMapUi* map = OpenMap();
  EXPECT_EQ(TextAt(map, "background/coinCount/val"), "120");
  EXPECT_EQ(TextAt(map, "background/strength/val"), "100/100");
  // These two calls change the model while the map is open, and no frame runs before the texts are
  // read, so the update has to come with the call itself.
  GameMineModel::Ins().AddGem(7);
  GameMineModel::Ins().UseHp();
  // Compared with the model because the test does not set the gems it starts from. One use of
  // strength costs 10, hence 90 below.
  EXPECT_EQ(TextAt(map, "background/gemCount/val"), std::to_string(GameMineModel::Ins().Gem));
  EXPECT_EQ(TextAt(map, "background/strength/val"), "90/100");
}

}  // namespace
