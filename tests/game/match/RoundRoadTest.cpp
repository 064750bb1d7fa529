// One round from the loading screen to the finish, headless: the messages of the road in their order, the
// start slots, the HUD's countdown, counter and clock, the goal, the round's end and what it saves.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "MatchFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/core/LevelRules.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/Utils.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/GameWinItem.h"
#include "game/match/GameWindowCountTimeItem.h"
#include "game/match/GameWindowUi.h"
#include "game/match/LoadingWindow.h"
#include "game/match/MatchConsole.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"

namespace match_test {
namespace {

// Every helper looks its object up again at each call, because the HUD, the goal and the runners
// come and go with the level. A pointer kept across the end of a round may no longer name a live
// node.
class RoundRoadTest : public MatchFixture {
 protected:
  // Null while no HUD is open, so tests also use it as the check that the HUD has opened or
  // closed.
  GameWindowUi* Hud() const { return uiRoot->GetComponentInChildren<GameWindowUi>(); }
  std::string HudText(const char* path) const {
    engine::Node* n = Hud() ? Hud()->GetNode()->Find(path) : nullptr;
    return n && n->GetComponent<engine::Text>() ? n->GetComponent<engine::Text>()->GetText() : "<none>";
  }
  engine::Node* Goal() const { return scene.FindNode("win"); }

  // From `level N` to "go": the loading screen runs, the level loads, the test stands in for the opening
  // camera move (posting "OnBeginTimeCount" once "OnBeginCameraEffect" came), and the countdown ends.
  void StartRound(int level) {
    MatchConsole::Level(std::to_string(level));
    // The counts are compared with exactly 1, so the helper expects a test in which neither
    // message has come yet. A failed ASSERT leaves only this helper; the calling test goes on with
    // its next line.
    ASSERT_TRUE(RunUntil([&] { return Count("OnBeginCameraEffect") == 1; })) << "the level never loaded";
    MsgManager::Ins().ExecuteMsg(MSG::OnBeginTimeCount);
    ASSERT_TRUE(RunUntil([&] { return Count("OnRoleCanBehaviour") == 1; })) << "the countdown never ended";
  }

  // The id is the index in AllAiTrans, which is also the runner's node name. The vector's at()
  // throws for an id beyond the field instead of reading past the end.
  engine::Node* Ai(int id) const { return GameModel::Ins().AllAiTrans.at(static_cast<size_t>(id)).Get(); }
  engine::Node* Player() const { return GameMineModel::Ins().MineTrans.Get(); }
};

// Passed to Names() so that this message stays out of the comparisons of message order.
const std::vector<std::string> kNoise = {"OnLoadingPlayerLight"};

// Drives a whole won round and checks the state at each stage. The steps build on each other: the
// finish time is counted from the start stamped at go, and the place from the arrivals before the
// player's.
TEST_F(RoundRoadTest, ARaceRunsFromTheLoadingScreenToThePlayersFinishWithTheMessagesInOrder) {
  WriteRaceLevel(7);
  GameMineModel::Ins().LevelRewardConfigs["7"] =
      LevelRewardConfig{};  // a level with rewards: the win form would open
  MatchConsole::Level("7");
  // Waiting for this message first, and not straight for the loaded level, catches the moment at
  // which the HUD must already exist.
  ASSERT_TRUE(RunUntil([&] { return Count("OnLoadNewMap") == 1; }));
  EXPECT_TRUE(Hud()) << "the HUD opens before the level loads, so it sees the level's OnRolePosReset";
  EXPECT_FALSE(uiRoot->GetComponentInChildren<LoadingWindow>()) << "the loading screen has closed";
  ASSERT_TRUE(RunUntil([&] { return Count("OnBeginCameraEffect") == 1; }));

  // Loaded: a level with 11 computer runners and the player, nobody released yet.
  GameModel& m = GameModel::Ins();
  // The count includes the player, hence 12 here against 11 entries in AllAiTrans.
  EXPECT_EQ(m.MaxAiLoadCount, 12);
  EXPECT_EQ(m.AllAiTrans.size(), 11u);
  ASSERT_TRUE(Player());
  EXPECT_EQ(HudText("back/title1/level"), "关卡:7");
  EXPECT_EQ(HudText("back/titleCount/count"), "0/10");
  EXPECT_EQ(Hud()->CountdownShown(), -1) << "no countdown before the opening camera move ends";

  // The countdown: 3, 2, 1, go, one a second, then the runners are released and the start is stamped.
  MsgManager::Ins().ExecuteMsg(MSG::OnBeginTimeCount);
  const int64_t countdownStart = clock->NowUnixMillis();
  EXPECT_EQ(Hud()->CountdownShown(), 3);
  // A frame without an explicit time is 0.05 s, so 20 of them make one step of the countdown.
  Frames(20);  // 1 s
  EXPECT_EQ(Hud()->CountdownShown(), 2);
  Frames(20);
  EXPECT_EQ(Hud()->CountdownShown(), 1);
  EXPECT_EQ(Count("OnRoleCanBehaviour"), 0);
  Frames(20);
  EXPECT_EQ(Hud()->CountdownShown(), 0);
  EXPECT_EQ(Count("OnRoleCanBehaviour"), 1);
  // The tolerance of 60 ms leaves room for one frame of 50 ms, since the start can only be stamped
  // on a frame.
  EXPECT_NEAR(static_cast<double>(m.EveryGameStartTime.unixMillis - countdownStart), 3000.0, 60.0);
  Frames(20);
  EXPECT_EQ(Hud()->CountdownShown(), -1) << "go hides a second later";
  EXPECT_EQ(HudText("back/timeItem/label"), "倒计时:06:59");

  // Three computer runners qualify, then the player finishes fourth 65.4 s after go.
  engine::Node* goal = Goal();
  // Arrive() is called directly, without a physics contact. The ids are out of order on purpose:
  // places follow the order of arrival, not the runner's number.
  for (int id : {4, 9, 2}) goal->GetComponent<GameWinItem>()->Arrive(*Ai(id));
  EXPECT_EQ(HudText("back/titleCount/count"), "3/10");
  // The clock is set relative to the stamped start, so the result does not depend on how many
  // frames ran before. The 65.4 s are saved and printed as 65 whole seconds.
  clock->Set(m.EveryGameStartTime.unixMillis + 65400);
  goal->GetComponent<GameWinItem>()->Arrive(*Player());
  // Three runners are through, so the player's place is 3 + 1 = 4.
  EXPECT_EQ(m.CurrentSelfWinNum, 4);
  EXPECT_FALSE(goal->ActiveSelf()) << "the goal closes with the round";
  // Gives the clearing of the level, which follows the round's end by a frame, time to be posted
  // before the list is compared.
  Frames(2);

  EXPECT_EQ(Names(kNoise),
            (std::vector<std::string>{"OnCloseMainUi", "OnCloseMapUi", "OnLoadNewMap", "OnClearMap",
                                      "OnRolePosReset", "OnBeginCameraEffect", "OnBeginTimeCount",
                                      "OnRoleCanBehaviour", "OnSomeBodyWin", "OnSomeBodyWin", "OnSomeBodyWin",
                                      "OnGameWin", "OnClearMap"}))
      << "the finished level is cleared one frame after the round's end, as the result window does";
  // The last message is OnClearMap, so the one before it is OnGameWin. Its argument 1000 marks the
  // player as the one who ended the round, where a computer runner would give its own id.
  EXPECT_EQ(posted[posted.size() - 2].ints, std::vector<int>{1000});
  // Fourth place earns one star; the place and the time are stored under keys of their own.
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelStarKey_7", 0), 1);
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelWinNumKey_7", 0), 4);
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelWinTimeKey_7", 0), 65);
  // Finishing level 7 stores 8, one past the finished level.
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelClearMax", 0), 8);
  EXPECT_EQ(GameRoot::LastOutcome(), "win");
  EXPECT_FALSE(Hud()) << "the HUD closes at the round's end";
  const std::string round = MatchConsole::Round();
  EXPECT_NE(round.find("CurrentSelfWinNum: 4\n"), std::string::npos) << round;
  EXPECT_NE(round.find("Time: 65 s\n"), std::string::npos) << round;
  EXPECT_NE(round.find("Outcome: win"), std::string::npos) << round;
}

// Checks the slot arithmetic alone for each field size and player slot, then checks that loaded
// levels really place their runners by it.
TEST_F(RoundRoadTest, RunnersStandOnDistinctStartSlotsForEveryFieldSize) {
  for (int runners : {12, 18, 24}) {
    for (int player = 0; player < runners; ++player) {
      // The set starts with the player's slot, so a computer runner put on it leaves the set one
      // short. With 12 runners, 11 computer slots and the player's must give 12 different values
      // from 0 to 11.
      std::set<int> taken = {player};
      // The computer runners are numbered 0 to runners - 2, because the player takes one place of
      // the field.
      for (int i = 0; i <= runners - 2; ++i) {
        const int s = LevelRules::ComputerSlot(i, player, runners);
        EXPECT_TRUE(s >= 0 && s < runners);
        taken.insert(s);
      }
      EXPECT_EQ(taken.size(), static_cast<size_t>(runners)) << runners << " runners, player on " << player;
    }
  }
  // Rows of six, 5 m apart, on the start line.
  EXPECT_EQ(LevelRules::StartRowPath(0), "cAndR/0");
  // The row is the slot divided by six: 17 / 6 = 2 and 23 / 6 = 3.
  EXPECT_EQ(LevelRules::StartRowPath(17), "cAndR/2");
  EXPECT_EQ(LevelRules::StartRowPath(23), "cAndR/3");
  // The position is local to the row's node, so only x changes within a row: -12 + 5 * (slot % 6).
  // Slot 11 is column 5 of its row and gives -12 + 25 = 13.
  EXPECT_EQ(LevelRules::StartLocalPosition(0), engine::Vec3(-12, -278.47f, 0));
  EXPECT_EQ(LevelRules::StartLocalPosition(11), engine::Vec3(13, -278.47f, 0));

  // In a loaded level (no computer-runner controller yet) the runners stand on those slots.
  for (int level : {7, 15, 25}) {
    WriteRaceLevel(level);
    GameModel& m = GameModel::Ins();
    // The level is put into the model before the next two calls, as neither of them is given a
    // level number. No loading screen runs here; the message alone loads the map.
    m.LevelCurrent = level;
    m.SetAiCountAndRandom();
    MsgManager::Ins().ExecuteMsg(MSG::OnLoadNewMap);
    Frames(1);
    const int player = GameMineModel::Ins().RolePosIndex;
    EXPECT_TRUE(player >= 0 && player < m.MaxAiLoadCount);
    // Row name and x are stored together because x repeats in each row: slots 0 and 6 both stand
    // at -12.
    std::set<std::pair<std::string, float>> spots;
    for (size_t i = 0; i < m.AllAiTrans.size(); ++i) {
      engine::Node* ai = m.AllAiTrans[i].Get();
      ASSERT_TRUE(ai);
      EXPECT_EQ(ai->Name(), std::to_string(i));
      // The expected slot is computed again from the player's actual slot, so the test holds
      // wherever the player was put.
      const int s = LevelRules::ComputerSlot(static_cast<int>(i), player, m.MaxAiLoadCount);
      EXPECT_EQ(ai->Parent()->Name(), std::to_string(s / 6));
      EXPECT_EQ(ai->GetTransform().LocalPosition(), LevelRules::StartLocalPosition(s));
      spots.insert({ai->Parent()->Name(), ai->GetTransform().LocalPosition().x});
    }
    EXPECT_EQ(spots.size(), m.AllAiTrans.size()) << "level " << level;
    // Together with the distinct spots this shows that no runner is missing and no two share a
    // place.
    EXPECT_EQ(m.AllAiTrans.size(), static_cast<size_t>(m.MaxAiLoadCount - 1));
  }
}

// Level 25 has a field large enough for runner 17 to exist; level 7, with 11 computer runners,
// would not do.
TEST_F(RoundRoadTest, TheTenthComputerRunnerThroughTheGoalEndsTheRoundAsALoss) {
  WriteRaceLevel(25);
  StartRound(25);
  engine::Node* goalNode = Goal();
  GameWinItem* goal = goalNode->GetComponent<GameWinItem>();
  for (int id = 0; id < 9; ++id) goal->Arrive(*Ai(id));
  // Runner 3 is already among the nine. Had it been counted again, it would have been the tenth
  // arrival and ended the round here.
  goal->Arrive(*Ai(3));  // touching the goal twice counts once
  EXPECT_EQ(GameModel::Ins().CurrentWinCount, 9);
  EXPECT_EQ(Count("OnSomeBodyWin"), 9);
  EXPECT_EQ(Count("OnGameWin"), 0);
  goal->Arrive(*Ai(17));
  EXPECT_EQ(Count("OnGameWin"), 1);
  // No frame has run since the last arrival, so the clearing of the level is not posted yet and
  // OnGameWin is still the last message.
  EXPECT_EQ(posted.back().name, "OnGameWin");
  // The argument is the id of the runner whose arrival filled the last place.
  EXPECT_EQ(posted.back().ints, std::vector<int>{17});
  // Zero means that the player has no place in this round.
  EXPECT_EQ(GameModel::Ins().CurrentSelfWinNum, 0);
  EXPECT_FALSE(goalNode->ActiveSelf()) << "an eleventh runner finds the goal closed";
  EXPECT_EQ(GameRoot::LastOutcome(), "fail");
  EXPECT_FALSE(GameLocalSave::HasKey("GameLevelStarKey_25")) << "a lost round saves nothing";
  // The list keeps the order of arrival and holds runner 3 once, despite its second touch.
  EXPECT_EQ(GameModel::Ins().WinIds, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 17}));
}

// Nobody arrives in this round, so the clock alone ends it. The frames of 0.25 s add up exactly in
// binary, which lets the test name the label at each point.
TEST_F(RoundRoadTest, TheRoundClockEndsTheRoundAfterSevenMinutesWithMinusOne) {
  WriteRaceLevel(7);
  StartRound(7);
  auto* clockItem = uiRoot->GetComponentInChildren<GameWindowCountTimeItem>();
  ASSERT_TRUE(clockItem);
  EXPECT_EQ(clockItem->SecondsLeft(), 420);
  // A language switch mid-round shows at once and stays on the ticks that follow.
  GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, GameLanguageModel::English);
  MsgManager::Ins().ExecuteMsg(MSG::OnChangeLanguage);
  const std::string english = GameLanguageModel::Ins().GetRealLanguage("倒计时:");
  // If the text had no translation, the label checks below would pass without any language switch,
  // so the test stops here in that case.
  ASSERT_NE(english, "倒计时:");
  EXPECT_EQ(HudText("back/timeItem/label"), english + "07:00");
  // Four frames of 0.25 s are one second, the first tick after the switch.
  Frames(4, 0.25f);
  EXPECT_EQ(HudText("back/timeItem/label"), english + "06:59");
  GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, GameLanguageModel::SimplifiedChinese);
  MsgManager::Ins().ExecuteMsg(MSG::OnChangeLanguage);
  EXPECT_EQ(HudText("back/timeItem/label"), "倒计时:06:59");
  // 418 s on top of the one second already played make 419, which leaves 00:01 of the 420.
  Frames(4 * 418, 0.25f);  // frame times above 1/3 s are clamped by the engine
  EXPECT_EQ(HudText("back/timeItem/label"), "倒计时:00:01");
  EXPECT_EQ(Count("OnGameTimeOver"), 0);
  Frames(4, 0.25f);
  EXPECT_EQ(Count("OnGameTimeOver"), 1);
  const auto names = Names(kNoise);
  ASSERT_GE(names.size(), 2u);
  // Looks for the neighbour of the time-out: OnGameWin must follow directly, with no other message
  // between them. The end of the list is ruled out before the next element is read.
  auto over = std::find(names.begin(), names.end(), "OnGameTimeOver");
  ASSERT_NE(over, names.end());
  ASSERT_NE(over + 1, names.end());
  EXPECT_EQ(*(over + 1), "OnGameWin");
  const auto win =
      std::find_if(posted.begin(), posted.end(), [](const Posted& p) { return p.name == "OnGameWin"; });
  // The argument -1 stands for a round that no runner ended.
  EXPECT_EQ(win->ints, std::vector<int>{-1});
  EXPECT_EQ(GameRoot::LastOutcome(), "fail");
  EXPECT_FALSE(GameLocalSave::HasKey("GameLevelStarKey_7"));
  // Ten more seconds of frames, enough for a clock still running at zero to post again.
  Frames(40, 0.25f);
  EXPECT_EQ(Count("OnGameWin"), 1) << "the clock posts its time-out once";
}

// Frame times that do not divide a second: a clock that waited a fresh second after each tick would add the
// overshoot of every tick to the round (at 1/30 s seven minutes lasted 434 s).
class RoundClockAtFrameTime : public RoundRoadTest, public ::testing::WithParamInterface<float> {};

// Compares the clock with the engine's own game time on each frame, so that drift shows in the
// middle of the round and not just at its end.
TEST_P(RoundClockAtFrameTime, SevenMinutesAre420SecondsOfGameTime) {
  const float dt = GetParam();
  WriteRaceLevel(7);
  StartRound(7);
  auto* clockItem = uiRoot->GetComponentInChildren<GameWindowCountTimeItem>();
  ASSERT_TRUE(clockItem);
  // StartRound returns once the runners are released, so this is the zero point for all times
  // below.
  const double go = engine::Time::TimeSinceStart();
  // Mismatches are counted and checked once after the loop; at 1/144 s the round has about 60,000
  // frames, and a check in each could flood the output.
  int wrong = 0;
  // The limit of 425 s ends the loop even if the time-out never comes; the search below then finds
  // nothing and fails the test.
  while (Count("OnGameTimeOver") == 0 && engine::Time::TimeSinceStart() - go < 425) {
    Frames(1, dt);
    // The seconds left are 420 minus the whole seconds played: after 1.05 s the clock must show
    // 419, after 419.5 s it must show 1.
    const double elapsed = engine::Time::TimeSinceStart() - go;
    // The clock shows the whole seconds left (frames ending a hair from a whole second are not judged).
    if (std::abs(elapsed - std::round(elapsed)) > 1e-3 && Count("OnGameTimeOver") == 0 &&
        clockItem->SecondsLeft() != 420 - static_cast<int>(elapsed))
      ++wrong;
  }
  EXPECT_EQ(wrong, 0) << "frames whose clock was off the whole seconds since go";
  const auto over =
      std::find_if(posted.begin(), posted.end(), [](const Posted& p) { return p.name == "OnGameTimeOver"; });
  ASSERT_NE(over, posted.end());
  // The small allowance covers rounding in the summed frame times. With frames of 1/30 s the
  // time-out must then lie between 420 s and about 420.033 s.
  EXPECT_GE(over->at - go, 420.0 - 1e-3);
  EXPECT_LT(over->at - go, 420.0 + dt) << "the time-out comes in the first frame at or after 420 s";
}

// 0.07 s is the coarsest case: the first second is reached only at frame 15, at 1.05 s, an
// overshoot of 0.05 s that must not carry over into the next second.
INSTANTIATE_TEST_SUITE_P(FrameTimes, RoundClockAtFrameTime,
                         ::testing::Values(1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.016666f, 0.07f));

// Uses level 0, whose round starts and ends by the same messages as a race but has no field and no
// time limit.
TEST_F(RoundRoadTest, TheClockRunsOnlyInRaceLevels) {
  // The tutorial: no computer runners, no clock, no settings button.
  WriteRaceLevel(0);
  StartRound(0);
  EXPECT_TRUE(GameModel::Ins().AllAiTrans.empty());
  engine::Node* clockNode = Hud()->GetNode()->Find("back/timeItem");
  // Two seconds of play, so that a clock switched on by a later frame would be noticed too.
  Frames(40);
  EXPECT_FALSE(clockNode->ActiveSelf());
  EXPECT_FALSE(Hud()->GetNode()->Find("back/setBtn")->ActiveSelf());
  EXPECT_EQ(GameMineModel::Ins().RolePosIndex, 2) << "the tutorial's runner always starts on slot 2";

  // Its win leads through the loading screen towards the main menu (not built yet: logged, no crash).
  Goal()->GetComponent<GameWinItem>()->Arrive(*Player());
  EXPECT_EQ(GameRoot::LastOutcome(), "tutorial");
  ASSERT_TRUE(uiRoot->GetComponentInChildren<LoadingWindow>());
  // The second argument bounds the wait, so a loading screen that never closes fails the test
  // instead of hanging it.
  EXPECT_TRUE(RunUntil([&] { return !uiRoot->GetComponentInChildren<LoadingWindow>(); }, 200));
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelStarKey_0", 0), 3);
}

// Arrival comes from the physics engine here, where other tests call Arrive() themselves, so this
// covers the tag filter in front of it.
TEST_F(RoundRoadTest, OnlyRunnersTaggedMainOrAiCountAtTheGoal) {
  // Real trigger contacts: bodies with different tags are moved through the goal of a loaded level.
  WriteRaceLevel(7);
  StartRound(7);
  struct Case {
    const char* tag;
    int wins;       // CurrentWinCount afterwards
    bool finished;  // the round ended for the player
  };
  // The cases share one round, so the counts add up and the order matters. "Main" comes last
  // because the player's arrival closes the goal. It leaves CurrentWinCount at 1, which counts
  // computer runners only.
  const Case cases[] = {{"Untagged", 0, false},
                        {"Player", 0, false},
                        {"Respawn", 0, false},
                        {"Ai", 1, false},
                        {"Main", 1, true}};
  engine::Node* goal = Goal();
  const engine::Vec3 goalPos = goal->GetTransform().Position();
  for (const Case& c : cases) {
    // The two accepted tags use the level's real runners. The rest are fresh copies of the
    // computer runner's prefab with the tag replaced, so the tag is what sets them apart from a
    // runner that counts.
    engine::Node* body = c.tag == std::string("Main") ? Player()
                         : c.tag == std::string("Ai")
                             ? Ai(5)
                             : Utils::InstantiateObj("Prefab/Roles/Ai", &scene.Root());
    if (std::string(c.tag) != "Ai" && std::string(c.tag) != "Main") body->SetTag(c.tag);
    // The body is placed 6 m before the goal, in it, and 6 m behind it, with frames between the
    // moves so that the physics steps see it enter and leave.
    body->GetTransform().SetPosition(goalPos + engine::Vec3(0, 0, 6));
    Frames(2, 0.02f);
    body->GetTransform().SetPosition(goalPos);
    Frames(3, 0.02f);
    body->GetTransform().SetPosition(goalPos + engine::Vec3(0, 0, -6));
    Frames(2, 0.02f);
    EXPECT_EQ(GameModel::Ins().CurrentWinCount, c.wins) << c.tag;
    EXPECT_EQ(Count("OnGameWin") == 1, c.finished) << c.tag;
  }
  // Runner 5 was through before, so the player is second.
  EXPECT_EQ(GameModel::Ins().CurrentSelfWinNum, 2);
}

// Opens the HUD without loading a level: what it shows comes from the level number and the counts
// put into the model beforehand.
TEST_F(RoundRoadTest, HudLabelsAndCounterFollowTheKindOfLevel) {
  struct Case {
    int level;
    bool tip, levelLabel, modeLabel;
    const char* mode;
    const char* caption;
    const char* counter;
  };
  // In the special levels the thousands pick the mode and the rest the difficulty: 2002 is mode 2
  // at its hardest, 3000 is mode 3 at its easiest.
  const Case cases[] = {{0, true, false, false, "", "晋级", "0/10"},
                        {7, true, true, false, "", "晋级", "0/10"},
                        {1001, false, false, true, "记忆挑战 (普通)", "剩下", "24/24"},
                        {2002, false, false, true, "蜂巢坠落 (困难)", "剩下", "24/24"},
                        {3000, false, false, true, "幽灵追击 (简单)", "存活", "5/24"}};
  for (const Case& c : cases) {
    GameModel& m = GameModel::Ins();
    m.LevelCurrent = c.level;
    // This count leaves out the player, so 23 appears as "24/24". The 3000 case takes its first
    // number from NowPeople and shows "5/24".
    m.CurrentHaveRoleCount = 23;
    m.NowPeople = 5;
    GameWindowUi* hud = Utils::LoadView<GameWindowUi>("Prefab/Ui/GameWindowUi", uiRoot);
    ASSERT_TRUE(hud);
    MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
    Frames(1);  // the first frame sets the counter form of the level
    engine::Node& w = *hud->GetNode();
    EXPECT_EQ(w.Find("back/title1/Text")->ActiveSelf(), c.tip) << c.level;
    EXPECT_EQ(w.Find("back/title1/level")->ActiveSelf(), c.levelLabel) << c.level;
    EXPECT_EQ(w.Find("back/title1/levelSpecial")->ActiveSelf(), c.modeLabel) << c.level;
    if (c.modeLabel) {
      EXPECT_EQ(w.Find("back/title1/levelSpecial")->GetComponent<engine::Text>()->GetText(), c.mode);
    }
    EXPECT_EQ(w.Find("back/titleCount/Text")->GetComponent<engine::Text>()->GetText(), c.caption) << c.level;
    EXPECT_EQ(w.Find("back/titleCount/count")->GetComponent<engine::Text>()->GetText(), c.counter) << c.level;
    EXPECT_EQ(w.Find("back/new1")->ActiveSelf(), c.level == 0) << "tutorial hints";
    if (c.level == 1001) {
      // One computer runner drops out: the count falls from 23 to 22, and with the player the HUD
      // shows 23.
      MsgManager::Ins().ExecuteMsg(MSG::OnSpecialAiRoleFail);
      EXPECT_EQ(w.Find("back/titleCount/count")->GetComponent<engine::Text>()->GetText(), "23/24")
          << "the scene root lowers the count before the HUD shows it";
    }
    // Also clears the way for the next case, which must find no older HUD under uiRoot.
    MsgManager::Ins().ExecuteMsg(MSG::OnMainRoleFail);
    Frames(1);
    EXPECT_FALSE(uiRoot->GetComponentInChildren<GameWindowUi>()) << "a fall-out closes the HUD";
  }
}

// Both hooks are set for the whole test, so a click that reached the wrong controller would show
// up in the totals.
TEST_F(RoundRoadTest, JumpButtonAsksTheModesControllerForAJump) {
  int raceJumps = 0;
  std::vector<bool> ghostJumps;
  GameHooks::Ins().WantJump = [&] { ++raceJumps; };
  GameHooks::Ins().GhostWantJump = [&](bool wanted) { ghostJumps.push_back(wanted); };
  for (int level : {7, 3001}) {
    GameModel::Ins().LevelCurrent = level;
    // True only for level 3001, so the value the ghost hook receives can be traced to this flag.
    GameModel::Ins().RoleControl = level == 3001;
    GameWindowUi* hud = Utils::LoadView<GameWindowUi>("Prefab/Ui/GameWindowUi", uiRoot);
    Frames(1);  // buttons are wired in the first frame
    hud->GetNode()->Find("back/jump")->GetComponent<engine::Button>()->onClick.Invoke();
    MsgManager::Ins().ExecuteMsg(MSG::OnMainRoleFail);
    Frames(1);
  }
  EXPECT_EQ(raceJumps, 1);
  EXPECT_EQ(ghostJumps, std::vector<bool>{true}) << "the ghost controller's request follows RoleControl";
}

// Two computer runners are left. The first fall leaves one and the round goes on; the second
// leaves none, and the player wins in first place with three stars.
TEST_F(RoundRoadTest, LastOneStandingMakesThePlayerTheWinner) {
  GameModel& m = GameModel::Ins();
  m.LevelCurrent = 2001;
  m.CurrentHaveRoleCount = 2;
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialAiRoleFail);
  EXPECT_EQ(Count("OnGameWin"), 0);
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialAiRoleFail);
  ASSERT_EQ(Count("OnGameWin"), 1);
  EXPECT_EQ(posted.back().ints, std::vector<int>{1000});
  EXPECT_EQ(m.CurrentSelfWinNum, 1);
  EXPECT_EQ(GameLocalSave::GetGameLevel("GameLevelStarKey_2001", 0), 3);
}

TEST_F(RoundRoadTest, PodiumShowsThePlayerAndTheFirstArrivalsInTheirPlaces) {
  // Filled by the hook below and keyed by the name of the podium place, "1" to "3".
  std::map<std::string, RandomSkinData> shown;
  GameHooks::Ins().ShowLook = [&](engine::Node& place, const RandomSkinData& look) {
    shown[place.Name()] = look;
  };
  GameModel& m = GameModel::Ins();
  GameMineModel& mine = GameMineModel::Ins();
  // No drawn look uses role 5000, so the player's look cannot be mistaken for that of a computer
  // runner.
  mine.CurrentRoleId = 5000;
  mine.CurrentSkinId = "001";
  mine.CurrentColorId = "";
  m.AiRandomSkin = {{0, {1000, "001", "001"}},
                    {1, {1001, "001", "002"}},
                    {2, {2000, "001", "002"}},
                    {3, {1000, "003", ""}},
                    {4, {3000, "001", "003"}}};
  m.WinIds = {4};  // runner 4 came first, the player second
  // The player's place is kept apart from WinIds, so the podium has to merge the two: WinIds fills
  // place 1 and the player place 2.
  m.CurrentSelfWinNum = 2;
  engine::Node* podium = gameRoot->WinShowObj.Get();
  EXPECT_FALSE(podium->ActiveSelf()) << "hidden from start-up on";
  MsgManager::Ins().ExecuteMsg(MSG::OnShowWinRoles);
  EXPECT_TRUE(podium->ActiveSelf());
  EXPECT_EQ(shown["1"], (RandomSkinData{3000, "001", "003"})) << "the first arrival's drawn look";
  EXPECT_EQ(shown["2"], (RandomSkinData{5000, "001", ""})) << "the player's own look on its place";
  EXPECT_EQ(shown["3"], (RandomSkinData{2000, "001", "002"}))
      << "no third arrival: the look drawn for runner 2";
  MsgManager::Ins().ExecuteMsg(MSG::OnCloseWinRoles);
  EXPECT_FALSE(podium->ActiveSelf());

  // With no looks drawn at all (a round started without the cards) every free place gets a random look.
  m.AiRandomSkin.clear();
  m.WinIds.clear();
  m.CurrentSelfWinNum = 1;
  MsgManager::Ins().ExecuteMsg(MSG::OnShowWinRoles);
  EXPECT_EQ(shown["1"], (RandomSkinData{5000, "001", ""}));
  for (const char* place : {"2", "3"}) {
    // The thousands of the role id give its family: 2000 / 1000 = 2.
    const int family = shown[place].RoleId / 1000;
    EXPECT_TRUE(family >= 1 && family <= 3) << place;
  }
  // The hook refers to the local map, so it is removed before the map goes out of scope.
  GameHooks::Ins().ShowLook = nullptr;
}

TEST_F(RoundRoadTest, LeavingTheRoundClosesTheHudAndClearsTheLevel) {
  WriteRaceLevel(7);
  StartRound(7);
  // Drops the messages of the start, so the list below holds just what leaving the round causes.
  posted.clear();
  MsgManager::Ins().ExecuteMsg(MSG::OnBackToMainUi);
  Frames(1);
  EXPECT_FALSE(Hud());
  EXPECT_EQ(Names(), (std::vector<std::string>{"OnBackToMainUi", "OnClearMap"}));
  EXPECT_EQ(gameRoot->GameScene->ChildCount(), 0u) << "the level is gone";
  // The list itself is not emptied; its handles report that their nodes are gone, so code that
  // walks it after a round must check each entry.
  EXPECT_TRUE(GameModel::Ins().AllAiTrans.front().IsGone()) << "and so are its runners";
}

// Covers empty text, text without a number, trailing characters, a negative number and a number
// that is no level. A plain std::stoi would accept "7x" as 7, so the whole string has to be
// checked.
TEST_F(RoundRoadTest, ConsoleLevelRejectsBadInput) {
  for (const char* bad : {"", "x", "7x", "-1", "4242"})
    EXPECT_THROW(MatchConsole::Level(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace match_test
