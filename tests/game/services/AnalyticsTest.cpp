// Analytics: the event pairs and names, the sink's lines and its failures, the social stand-in, and the
// share action with its daily reward.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AnalyticsSink.h"
#include "game/services/AttributionSdk.h"
#include "game/services/SdkSendManager.h"
#include "game/services/ShareManager.h"
#include "game/services/SocialSdk.h"

namespace fs = std::filesystem;

namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qv-analytics-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    engine::Clock::SetSource(clock_);
    GameMineModel::Ins().ResetForTests();
    AnalyticsSink::Open(dir_);
    SocialSdk::Reset();
    SocialSdk::Initialise();
    warnListener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warn) warnings_.push_back(line);
      if (line.rfind("自定义:", 0) == 0) customLines_.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(warnListener_);
    AnalyticsSink::Close();
    SocialSdk::Reset();
    engine::Clock::SetSource(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
    GameMineModel::Ins().ResetForTests();
    fs::remove_all(dir_);
  }

  // Every line of analytics.jsonl, parsed.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir_ / AnalyticsSink::FileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  // The names of the social events in the file, from line `from` on.
  std::vector<std::string> Events(size_t from = 0) const {
    std::vector<std::string> names;
    const auto lines = Lines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i]["source"] == "social") names.push_back(lines[i]["event"]);
    return names;
  }
  void SetNow(int y, int mo, int d, int h, int mi) {
    const auto t = engine::DateTime::FromLocal(y, mo, d, h, mi, 0, 8 * 3600);
    clock_->Set(t.unixMillis);
    clock_->SetOffset(8 * 3600);
  }

  fs::path dir_;
  std::shared_ptr<engine::ManualClock> clock_ =
      std::make_shared<engine::ManualClock>(1781510400000 /* 2026-06-15 08:00 UTC */, 8 * 3600);
  int warnListener_ = 0;
  std::vector<std::string> warnings_;
  std::vector<std::string> customLines_;
};

using Names = std::vector<std::string>;

TEST_F(AnalyticsTest, APairSendsItsPEventOnlyTheFirstTimeOnTheDevice) {
  SdkSendManager::SendPair("Replay");
  SdkSendManager::SendPair("Replay");
  SdkSendManager::SendEvent(SdkSendManager::FosterEvent("Jump", true));
  SdkSendManager::SendPair("Jump");
  SdkSendManager::SendPair("Jump");
  EXPECT_EQ(Events(),
            (Names{"Replay T", "Replay P", "Replay T", "Up_Jump_gem", "Jump T", "Jump P", "Jump T"}));
  EXPECT_TRUE(GameLocalSave::HasMsgKey("Replay P"));
  EXPECT_FALSE(GameLocalSave::HasMsgKey("Replay T"));
  EXPECT_EQ(customLines_.front(), "自定义:Replay T");
  EXPECT_EQ(customLines_.size(), 7u);

  // A cleared save sends every P event again.
  engine::KeyValueStore::Default().DeleteAll();
  const size_t before = Lines().size();
  SdkSendManager::SendPair("Replay");
  EXPECT_EQ(Events(before), (Names{"Replay T", "Replay P"}));
  // Mode cards: the difficulty carries its own spaces.
  SdkSendManager::SendOnce(SdkSendManager::ModeCardEventBase(1000) + "T",
                           SdkSendManager::ModeCardEventBase(1000) + "P");
  EXPECT_EQ(Events(before + 2), (Names{"Memory Simple T", "Memory Simple P"}));
}

TEST_F(AnalyticsTest, EventNamesBuiltFromGameState) {
  struct Case {
    int level;
    const char* chapter;
  };
  const Case chapters[] = {{5, "Chapter1-05"},  {30, "Chapter1-30"}, {31, "Chapter2-31"},
                           {41, "Chapter3-41"}, {65, "Chapter4-65"}, {1001, "Chapter1001"},
                           {0, "Chapter1-00"}};
  for (const Case& c : chapters) EXPECT_EQ(SdkSendManager::ChapterEvent(c.level, 30, 40, 60, 65), c.chapter);

  const std::pair<int, const char*> modes[] = {{1000, "Memory Simple "},
                                               {1002, "Memory Hard "},
                                               {2001, "Beedown Normal "},
                                               {3002, "Ghost Hard "},
                                               {3003, ""},
                                               {12, ""}};
  for (const auto& [level, base] : modes) EXPECT_EQ(SdkSendManager::ModeCardEventBase(level), base) << level;
  EXPECT_EQ(SdkSendManager::FosterEvent("Speed", false), "Up_Speed_coin");
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithTimeSourceAndValues) {
  SdkSendManager::SendEvent("all ad times");
  AttributionSdk::SendEvent(AttributionSdk::CompleteRegistration, {{"device", "abc-123"}});
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "all ad times");
  EXPECT_EQ(lines[0]["source"], "social");
  EXPECT_EQ(lines[0]["time"], "2026-06-15T16:00:00+08:00");
  EXPECT_TRUE(lines[0]["values"].empty());
  EXPECT_EQ(lines[1]["source"], "attribution");
  EXPECT_EQ(lines[1]["values"]["device"], "abc-123");
  EXPECT_EQ(lines[1]["seq"].get<int>(), lines[0]["seq"].get<int>() + 1);
}

TEST_F(AnalyticsTest, EventsBeforeTheSocialSdkIsReadyAreHeldAndDeliveredInOrder) {
  SocialSdk::Reset();
  SdkSendManager::SendEvent("first");
  SdkSendManager::SendEvent("second");
  EXPECT_TRUE(Events().empty());
  bool completed = false;
  SocialSdk::Initialise([&] { completed = true; });
  EXPECT_TRUE(completed);
  SocialSdk::ActivateApp();
  EXPECT_EQ(Events(), (Names{"first", "second", "fb_mobile_activate_app"}));
}

TEST_F(AnalyticsTest, AFailingSinkWarnsOnceAndNeverStopsTheGame) {
  struct Case {
    const char* what;
    fs::path file;
  };
  const fs::path notAFolder = dir_ / "plain";
  std::ofstream(notAFolder) << "x";
  const Case cases[] = {
      {"folder that cannot exist", notAFolder / AnalyticsSink::FileName},
      {"disk full", "/dev/full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file == "/dev/full" && !fs::exists("/dev/full")) continue;
    warnings_.clear();
    AnalyticsSink::OpenFile(c.file);
    const int written = AnalyticsSink::WrittenCount();
    const int events = AnalyticsSink::EventCount();
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(SdkSendManager::SendPair("Ad"));
    EXPECT_EQ(AnalyticsSink::EventCount(), events + 6);
    EXPECT_EQ(AnalyticsSink::WrittenCount(), written);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(c.file.string()), std::string::npos) << warnings_[0];
    EXPECT_TRUE(GameLocalSave::HasMsgKey("Ad P"));  // the marker is set although delivery failed
    engine::KeyValueStore::Default().DeleteAll();
  }
  // Writing resumes as soon as the sink can write again.
  AnalyticsSink::Open(dir_);
  SdkSendManager::SendEvent("back");
  EXPECT_EQ(Events().back(), "back");
}

TEST_F(AnalyticsTest, TheFirstSuccessfulShareOfEachDayPaysFiftyGems) {
  std::vector<std::string> tips;
  const auto tip = [&](const std::string& t) { tips.push_back(t); };
  struct Step {
    int y, mo, d, h, mi;
    bool pays;
  };
  const Step steps[] = {
      {2025, 12, 31, 9, 0, true},     // first share ever
      {2025, 12, 31, 23, 59, false},  // same day
      {2026, 1, 1, 0, 1, true},       // New Year's Day after New Year's Eve
      {2025, 12, 30, 12, 0, false},   // clock set back
      // Coming forward again to New Year's Day only makes good the set-back: still the day already paid.
      {2026, 1, 1, 12, 0, false},
      {2026, 1, 1, 13, 0, false},
      {2027, 1, 1, 12, 0, true},  // same day of the year, a year later
  };
  int gems = 0;
  for (const Step& s : steps) {
    SetNow(s.y, s.mo, s.d, s.h, s.mi);
    tips.clear();
    ShareManager::Share(false, tip);
    gems += s.pays ? ShareManager::DailyShareGems : 0;
    EXPECT_EQ(GameMineModel::Ins().Gem, gems) << s.y << "-" << s.mo << "-" << s.d;
    EXPECT_EQ(GameLocalSave::GetGem(), gems);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], s.pays ? "分享成功,获得50钻石" : "分享成功");
    const auto stored = GameLocalSave::GetTime(GameLocalSave::Key::ShareTime);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->unixMillis,
              GameClock::NowMillis());  // every success is stored, in the game clock's time
  }
  EXPECT_EQ(Events(),
            (Names{"Share T", "Share P", "Share T", "Share T", "Share T", "Share T", "Share T", "Share T"}));
  EXPECT_EQ(SocialSdk::LastCopied(), ShareManager::OtherStoreLink);
}

// The two ways the daily share was minted: the clock moved between today and tomorrow, and the zone moved
// an hour west before every hourly share. Each pays only the days that really began.
TEST_F(AnalyticsTest, MovingTheClockOrTheZoneBackAndForthPaysNoDayTwice) {
  const auto share = [] { ShareManager::Share(false, [](const std::string&) {}); };
  SetNow(2026, 3, 10, 20, 0);
  for (int i = 0; i < 6; ++i) {
    SetNow(2026, 3, i % 2 == 0 ? 10 : 11, 20, 0);
    share();
  }
  EXPECT_EQ(GameMineModel::Ins().Gem, 2 * ShareManager::DailyShareGems) << "today and tomorrow, once each";

  // Twelve hourly shares while the zone moves an hour west each time: the wall reading stays 23:30.
  GameMineModel::Ins().Gem = 0;
  GameLocalSave::SaveGem(0);
  const int64_t start = engine::DateTime::FromLocal(2026, 3, 11, 23, 30, 0, 8 * 3600).unixMillis + 86400000LL;
  for (int h = 0; h < 12; ++h) {
    clock_->Set(start + h * 3600000LL);
    clock_->SetOffset((8 - h) * 3600);
    share();
  }
  // In the game's zone (UTC+8, fixed at the first reading) the shares run from 23:30 on the 12th to 10:30 on
  // the 13th: two days, paid once each.
  EXPECT_EQ(GameMineModel::Ins().Gem, 2 * ShareManager::DailyShareGems);
}

TEST_F(AnalyticsTest, AShareThatFailsOrIsCancelledOnlyShowsATip) {
  struct Case {
    const char* outcome;
    const char* tip;
  };
  const Case cases[] = {{"cancel", "取消分享"}, {"error", "网络可能不正常,请稍后再试"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(SocialSdk::SetShareOutcome(c.outcome));
    std::vector<std::string> tips;
    ShareManager::Share(true, [&](const std::string& t) { tips.push_back(t); });
    EXPECT_EQ(tips, (Names{c.tip}));
    EXPECT_EQ(SocialSdk::LastCopied(), ShareManager::IPhoneStoreLink);
  }
  EXPECT_EQ(GameMineModel::Ins().Gem, 0);
  EXPECT_FALSE(GameLocalSave::HasKey(GameLocalSave::Key::ShareTime));
  EXPECT_FALSE(SocialSdk::SetShareOutcome("maybe"));

  // Without an initialised SDK the action does nothing at all.
  SocialSdk::Reset();
  std::vector<std::string> tips;
  const size_t before = Lines().size();
  ShareManager::Share(false, [&](const std::string& t) { tips.push_back(t); });
  EXPECT_TRUE(tips.empty());
  EXPECT_EQ(Lines().size(), before);
}

TEST(ShareDescriptionTest, FollowsTheStoredLanguage) {
  EXPECT_EQ(ShareManager::Description(0).rfind("冲呀", 0), 0u);
  EXPECT_EQ(ShareManager::Description(1).rfind("衝呀", 0), 0u);
  EXPECT_EQ(ShareManager::Description(2).rfind("Dash on!", 0), 0u);
  EXPECT_EQ(ShareManager::Description(7), ShareManager::Description(2));
}

}  // namespace
