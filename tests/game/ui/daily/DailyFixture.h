#pragma once
// The main menu's fixture (UI root, dialogs, manual clock in UTC, tips) plus the daily windows, the shipped
// seven-day and watch-advert tables, the rewarded-video stand-in with its manager, and a fresh game clock.
#include <string>

#include "../menus/MainMenuFixture.h"
#include "engine/core/Time.h"
#include "game/core/Utils.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/profile/WatchAdActivityConfig.h"
#include "game/services/AdPlayerManager.h"

class DailyFixture : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    engine::Time::Reset();
    GameClock::ForgetRun();
    GameMineModel& mine = GameMineModel::Ins();
    mine.SevenDayActivityConfig = SevenDayActivityConfig::ParseConfig();
    mine.WatchAdActivityConfigs = WatchAdActivityConfig::ParseConfig();
    mine.Strength = mine.StrengthMax;
    scene.CreateNode("AdPlayer")->AddComponent<AdPlayerManager>();
  }
  void TearDown() override {
    GameClock::ForgetRun();
    MainMenuFixture::TearDown();
    engine::Time::Reset();
  }

  template <class T>
  T* OpenWindow(const char* path) {
    T* w = Utils::LoadView<T>(path, uiRoot);
    Frames(8);  // opening tweens
    return w;
  }
  std::string TextAt(engine::Node* under, const char* path) {
    engine::Node* n = under->Find(path);
    EXPECT_NE(n, nullptr) << path;
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : std::string("<none>");
  }
  bool Active(engine::Node* under, const char* path) {
    engine::Node* n = under->Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n && n->ActiveInHierarchy();
  }
  void TapAt(engine::Node* under, const char* path) { Tap(CentreOf(under, path)); }
  /// Moves the wall clock without frames (a clock change or time with the game closed).
  void Jump(int64_t ms) { clock->Set(clock->NowUnixMillis() + ms); }
};
