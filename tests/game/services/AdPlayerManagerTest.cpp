// The advert manager: each reward action is paid once, by the video shown for it, and never by an early
// close, a refused show or a repeated notification; the shown-video counter and the analytics event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/RewardedVideo.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AdPlayerManager.h"
#include "game/services/AdsConsole.h"

namespace {

using engine::RewardedVideo;

// Plays simulated rewarded videos through the advert manager and checks which callbacks run, how
// often and in what order. A test hands AdPlayerManager::ShowVideoAd an action, ends the video
// through RewardedVideo or the console, and reads the names gathered in paid; a log listener and a
// message listener count analytics events and icon refreshes. The provider, the pending actions,
// the profile and the store outlive a single test, so SetUp resets them before adding the manager
// component, whose enabling initialises the provider, and TearDown resets them again.
class AdPlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    GameMineModel::Ins().ResetForTests();
    GameLanguageModel::Ins().LoadTxtToDic();
    RewardedVideo::Reset();
    AdPlayerManager::ResetForTests();
    logListener_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) {
      // The whole line must match, so other custom events in the log are not counted.
      if (line == "自定义:all ad times") ++adTimesEvents;
    });
    // The owner and the id 1 are repeated in TearDown, where the callback is removed with a null
    // function; the two places have to stay in step.
    MsgManager::Ins().AddMsgListen(MSG::OnPopUpdateIcon,
                                   CallBack(this, 1, [this](const MsgArgs&) { ++iconUpdates; }));
    // Comes after RewardedVideo::Reset, since adding the component initialises the provider and a
    // later reset would undo that.
    manager = scene.CreateNode("AdPlayerManager")->AddComponent<AdPlayerManager>();
  }
  void TearDown() override {
    MsgManager::Ins().RemoveMsgListen(MSG::OnPopUpdateIcon, CallBack(this, 1, nullptr));
    engine::Log::RemoveListener(logListener_);
    RewardedVideo::Reset();
    AdPlayerManager::ResetForTests();
    GameMineModel::Ins().ResetForTests();
    engine::KeyValueStore::SetDefault(nullptr);
  }
  /// A reward action that records its name.
  CallBack Action(const std::string& name) {
    // The id grows with the names paid so far and the name's length: "double" with nothing paid
    // gives 0 + 100 + 6 = 106. Starting at 100 keeps it apart from the ids 1 and 7 used elsewhere
    // in the fixture and tests.
    return CallBack(this, static_cast<int>(paid.size() + 100 + name.size()),
                    [this, name](const MsgArgs& args) {
                      // Reward and end actions are called without arguments.
                      EXPECT_TRUE(args.empty());
                      paid.push_back(name);
                    });
  }
  void Frames(int n) {
    // Each frame is a tenth of a second, so Frames(15) plays 1.5 s.
    for (int i = 0; i < n; ++i) scene.RunFrame(0.1f);
  }

  engine::Scene scene;
  AdPlayerManager* manager = nullptr;
  // Names in the order their actions ran, so a comparison checks sequence as well as count.
  std::vector<std::string> paid;
  int adTimesEvents = 0;
  int iconUpdates = 0;
  int logListener_ = 0;
};

TEST_F(AdPlayerManagerTest, EnablingInitialisesTheSdkWithTheAppKey) {
  EXPECT_TRUE(RewardedVideo::IsInitialised());
  EXPECT_EQ(RewardedVideo::AppKey(), manager->AppKey);
  EXPECT_TRUE(AdPlayerManager::VideoAdIsReady());
}

TEST_F(AdPlayerManagerTest, AFinishedVideoPaysItsOwnActionOnceAndAnEarlyCloseOrRefusalPaysNothing) {
  RewardedVideo::SetClipSeconds(1.0f);
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("revive")));
  EXPECT_EQ(AdPlayerManager::PendingCount(), 1u);
  EXPECT_TRUE(AdPlayerManager::IsShowingVideo());
  Frames(3);
  // Only 0.3 s of the 1 s clip have played.
  RewardedVideo::CloseNow();  // the player closes it early
  // Two more seconds go past the moment the clip would have ended, which shows that no reward
  // turns up after the close.
  Frames(20);
  EXPECT_TRUE(paid.empty());
  EXPECT_EQ(AdPlayerManager::PendingCount(), 0u) << "the closed video takes its action with it";

  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("double")));
  Frames(15);  // the clip plays to its end on its own
  EXPECT_EQ(paid, (std::vector<std::string>{"double"})) << "a later video never pays the earlier caller";
  EXPECT_EQ(adTimesEvents, 1);

  // With no video available the show must return false and leave nothing pending, or a later video
  // could pay the refused action.
  RewardedVideo::SetReadyFromText("never");
  EXPECT_FALSE(AdPlayerManager::VideoAdIsReady());
  EXPECT_FALSE(AdPlayerManager::ShowVideoAd(Action("refused")));
  EXPECT_EQ(AdPlayerManager::PendingCount(), 0u);
  Frames(15);
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_EQ(adTimesEvents, 1);
}

TEST_F(AdPlayerManagerTest, ARewardHeardTwiceIsPaidOnce) {
  // A second manager on another node also hears every notification.
  scene.CreateNode("Second")->AddComponent<AdPlayerManager>();
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("coins")));
  // No frame runs before the checks: the reward reaches both managers within this call, and the
  // pending action they share can be taken only once.
  RewardedVideo::FinishNow();
  EXPECT_EQ(paid, (std::vector<std::string>{"coins"}));
  EXPECT_EQ(adTimesEvents, 1);
  EXPECT_EQ(AdPlayerManager::RewardedCount(), 1);
}

// The stand-in's three faults: the reward reported after the close (paid once), the same reward reported
// again (nothing more), and a close with no reward at all (nothing, and nothing left to pay a later one).
TEST_F(AdPlayerManagerTest, ALateRewardPaysOnceARepeatedOneNothingAndAMissingOneNothingLater) {
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("late")));
  // Here the close is reported before the reward, so the close alone must not make the manager
  // forget an action whose video was watched through.
  ASSERT_TRUE(RewardedVideo::FinishLate());
  EXPECT_EQ(paid, (std::vector<std::string>{"late"})) << "watched to the end: paid though closed first";
  EXPECT_EQ(AdPlayerManager::PendingCount(), 0u);
  // The true result confirms that the notification really went out, so an unchanged paid means the
  // manager ignored it.
  ASSERT_TRUE(RewardedVideo::RepeatReward());
  ASSERT_TRUE(RewardedVideo::RepeatReward());
  EXPECT_EQ(paid.size(), 1u) << "a repeated notification pays nothing";
  EXPECT_EQ(AdPlayerManager::RewardedCount(), 1);

  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("missing")));
  ASSERT_TRUE(RewardedVideo::CloseNow());  // its reward never comes
  EXPECT_EQ(AdPlayerManager::PendingCount(), 0u) << "nothing waits on screen";
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("next")));
  ASSERT_TRUE(RewardedVideo::FinishNow());
  EXPECT_EQ(paid, (std::vector<std::string>{"late", "next"})) << "the next video pays only its own caller";
  // Repeats the reward of "next" when nothing is pending; neither the payments nor the event count
  // may move.
  ASSERT_TRUE(RewardedVideo::RepeatReward());
  EXPECT_EQ(paid.size(), 2u);
  // Three videos were shown but only two rewarded, "late" and "next"; the closed one sends no
  // event.
  EXPECT_EQ(adTimesEvents, 2);
}

TEST_F(AdPlayerManagerTest, ShownVideosAreCountedAndSavedWhetherOrNotTheRewardFollows) {
  struct Case {
    bool finish;
    bool withAction;
  };
  // All four combinations. Only the first row pays an action, while the first and third both
  // finish and so send the event.
  const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  int shown = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.withAction ? AdPlayerManager::ShowVideoAd(Action("x"))
                             : AdPlayerManager::ShowVideoAd(std::nullopt));
    ++shown;
    // Checked while the video is still on screen, so counting belongs to the show and cannot
    // depend on how the video ends.
    EXPECT_EQ(GameMineModel::Ins().GameAdWatchCount, shown);
    // The default of -1 tells a count that was never saved from a saved number.
    EXPECT_EQ(GameLocalSave::GetInt(GameLocalSave::Key::GameWatchAdCount, -1), shown);
    EXPECT_EQ(iconUpdates, shown) << "the watch-advert icon refreshes on every shown video";
    c.finish ? RewardedVideo::FinishNow() : RewardedVideo::CloseNow();
  }
  EXPECT_EQ(paid.size(), 1u) << "only the finished video with an action runs one";
  EXPECT_EQ(adTimesEvents, 2) << "one event per rewarded video, with or without an action";
  RewardedVideo::SetReadyFromText("never");
  EXPECT_FALSE(AdPlayerManager::ShowVideoAd(std::nullopt));
  EXPECT_EQ(GameMineModel::Ins().GameAdWatchCount, shown) << "a refused video is not counted";
  EXPECT_EQ(iconUpdates, shown);
}

TEST_F(AdPlayerManagerTest, AnActionOwnedByAWindowClosedBeforeTheRewardIsDropped) {
  engine::Node* window = scene.CreateNode("GameDeadUi");
  auto* owner = window->AddComponent<AdPlayerManager>();  // any component stands for the window
  // The owner ties the action to the window's life; the video itself goes on after the window has
  // gone.
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("revive"), owner));
  engine::Node::Destroy(window);
  // One frame lets the destruction take effect before the reward arrives.
  Frames(1);
  RewardedVideo::FinishNow();
  EXPECT_TRUE(paid.empty()) << "never runs on a destroyed window";
  // A dropped action is also taken off the pending list, so it cannot be paid by the video shown
  // next.
  EXPECT_EQ(AdPlayerManager::PendingCount(), 0u);
  // Without an owner the action is paid even though the window that asked is gone.
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("double")));
  RewardedVideo::FinishNow();
  EXPECT_EQ(paid, (std::vector<std::string>{"double"}));
}

TEST_F(AdPlayerManagerTest, ARewardActionMayAskForTheNextVideo) {
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(CallBack(this, 7, [this](const MsgArgs&) {
    paid.push_back("first");
    // Runs inside the first video's reward handling, before its close is dealt with. The manager
    // therefore has to keep the two videos' actions apart, or the first close would discard
    // "second".
    EXPECT_TRUE(AdPlayerManager::ShowVideoAd(Action("second")));
  })));
  RewardedVideo::FinishNow();
  EXPECT_TRUE(AdPlayerManager::IsShowingVideo()) << "the second video survives the first one's close";
  RewardedVideo::FinishNow();
  EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AdPlayerManagerTest, TheEndOfAVideoIsHeardOnceHoweverItEnds) {
  // Watched: the reward action first, then the end. Closed early: the end only.
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("double"), nullptr, Action("watched over")));
  RewardedVideo::FinishNow();
  Frames(2);
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("never paid"), nullptr, Action("closed over")));
  Frames(2);
  RewardedVideo::CloseNow();
  Frames(2);
  // "never paid" is missing because its video was closed early, while each video's end callback
  // appears exactly once.
  EXPECT_EQ(paid, (std::vector<std::string>{"double", "watched over", "closed over"}));
  EXPECT_EQ(AdPlayerManager::PendingCount(), 0u);
}

TEST_F(AdPlayerManagerTest, ConsoleDrivesTheProviderAndRefusesBadInput) {
  EXPECT_EQ(AdsConsole::Run({"ready", "never"}), "ads ready: never (available no)");
  EXPECT_NE(AdsConsole::Run({"show"}).find("no video ready"), std::string::npos);
  // Readiness stays as it was last set, so the "never" above has to be undone before a video can
  // be shown.
  AdsConsole::Run({"ready", "always"});
  // rfind with position 0 tests for a prefix, leaving the video number that follows unchecked.
  EXPECT_EQ(AdsConsole::Run({"show"}).rfind("ads show: video #", 0), 0u);
  // With no arguments the console reports its state, here the video that is showing.
  EXPECT_NE(AdsConsole::Run({}).find("showing #"), std::string::npos);
  EXPECT_EQ(AdsConsole::Run({"close"}).find("closed early, no reward") != std::string::npos, true);
  // A command that is well formed but has nothing to act on answers with text; only malformed
  // input throws, as the loop at the end checks.
  EXPECT_EQ(AdsConsole::Run({"close"}), "ads close: no video showing");
  // `finish` says what the reward did: a video shown by `ads show` carries no action, so nothing is paid.
  AdsConsole::Run({"show"});
  const std::string finished = AdsConsole::Run({"finish"});
  EXPECT_NE(finished.find("watched to the end, no reward action"), std::string::npos) << finished;
  EXPECT_EQ(finished.find("reward paid"), std::string::npos) << finished;
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("coins")));
  // The same command as before now reports a payment, because this video was shown with an action.
  EXPECT_NE(AdsConsole::Run({"finish"}).find("watched to the end, reward paid"), std::string::npos);
  engine::Node* window = scene.CreateNode("Window");
  ASSERT_TRUE(AdPlayerManager::ShowVideoAd(Action("revive"), window->AddComponent<AdPlayerManager>()));
  engine::Node::Destroy(window);
  Frames(1);
  // The third possible outcome: the video was watched through, but the action's owner no longer
  // exists, so paid keeps only "coins".
  EXPECT_NE(AdsConsole::Run({"finish"}).find("its window had closed, reward dropped"), std::string::npos);
  EXPECT_EQ(paid, (std::vector<std::string>{"coins"}));
  EXPECT_EQ(AdsConsole::Run({"ready", "0.5"}).rfind("ads ready: rate 0.5", 0), 0u);
  EXPECT_EQ(AdsConsole::Run({"clip", "3"}), "ads clip: 3 s");
  // Covers numbers out of range, text where a number is due, surplus arguments and an unknown
  // command. Each must throw std::invalid_argument.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"ready", "2"},
                                                                                   {"ready", "a", "b"},
                                                                                   {"clip", "0"},
                                                                                   {"clip", "x"},
                                                                                   {"bogus"},
                                                                                   {"show", "now"},
                                                                                   {"state", "x"}})
    EXPECT_THROW(AdsConsole::Run(bad), std::invalid_argument) << bad[0];
}

}  // namespace
