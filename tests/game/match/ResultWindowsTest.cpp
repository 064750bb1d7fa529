// The windows that close a round: the elimination window (pause, revive by video, replay for strength)
// and the result window (win form paying once, the doubled reward, the ranking, the fail form, buttons),
// opened from their real templates over a 1920x1080 UI root, with taps through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiComponents.h"
#include "engine/ui/Text.h"
#include "game/core/GameCoreComponents.h"
#include "game/core/GameHooks.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/PostedMessages.h"
#include "game/core/ResetRegistry.h"
#include "game/core/Utils.h"
#include "game/match/GameDeadUi.h"
#include "game/match/GameModel.h"
#include "game/match/GameResultWindow.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/match/ResultText.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/ui/common/CommonTipWindow.h"
#include "game/ui/common/CommonWindow.h"
#include "game/ui/common/CommonWindows.h"
#include "support/ExpectErrorLog.h"

namespace {

constexpr int64_t kStart = 1'800'000'000'000;  // the round's "go", unix milliseconds

class ResultWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterGameCoreComponents();
    RegisterCommonWindowComponents();
    RegisterMatchComponents();
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    clock->Set(kStart);
    engine::Clock::SetSource(clock);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    GameLanguageModel::Ins().LoadTxtToDic();
    GameLanguageModel::Ins().LoadName();
    engine::Input::SetScreenSize(1920, 1080);
    scene.GetOrAddSystem<engine::EventSystem>();
    scene.GetOrAddSystem<engine::TweenSystem>();
    uiRoot = scene.CreateNode("UiRoot");
    uiRoot->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*uiRoot);
    scene.CreateNode("Ads")->AddComponent<AdPlayerManager>();
    GameModel::Ins().UiRoot = uiRoot;
    // The menus own the level-up window; here the result window only has to ask for it at the right moment.
    GameHooks::Ins().OpenLevelUp = [this](engine::Node* parent, int from) {
      EXPECT_EQ(parent, uiRoot);
      levelUps.push_back(from);
    };
    testsupport::RecordPostedMessages(posted);
    Frames(1);
  }
  void TearDown() override {
    GameHooks::Ins().Reset();
    testsupport::StopRecording();
    engine::Time::SetTimeScale(1.0f);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    engine::Clock::SetSource(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
  }

  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  void Tap(engine::Node* at) {
    ASSERT_NE(at, nullptr);
    const engine::Vec2 p = at->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    engine::Input::InjectTouchDown(0, p);
    Frames(1, 0.01f);
    engine::Input::InjectTouchUp(0, p);
    Frames(1, 0.01f);
  }
  /// The strength the windows will see (recovery brought up to date at the fixture's fixed clock).
  static void SetStrength(int value) {
    GameMineModel& mine = GameMineModel::Ins();
    mine.Strength = value;
    mine.TryAddHp();
    ASSERT_EQ(mine.Strength, value);
  }
  std::vector<std::string> RoundMessages() const {
    std::vector<std::string> out;
    for (const std::string& p : posted)
      if (p.rfind("OnGameReadyReplay", 0) == 0 || p == "OnBeginLevel" || p == "OnBackToMainUi")
        out.push_back(p);
    return out;
  }
  static std::string TextOf(engine::Node* under, const std::string& path) {
    engine::Node* n = under ? under->Find(path) : nullptr;
    return n && n->GetComponent<engine::Text>() ? n->GetComponent<engine::Text>()->text : "<none>";
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(posted.begin(), posted.end(), name));
  }
  template <class T>
  T* Open(const char* path) {
    T* w = Utils::LoadView<T>(path, uiRoot);
    EXPECT_NE(w, nullptr) << path;
    return w;
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Scene scene;
  engine::Node* uiRoot = nullptr;
  std::vector<std::string> posted;
  std::vector<int> levelUps;  // the level left, per level-up window asked for
};

// ---- the elimination window

class DeadWindow : public ResultWindows {
 protected:
  // The player hangs at the respawn wall: no gravity, no control, its controller's respawn point set.
  engine::Node* HangingRunner() {
    engine::Node* runner = scene.CreateNode("Role");
    runner->GetTransform().SetPosition(engine::Vec3(4, -30, 12));
    auto* body = runner->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    GameMineModel::Ins().MineTrans = runner;
    GameModel::Ins().RoleControl = false;
    return runner;
  }
  GameDeadUi* OpenDead() {
    GameDeadUi* w = Open<GameDeadUi>("Prefab/Ui/GameDeadUi");
    Frames(1);
    return w;
  }
};

TEST_F(DeadWindow, PausesAndRevivesOnlyAfterAFinishedVideo) {
  engine::Node* runner = HangingRunner();
  GameDeadUi* w = OpenDead();
  engine::Handle<engine::Node> window = w->GetNode();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the round pauses from the window's first frame";

  // No video: the refusal tip, the window stays, the round stays paused.
  engine::RewardedVideo::SetReadyFromText("never");
  Tap(uiRoot->Find("GameDeadUi/back/Image/watch"));
  EXPECT_TRUE(window);
  EXPECT_TRUE(uiRoot->GetComponentInChildren<CommonTipWindow>()) << "the refusal tip shows";
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

  // A video closed early pays nothing and keeps the window.
  engine::RewardedVideo::SetReadyFromText("always");
  Tap(uiRoot->Find("GameDeadUi/back/Image/watch"));
  ASSERT_TRUE(AdPlayerManager::IsShowingVideo());
  engine::RewardedVideo::CloseNow();
  Frames(2);
  EXPECT_TRUE(window);
  EXPECT_FALSE(GameModel::Ins().RoleControl);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

  // A finished video revives: 1 m above the respawn point, gravity and control back, time runs again.
  Tap(uiRoot->Find("GameDeadUi/back/Image/watch"));
  ASSERT_TRUE(AdPlayerManager::IsShowingVideo());
  engine::RewardedVideo::FinishNow();
  // Without a player controller the runner goes on from where it hangs, 1 m up.
  EXPECT_NEAR(runner->GetTransform().Position().y, -29.0f, 1e-4f);
  Frames(2);
  EXPECT_FALSE(window) << "the window closes on the revive";
  EXPECT_TRUE(GameModel::Ins().RoleControl);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(runner->GetComponent<engine::RigidBody>()->UseGravity());
  EXPECT_TRUE(RoundMessages().empty()) << "a revive goes on in the same round";
}

TEST_F(DeadWindow, ReplaySpendsStrengthOrLeavesTheRoundWithoutIt) {
  // The menus' windows (main menu, strength) are not registered in this program: opening one fails here.
  testsupport::ExpectErrorLog menusNotHere("did not open", 0);
  struct Case {
    int strength;
    int strengthAfter;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {10, 0, {"OnGameReadyReplay 1", "OnBeginLevel"}},
      {25, 15, {"OnGameReadyReplay 1", "OnBeginLevel"}},
      {9, 9, {"OnBackToMainUi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strength);
    posted.clear();
    HangingRunner();
    SetStrength(c.strength);
    GameDeadUi* w = OpenDead();
    engine::Handle<engine::Node> window = w->GetNode();
    Tap(uiRoot->Find("GameDeadUi/back/Image/no"));
    EXPECT_EQ(GameMineModel::Ins().Strength, c.strengthAfter);
    EXPECT_EQ(RoundMessages(), c.messages);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Frames(1);
    EXPECT_FALSE(window) << "the window closes either way";
    const bool tip = uiRoot->GetComponentInChildren<CommonTipWindow>() != nullptr;
    EXPECT_EQ(tip, c.strength < 10) << "only the refusal shows the tip";
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
    Frames(2);
  }
  EXPECT_TRUE(GameLocalSave::HasMsgKey("Replay P")) << "the once-per-install replay marker";
}

// ---- the result window

class ResultWindow : public ResultWindows {
 protected:
  // A round of `level` that the player finished in place `p` after `seconds`, with computer runners
  // arriving at the given seconds.
  void Finished(int level, int p, int seconds, const std::vector<int>& aiSeconds = {}) {
    GameModel& m = GameModel::Ins();
    m.LevelCurrent = level;
    m.CurrentSelfWinNum = p;
    m.EveryGameStartTime = engine::DateTime{kStart};
    m.CurrentSelfWinTime = engine::DateTime{kStart + seconds * 1000LL};
    for (int s : aiSeconds) m.WinTimes.push_back(engine::DateTime{kStart + s * 1000LL});
  }
  GameResultWindow* OpenResult() { return Open<GameResultWindow>(GameResultWindow::Path); }
  CommonWindow* Offer() const { return uiRoot->GetComponentInChildren<CommonWindow>(); }
  engine::Node* Row(GameResultWindow* w, int i) const {
    return w->GetNode()->Find("back/win/0/left/rank/Scroll View/Viewport/Content/" + std::to_string(i));
  }
};

TEST_F(ResultWindow, WinFormPaysOnceAndTheDoubleOnlyAfterAFinishedVideo) {
  struct Case {
    int placing;
    bool big;
    int coin, exp;  // paid at once
  };
  const Case cases[] = {{1, false, 100, 50}, {2, false, 80, 33}, {3, true, 50, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placing);
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());  // a new profile each time
    GameMineModel& mine = GameMineModel::Ins();
    mine.ResetForTests();
    mine.InitData();
    const int coins0 = mine.Coin, gems0 = mine.Gem;
    Finished(c.big ? 20 : 7, c.placing, 65);
    GameResultWindow* w = OpenResult();
    w->SetWin(100, 50, 7, 2);
    w->SetWin(100, 50, 7, 2);  // a second call pays nothing more
    EXPECT_EQ(mine.Coin, coins0 + c.coin);
    EXPECT_EQ(w->PaidExp(), c.exp);
    EXPECT_EQ(mine.Gem, gems0) << "the table's gems are not paid for a round";
    EXPECT_EQ(Count("OnShowWinRoles"), 1);
    Frames(2);
    EXPECT_EQ(Count("OnClearMap"), 1) << "the first frame clears the finished level";
    engine::Node* panel = w->GetNode()->Find("back/win/1");
    EXPECT_EQ(TextOf(panel, "right/line/0/coinVal"), std::to_string(c.coin));
    EXPECT_EQ(TextOf(panel, "right/line/2/expVal"), std::to_string(c.exp));
    EXPECT_EQ(TextOf(panel, "left/line/tip1/time"), "01:05");

    // The offer: an early close pays nothing; a finished video pays the extra once.
    CommonWindow* offer = Offer();
    ASSERT_NE(offer, nullptr);
    engine::RewardedVideo::SetReadyFromText("always");
    offer->OnClickAdBtn();
    engine::RewardedVideo::CloseNow();
    Frames(2);
    EXPECT_EQ(mine.Coin, coins0 + c.coin);
    EXPECT_FALSE(w->DoublePaid());
    // The offer closed with the video; the player asks again through a new one (as a retry would).
    engine::RewardedVideo::CloseNow();
    CommonWindows::ShowVideoOrTip(uiRoot, std::nullopt);  // an unrelated video never pays the window
    engine::RewardedVideo::FinishNow();
    Frames(2);
    EXPECT_FALSE(w->DoublePaid());
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
    Frames(2);
    posted.clear();
    GameModel::Ins().ResetForTests();
    GameModel::Ins().UiRoot = uiRoot;
  }
}

TEST_F(ResultWindow, DoubledRewardPaysTheExtraOnceEvenWhenTheWindowClosedMeanwhile) {
  // The menus' windows (main menu, strength) are not registered in this program: opening one fails here.
  testsupport::ExpectErrorLog menusNotHere("did not open", 0);
  GameMineModel& mine = GameMineModel::Ins();
  mine.InitData();
  Finished(7, 2, 40);
  GameResultWindow* w = OpenResult();
  engine::Handle<engine::Node> window = w->GetNode();
  w->SetWin(100, 50, 0, 2);
  Frames(2);
  const int coins = mine.Coin, gems = mine.Gem;
  engine::RewardedVideo::SetReadyFromText("always");
  Offer()->OnClickAdBtn();
  ASSERT_TRUE(AdPlayerManager::IsShowingVideo());
  w->OnClickBack();  // the window goes while the video plays
  Frames(1);
  EXPECT_FALSE(window);
  engine::RewardedVideo::FinishNow();
  engine::RewardedVideo::FinishNow();  // a repeated notification
  Frames(2);
  EXPECT_EQ(mine.Coin, coins + 80) << "the watched video pays the coins once more";
  EXPECT_EQ(mine.Gem, gems + 5);
  EXPECT_EQ(Count("OnCloseWinRoles"), 1) << "the podium hides with the window";
}

TEST_F(ResultWindow, DoubledRewardLabelsShowWhatWasPaid) {
  GameMineModel& mine = GameMineModel::Ins();
  mine.InitData();
  Finished(7, 2, 40);
  GameResultWindow* w = OpenResult();
  w->SetWin(100, 50, 0, 2);
  Frames(2);
  engine::RewardedVideo::SetReadyFromText("always");
  Offer()->OnClickAdBtn();
  engine::RewardedVideo::FinishNow();
  Frames(2);
  EXPECT_TRUE(w->DoublePaid());
  engine::Node* panel = w->GetNode()->Find("back/win/1");
  EXPECT_EQ(TextOf(panel, "right/line/0/coinVal"), "160");
  EXPECT_EQ(TextOf(panel, "right/line/1/gemVal"), "5");
  EXPECT_EQ(TextOf(panel, "right/line/2/expVal"), "83") << "33 at once and the unscaled 50 for the video";
  ASSERT_NE(Offer(), nullptr) << "the reward notice";
}

TEST_F(ResultWindow, TheLevelUpWindowFollowsTheDoubledRewardOfferHoweverItEnds) {
  enum class End { Declined, BackAfterTheDeclineLink, VideoClosedEarly, NoVideoThenDeclined, VideoWatched };
  struct Case {
    const char* name;
    End end;
    bool levelsUp;
  };
  const Case cases[] = {
      {"declined", End::Declined, true},
      {"back once the decline link shows", End::BackAfterTheDeclineLink, true},
      {"video closed early", End::VideoClosedEarly, true},
      {"no video, then declined", End::NoVideoThenDeclined, true},
      {"video watched", End::VideoWatched, true},
      {"video closed early without a level-up", End::VideoClosedEarly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    GameMineModel& mine = GameMineModel::Ins();
    mine.ResetForTests();
    mine.InitData();
    // 33 experience for a second place; one short of the next level when it should level up.
    mine.CurrentExp = c.levelsUp ? mine.LevelNeedExp - 1 : 0;
    const int levelBefore = mine.CurrentLv;
    Finished(7, 2, 40);
    GameResultWindow* w = OpenResult();
    w->SetWin(100, 50, 0, 2);
    Frames(2);
    CommonWindow* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(levelUps.empty()) << "not while the offer is open";
    switch (c.end) {
      case End::Declined:
        Frames(70);  // the decline link appears after 3 s
        offer->OnClickMask();
        break;
      case End::BackAfterTheDeclineLink:
        EXPECT_TRUE(offer->OnBack());
        Frames(1);
        EXPECT_FALSE(offer->IsClosing()) << "before the link shows, the back action does nothing";
        Frames(70);
        offer->OnBack();
        break;
      case End::VideoClosedEarly:
        engine::RewardedVideo::SetReadyFromText("always");
        offer->OnClickAdBtn();
        Frames(2);
        engine::RewardedVideo::CloseNow();
        break;
      case End::NoVideoThenDeclined:
        engine::RewardedVideo::SetReadyFromText("never");
        offer->OnClickAdBtn();
        Frames(2);
        EXPECT_FALSE(offer->IsClosing()) << "the offer stays after the refusal tip";
        EXPECT_TRUE(levelUps.empty());
        Frames(70);
        offer->OnClickMask();
        break;
      case End::VideoWatched:
        engine::RewardedVideo::SetReadyFromText("always");
        offer->OnClickAdBtn();
        engine::RewardedVideo::FinishNow();
        break;
    }
    Frames(2);
    EXPECT_EQ(levelUps, c.levelsUp ? std::vector<int>{levelBefore} : std::vector<int>{})
        << "once, from the level left";
    levelUps.clear();
    EXPECT_EQ(mine.CurrentLv, levelBefore + (c.levelsUp ? 1 : 0));
    EXPECT_EQ(w->DoublePaid(), c.end == End::VideoWatched);
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
    Frames(2);
    engine::RewardedVideo::SetReadyFromText("always");
    posted.clear();
    GameModel::Ins().ResetForTests();
    GameModel::Ins().UiRoot = uiRoot;
  }
}

TEST_F(ResultWindow, RankingListsTenRunnersInFinishOrder) {
  GameLocalSave::SetRegisterAndLogin(GameLocalSave::Key::RoleName, "Quinn");
  struct Case {
    int placing;
    std::vector<int> aiSeconds;
    std::vector<std::string> times;
  };
  const Case cases[] = {
      {1, {}, {"00:30", "00:33", "00:36", "00:39", "00:42", "00:45", "00:48", "00:51", "00:54", "00:57"}},
      // Third behind two computer runners; the ones after the player keep their own arrival order.
      {3,
       {20, 25, 41, 50},
       {"00:20", "00:25", "00:30", "00:41", "00:50", "00:45", "00:48", "00:51", "00:54", "00:57"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placing);
    GameModel::Ins().ResetForTests();
    GameModel::Ins().UiRoot = uiRoot;
    Finished(7, c.placing, 30, c.aiSeconds);
    GameResultWindow* w = OpenResult();
    w->SetWin(100, 50, 0, 3);
    for (int i = 0; i < 10; ++i) {
      SCOPED_TRACE(i);
      engine::Node* row = Row(w, i);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(TextOf(row, "time"), c.times[static_cast<size_t>(i)]);
      const std::string name = TextOf(row, "name");
      if (i + 1 == c.placing)
        EXPECT_EQ(name, "Quinn");
      else
        EXPECT_TRUE(!name.empty() && name != "Quinn" && name != "<none>") << name;
      for (int badge = 1; badge <= 3; ++badge)
        EXPECT_EQ(row->Find("num/" + std::to_string(badge))->ActiveSelf(), badge == i + 1);
      EXPECT_EQ(row->Find("num/val")->ActiveSelf(), i >= 3);
    }
    EXPECT_EQ(TextOf(w->GetNode(), "back/win/0/left/rank/num"), "第" + std::to_string(c.placing) + "名");
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
    Frames(2);
  }
}

TEST_F(ResultWindow, FailFormShowsTheBestTimeAndItsButtonsLead) {
  // The menus' windows (main menu, strength) are not registered in this program: opening one fails here.
  testsupport::ExpectErrorLog menusNotHere("did not open", 0);
  struct Case {
    int stored;  // -1: never won
    const char* best;
  };
  for (const Case& c : {Case{-1, "--:--"}, Case{83, "01:23"}, Case{999, "--:--"}}) {
    SCOPED_TRACE(c.best);
    if (c.stored >= 0) GameLocalSave::SetGameLevel("GameLevelWinTimeKey_7", c.stored);
    Finished(7, 0, 0);
    GameResultWindow* w = OpenResult();
    w->SetFail();
    Frames(1);
    EXPECT_FALSE(w->GetNode()->Find("back/win")->ActiveSelf());
    EXPECT_TRUE(w->GetNode()->Find("back/fail")->ActiveSelf());
    EXPECT_EQ(TextOf(w->GetNode(), "back/fail/left/line/tip2/maxTime"), c.best);
    EXPECT_EQ(TextOf(w->GetNode(), "back/fail/left/line/level"), "第7关");
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
    Frames(2);
  }

  // Replay: 10 strength, a new HUD and the same level; without strength: the tip, nothing spent, it stays.
  for (int strength : {10, 9}) {
    SCOPED_TRACE(strength);
    posted.clear();
    SetStrength(strength);
    GameResultWindow* w = OpenResult();
    engine::Handle<engine::Node> window = w->GetNode();
    w->SetFail();
    Frames(2);
    Tap(w->GetNode()->Find("back/fail/right/line/again"));
    Frames(1);
    if (strength == 10) {
      EXPECT_EQ(GameMineModel::Ins().Strength, 0);
      EXPECT_EQ(RoundMessages(), (std::vector<std::string>{"OnGameReadyReplay 1", "OnBeginLevel"}));
      EXPECT_FALSE(window);
    } else {
      EXPECT_EQ(GameMineModel::Ins().Strength, 9);
      EXPECT_TRUE(RoundMessages().empty());
      EXPECT_TRUE(window) << "the result window stays for another try";
      EXPECT_TRUE(uiRoot->GetComponentInChildren<CommonTipWindow>());
      // Main menu: the window goes and nothing of a round starts.
      Tap(window->Find("back/fail/left/backBtn"));
      Frames(1);
      EXPECT_FALSE(window);
      EXPECT_TRUE(RoundMessages().empty());
    }
    for (size_t i = 0; i < uiRoot->ChildCount(); ++i) engine::Node::Destroy(uiRoot->Child(i));
    Frames(2);
  }
}

TEST_F(ResultWindow, NextLevelChecksTheLockAndStopsAfterTheLastLevel) {
  // The menus' windows (main menu, strength) are not registered in this program: opening one fails here.
  testsupport::ExpectErrorLog menusNotHere("did not open", 0);
  GameMineModel& mine = GameMineModel::Ins();
  SetStrength(50);
  GameLocalSave::SetGameLevel("GameLevelStarKey_10", 3);  // a big level: 3 stars weigh 5
  GameLocalSave::SetGameLevel("GameLevelStarKey_7", 3);
  EXPECT_EQ(GameModel::WeightedStars(1, 30), 8);
  LevelLockConfig lock;
  lock.Id = "9";
  lock.NeedStar = 9;
  lock.CalStart = 1;
  lock.CalEnd = 30;
  mine.LevelLockConfigs["9"] = lock;

  Finished(8, 1, 30);
  GameResultWindow* w = OpenResult();
  engine::Handle<engine::Node> window = w->GetNode();
  w->SetWin(0, 0, 0, 3);
  Frames(2);
  posted.clear();
  w->OnClickNext();
  EXPECT_TRUE(window) << "locked: the tip, the window stays";
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 8);
  EXPECT_EQ(mine.Strength, 50);
  GameLocalSave::SetGameLevel("GameLevelStarKey_8", 1);
  w->OnClickNext();
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 9);
  EXPECT_EQ(mine.Strength, 40);
  EXPECT_EQ(RoundMessages(), std::vector<std::string>{"OnBeginLevel"});

  // After the last race level: back to the menus, no strength spent, the level id stays.
  Finished(65, 1, 30);
  w = OpenResult();
  w->SetWin(0, 0, 0, 3);
  Frames(2);
  posted.clear();
  w->OnClickNext();
  EXPECT_EQ(GameModel::Ins().LevelCurrent, 65);
  EXPECT_EQ(mine.Strength, 40);
  EXPECT_TRUE(RoundMessages().empty());
}

TEST(ResultText, ClockTextIsTwoDigitMinutesAndSeconds) {
  EXPECT_EQ(ResultText::Clock(0), "00:00");
  EXPECT_EQ(ResultText::Clock(65), "01:05");
  EXPECT_EQ(ResultText::Clock(600), "10:00");
  EXPECT_EQ(ResultText::Clock(-3), "00:00");
}

}  // namespace
