// The special-mode cards on the level map: their popup, the start (strength, analytics, runner field, loading
// screen), the refusal without strength, and the practice start that spends, sends and saves nothing, also
// from the cover of a locked card.
#include "LevelMapFixture.h"
#include "engine/core/Log.h"
#include "game/match/LoadingWindow.h"
#include "game/ui/menus/GameMapItem.h"
#include "game/ui/menus/ModeCard.h"

namespace {

// The analytics events sent while it lives (SdkSendManager logs each as "自定义:<event>").
class EventLog {
 public:
  // The listener captures this, so the object must stay where it was built until the destructor
  // takes the listener off. Only lines that begin with the prefix are kept, and the prefix is cut
  // off: "自定义:Memory Normal T" is stored as "Memory Normal T".
  EventLog() {
    id_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) {
      const std::string prefix = "自定义:";
      if (line.rfind(prefix, 0) == 0) events.push_back(line.substr(prefix.size()));
    });
  }
  // Without the removal the next log line would call a lambda whose this is gone.
  ~EventLog() { engine::Log::RemoveListener(id_); }
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
  std::vector<std::string> events;

 private:
  int id_ = 0;
};

class ModeCards : public LevelMapFixture {
 protected:
  // Maps a level to the parent path of its card. The thresholds are tested from the top down: 3002
  // stops at Ghost, 2001 at Hivefalling, and 1000 falls through to Memorychallenge. The Ghost
  // cards hang directly under their page, without the viewport part.
  static std::string Holder(int level) {
    if (level >= 3000) return "background/Ghost/";
    return level >= 2000 ? "background/Hivefalling/normal/viewport/content/"
                         : "background/Memorychallenge/normal/viewport/content/";
  }
  GameMapUi* OpenMode(int level) {
    // The mode is saved before the map is opened, so the map can find it in the store. The mode
    // numbers do not rise with the levels: 1000 gives 300, 2001 gives 200 and 3002 gives 400.
    GameLocalSave::SetPlayMode(level >= 3000 ? 400 : level >= 2000 ? 200 : 300);
    return OpenMap();
  }
  // Gives null both when the card's node is absent and when it carries no ModeCard.
  ModeCard* CardOf(GameMapUi* map, int level) {
    engine::Node* n = At(map, Holder(level) + std::to_string(level));
    return n ? n->GetComponent<ModeCard>() : nullptr;
  }
  static constexpr const char* kPopup = "background/mask/content/";
};

TEST_F(ModeCards, EachCardKnowsItsRoundDifficultyAndPopupTitle) {
  // With 9 the popup offers the real start on all three cards; with 1, as in the locked-card test
  // below, it hides startBtn.
  GameMineModel::Ins().CurrentLv = 9;
  struct Case {
    int level;
    const char* difficulty;
    const char* title;
  };
  const Case cases[] = {{1000, "简单", "记忆挑战 (简单)"},
                        {2001, "普通", "蜂巢坠落 (普通)"},
                        {3002, "困难", "幽灵追击 (困难)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameMapUi* map = OpenMode(c.level);
    ModeCard* card = CardOf(map, c.level);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Level(), c.level);
    EXPECT_EQ(card->DifficultyStr(), c.difficulty);
    EXPECT_EQ(TextAt(map, Holder(c.level) + std::to_string(c.level) + "/tag/Text"), c.difficulty);
    card->OnClickBtn();
    Frames(3);
    EXPECT_TRUE(At(map, "background/mask")->ActiveSelf());
    EXPECT_EQ(TextAt(map, std::string(kPopup) + "level"), c.title);
    EXPECT_EQ(TextAt(map, std::string(kPopup) + "strength"), "10");
    EXPECT_TRUE(At(map, std::string(kPopup) + "startBtn")->ActiveSelf());
    EXPECT_TRUE(At(map, std::string(kPopup) + "practiceBtn")->ActiveSelf());
    // The next case opens a map in another mode, and its lookups must not meet this one.
    CloseMaps();
  }
}

TEST_F(ModeCards, AStartSpendsTheStrengthAndSendsTheEveryTimeAndTheFirstTimeEvents) {
  GameMineModel::Ins().CurrentLv = 9;
  SaveStars(1000, 2);  // 1001 is open
  EventLog log;
  // Two starts of the same round tell the two events apart: each start sends "Memory Normal T",
  // only the first sends "Memory Normal P", hence the counts 2 and 1 below.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    // Refilled on each pass, because the first start leaves 0.
    GameMineModel::Ins().Strength = 10;
    GameMapUi* map = OpenMode(1001);
    CardOf(map, 1001)->OnClickBtn();
    Frames(3);
    TapNode(At(map, std::string(kPopup) + "startBtn"));
    EXPECT_EQ(GameModel::Ins().LevelCurrent, 1001);
    EXPECT_FALSE(GameModel::Ins().PracticeRound);
    EXPECT_EQ(GameMineModel::Ins().Strength, 0) << "a start with 10 spends it all";
    EXPECT_EQ(GameModel::Ins().MaxAiLoadCount, 24);
    EXPECT_EQ(uiRoot->GetComponentsInChildren<LoadingWindow>().size(), 1u);
    // Loading takes a number of frames, so this waits at most 400 and stops once this start has
    // posted its message. The posts of both passes add up: the second pass (start 1) waits for a
    // size of 2. The assert afterwards catches a timeout as well as a double post.
    for (int i = 0; i < 400 && posted[std::string(MSG::OnLoadNewMap)].size() <= static_cast<size_t>(start);
         ++i)
      Frames(1);
    ASSERT_EQ(posted[std::string(MSG::OnLoadNewMap)].size(), static_cast<size_t>(start + 1));
    EXPECT_EQ(posted[std::string(MSG::OnLoadNewMap)].back().at(0).AsInt(), 2);
    CloseMaps();
    // Clears the round's HUD before the next start. A frame runs after each Destroy, so that the
    // next Find does not meet the same node again.
    for (engine::Node* hud = uiRoot->Find("GameWindowUi"); hud; hud = uiRoot->Find("GameWindowUi")) {
      engine::Node::Destroy(hud);
      Frames(1);
    }
  }
  EXPECT_EQ(log.Count("Memory Normal T"), 2);
  EXPECT_EQ(log.Count("Memory Normal P"), 1);
  EXPECT_EQ(posted[std::string(MSG::OnCloseMapUi)].size(), 2u);
}

TEST_F(ModeCards, TooLittleStrengthOpensNothingAndSetsNoRound) {
  GameMineModel::Ins().CurrentLv = 9;
  // One short of the 10 that the popup asks for.
  GameMineModel::Ins().Strength = 9;
  EventLog log;
  GameMapUi* map = OpenMode(2000);
  CardOf(map, 2000)->OnClickBtn();
  Frames(3);
  TapNode(At(map, std::string(kPopup) + "startBtn"));
  EXPECT_EQ(GameMineModel::Ins().Strength, 9);
  // The tapped card is 2000, so a value still at 1 shows that the refusal comes before the round
  // is set.
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 1);
  const auto tips = Tips();
  EXPECT_NE(std::find(tips.begin(), tips.end(), "体力不足"), tips.end());
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<LoadingWindow>().empty());
  EXPECT_TRUE(log.events.empty());
}

TEST_F(ModeCards, APracticeStartIsFreeSilentAndPossibleOnALockedCard) {
  GameMineModel::Ins().CurrentLv = 1;  // every special mode still behind its level cover
  GameMineModel::Ins().Strength = 3;   // too little for a real start
  EventLog log;
  GameMapUi* map = OpenMode(1000);
  ASSERT_TRUE(At(map, Holder(1000) + "1000BT")->ActiveSelf());
  // Taps the button on the cover itself, not the card beneath it.
  TapNode(At(map, Holder(1000) + "1000BT/practice"));
  Frames(3);
  EXPECT_TRUE(At(map, "background/mask")->ActiveSelf()) << "the cover's practice button opens the popup";
  EXPECT_FALSE(At(map, std::string(kPopup) + "startBtn")->ActiveSelf()) << "a locked round is practice only";
  ASSERT_TRUE(At(map, std::string(kPopup) + "practiceBtn")->ActiveSelf());
  // Emptied here so that the check below speaks only of the practice tap.
  ClearTips();
  TapNode(At(map, std::string(kPopup) + "practiceBtn"));
  EXPECT_TRUE(Tips().empty()) << "no strength refusal for practice";
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 1000);
  EXPECT_TRUE(GameModel::Ins().PracticeRound);
  EXPECT_EQ(GameMineModel::Ins().Strength, 3);
  EXPECT_EQ(uiRoot->GetComponentsInChildren<LoadingWindow>().size(), 1u);
  EXPECT_TRUE(log.events.empty()) << "no analytics for practice";
}

// Both kinds of card use the same popup nodes. The locked mode card leaves startBtn hidden and
// practiceBtn shown, so the race card has to set both buttons and the title again, or the earlier
// state would show through.
TEST_F(ModeCards, ARaceCardAfterAModeCardShowsTheRealStartOnly) {
  GameMineModel::Ins().CurrentLv = 1;
  GameMapUi* map = OpenMode(1000);
  TapNode(At(map, Holder(1000) + "1000BT/practice"));
  Frames(3);
  TapNode(At(map, std::string(kPopup) + "close"));
  map->OnClickNormalBtn1(100);
  Frames(2);
  Card(map, 1)->GetComponent<GameMapItem>()->OnClickBtn();
  Frames(3);
  EXPECT_TRUE(At(map, std::string(kPopup) + "startBtn")->ActiveSelf());
  EXPECT_FALSE(At(map, std::string(kPopup) + "practiceBtn")->ActiveSelf());
  EXPECT_EQ(TextAt(map, std::string(kPopup) + "level"), "第1关");
}

}  // namespace
