// The title screen: the guest profile of the first start, the start-up analytics, the count of distinct
// days with a start, entering the game by a tap, and the back action it refuses.
#include <gtest/gtest.h>

#include "SettingsWindowsFixture.h"
#include "engine/core/Node.h"
#include "game/core/Utils.h"
#include "game/core/ViewBase.h"
#include "game/match/RegisterMatchComponents.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/AttributionSdk.h"
#include "game/ui/menus/LoginWindow.h"
#include "game/ui/shop/RegisterShopComponents.h"

namespace {

using Key = GameLocalSave::Key;

// The tests treat one life of the window as one start of the game: Start loads it and runs the
// frame in which it does its start-up work, Quit destroys it. The key-value store and the
// analytics file outlive the window, so a second Start sees what the first one saved. Dates come
// from the fixture's manual clock, which the tests move between starts.
class LoginWindowTest : public SettingsWindowsFixture {
 protected:
  LoginWindow* Start() {
    LoginWindow* w = Utils::LoadView<LoginWindow>("Prefab/Ui/LoginWindow", uiRoot);
    EXPECT_NE(w, nullptr);
    Frames(1);
    return w;
  }
  // The removal takes effect in the frame, after which the pointer passed in must not be used.
  void Quit(LoginWindow* w) {
    engine::Node::Destroy(w->GetNode());
    Frames(1);
  }
  static std::string ShownName(LoginWindow* w) {
    return TextAt(w->GetNode(), "background/startRoot/id/name");
  }
};

TEST_F(LoginWindowTest, FirstStartMakesAGuestProfileAndReportsTheRegistrationOnce) {
  for (const bool socialReady : {true, false}) {
    SCOPED_TRACE(socialReady ? "social service up" : "social service not initialised yet");
    // A fresh store and a new event file make both passes a first start; without them the second
    // pass would find the name and the registration of the first.
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    AnalyticsSink::Close();
    std::filesystem::remove(scratch / "analytics.jsonl");
    AnalyticsSink::OpenFile(scratch / "analytics.jsonl");
    SocialSdk::Reset();
    // In the second pass the window meets an uninitialised service and has to bring it up itself.
    if (socialReady) SocialSdk::Initialise();

    LoginWindow* w = Start();
    EXPECT_EQ(ShownName(w), "Mine2031");
    EXPECT_EQ(GameLocalSave::GetRegisterAndLogin(Key::RoleName), "Mine2031");
    EXPECT_EQ(GameLocalSave::GetRegisterAndLogin(Key::RoleEmail), LoginWindow::PlaceholderEmail);
    EXPECT_TRUE(GameLocalSave::HasKey(Key::RolePassword));
    EXPECT_EQ(GameLocalSave::GetRegisterAndLogin(Key::RolePassword), "");
    EXPECT_TRUE(w->GetNode()->Find("background/startRoot")->ActiveSelf());
    EXPECT_FALSE(w->GetNode()->Find("background/accountRoot")->ActiveSelf());

    const std::vector<AnalyticsEvent> events = Events();
    std::vector<std::string> names;
    // The activation event comes from initialising the service, before the window in one pass and
    // by the window in the other, so it is left out of the ordered comparison.
    for (const AnalyticsEvent& e : events)
      if (e.event != "fb_mobile_activate_app") names.push_back(e.source + ":" + e.event);
    EXPECT_EQ(names,
              (std::vector<std::string>{"social:fb_mobile_complete_registration",
                                        "attribution:af_complete_registration", "attribution:af_login"}));
    using Values = std::map<std::string, std::string>;
    const std::map<std::string, Values> expectedValues = {
        {"fb_mobile_complete_registration", {{"fb_registration_method", LoginWindow::DeviceId()}}},
        {"af_complete_registration", {{"device", LoginWindow::DeviceId()}}},
        {"af_login", {}}};
    for (const AnalyticsEvent& e : events) {
      const auto it = expectedValues.find(e.event);
      // Events without an entry, such as the activation, are skipped; for af_login the empty map
      // demands that no values are sent.
      if (it != expectedValues.end()) {
        EXPECT_EQ(e.values, it->second) << e.event;
      }
    }
    if (!socialReady) {
      EXPECT_EQ(EventCount("fb_mobile_activate_app"), 1) << "initialising activates the app";
    }

    // A later start, in another year: the name stays, registration is not reported again, login is.
    Quit(w);
    clock->Set(engine::DateTime::FromLocal(2032, 1, 2, 9, 0, 0, 0).unixMillis);
    w = Start();
    EXPECT_EQ(ShownName(w), "Mine2031");
    EXPECT_EQ(EventCount("fb_mobile_complete_registration"), 1);
    EXPECT_EQ(EventCount("af_complete_registration"), 1);
    // Both starts write to the same event file, so two logins are expected here against one
    // registration.
    EXPECT_EQ(EventCount("af_login"), 2);
    Quit(w);
    // Back to 2031 for the next pass, which expects the name Mine2031 again.
    clock->Set(engine::DateTime::FromLocal(2031, 3, 5, 10, 0, 0, 0).unixMillis);
  }
}

// A start counts only when its date lies after the last one recorded, year compared before day:
// 2032/2 follows 2031/360. In the last case 2031/64 gives 1, 2030/200 is ignored and leaves the
// last date alone, and 2031/65 gives 2.
TEST_F(LoginWindowTest, CountsEachDistinctDayWithAStartOnce) {
  struct Start {
    int year, day;
  };
  struct Case {
    const char* what;
    std::vector<Start> starts;
    int count;
    Start last;
  };
  const Case cases[] = {
      {"one start", {{2031, 64}}, 1, {2031, 64}},
      {"two starts on one day", {{2031, 64}, {2031, 64}}, 1, {2031, 64}},
      {"two different days", {{2031, 64}, {2031, 65}}, 2, {2031, 65}},
      {"a new year with a smaller day of the year", {{2031, 360}, {2032, 2}}, 2, {2032, 2}},
      {"the last day of a leap year", {{2032, 365}, {2032, 366}}, 2, {2032, 366}},
      {"clock set back a day, then forward again", {{2031, 64}, {2031, 63}, {2031, 64}}, 1, {2031, 64}},
      {"clock set back a year", {{2031, 64}, {2030, 200}, {2031, 65}}, 2, {2031, 65}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    int count = 0;
    for (const Start& s : c.starts) count = LoginWindow::RecordLoginDay(s.year, s.day);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(GameLocalSave::GetInt(Key::LoginTotalCount, -1), c.count);
    // The first date is written once: even the earlier 2030/200 does not replace 2031/64.
    EXPECT_EQ(GameLocalSave::GetInt(Key::LoginFirstYear, -1), c.starts.front().year);
    EXPECT_EQ(GameLocalSave::GetInt(Key::LoginFirstDayOfYear, -1), c.starts.front().day);
    EXPECT_EQ(GameLocalSave::GetInt(Key::LoginLastYear, -1), c.last.year);
    EXPECT_EQ(GameLocalSave::GetInt(Key::LoginLastDayOfYear, -1), c.last.day);
  }
}

TEST_F(LoginWindowTest, EachStartOfTheWindowRecordsTheLocalDay) {
  clock->SetOffset(8 * 3600);  // 2031-03-05 10:00 UTC is 18:00 on the 5th east of UTC; 23:30 UTC is the 6th
  LoginWindow* w = Start();
  EXPECT_EQ(GameLocalSave::GetInt(Key::LoginFirstYear, 0), 2031);
  EXPECT_EQ(GameLocalSave::GetInt(Key::LoginFirstDayOfYear, 0), 64);
  Quit(w);
  // 23:30 UTC plus eight hours is 07:30 on 6 March, day 65. In UTC both starts would fall on day
  // 64 and the count would stay at 1.
  clock->Set(engine::DateTime::FromLocal(2031, 3, 5, 23, 30, 0, 0).unixMillis);
  w = Start();
  EXPECT_EQ(GameLocalSave::GetInt(Key::LoginTotalCount, 0), 2);
  EXPECT_EQ(GameLocalSave::GetInt(Key::LoginLastDayOfYear, 0), 65);
  Quit(w);
}

TEST_F(LoginWindowTest, ATapAnywhereOnTheStartPanelEntersTheGame) {
  // Entering the game opens the main menu, with its loading screen and tabs.
  RegisterMatchComponents();
  RegisterMenuComponents();
  RegisterShopComponents();
  LoginWindow* w = Start();
  engine::Node* window = w->GetNode();
  ASSERT_FALSE(GameMineModel::Ins().Initialised());

  // The back action is taken and changes nothing.
  EXPECT_EQ(ViewBase::BackTopmost(uiRoot), w);
  // A close would only show after a frame, so one is run before the window is looked at.
  Frames(1);
  EXPECT_TRUE(window->ActiveInHierarchy());

  Tap(engine::Vec2(1700, 950));  // a corner far from the hint text
  EXPECT_TRUE(GameMineModel::Ins().Initialised());
  EXPECT_TRUE(OpenWindows<LoginWindow>().empty());
}

}  // namespace
