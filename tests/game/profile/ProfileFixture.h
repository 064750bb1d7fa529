#pragma once
// A fresh profile for each test: an empty save store in memory, a manual clock, a seeded random stream, the
// profile singleton back at its constructor defaults, and a count of the profile's bus messages.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameMineModel.h"

class ProfileFixture : public ::testing::Test {
 protected:
  static constexpr std::string_view Watched[] = {MSG::OnUpdateCoin, MSG::OnUpdateGem, MSG::OnUpdateStrength,
                                                 MSG::OnUpdateExp, MSG::OnChangeRole};

  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenMemory());
    clock_ = std::make_shared<engine::ManualClock>(Local(2026, 6, 15, 12, 0, 0).unixMillis, kOffset);
    engine::Clock::SetSource(clock_);
    engine::Random::Seed(1);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
    for (size_t i = 0; i < std::size(Watched); ++i) {
      const std::string name(Watched[i]);
      MsgManager::Ins().AddMsgListen(Watched[i],
                                     CallBack(this, static_cast<int>(i), [this, name](const MsgArgs& a) {
                                       ++posted_[name];
                                       EXPECT_TRUE(a.empty()) << name;
                                     }));
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(Watched); ++i)
      MsgManager::Ins().RemoveMsgListen(Watched[i], CallBack(this, static_cast<int>(i), nullptr));
    engine::Clock::SetSource(nullptr);
    engine::KeyValueStore::SetDefault(nullptr);
    ResetRegistry::ResetAll();  // the game's process-wide state, as a new process starts
  }

  /// Local calendar time in the test's zone (UTC+8 unless given).
  static engine::DateTime Local(int y, int mo, int d, int h, int mi, int s, int offset = kOffset) {
    return engine::DateTime::FromLocal(y, mo, d, h, mi, s, offset);
  }
  void SetNow(const engine::DateTime& t) {
    clock_->Set(t.unixMillis);
    clock_->SetOffset(t.offsetSeconds);
  }
  void Advance(double seconds) { clock_->AdvanceSeconds(seconds); }
  engine::DateTime Now() const { return engine::Clock::Now(); }
  int Posted(std::string_view msg) const {
    const auto it = posted_.find(std::string(msg));
    return it == posted_.end() ? 0 : it->second;
  }
  void ClearPosted() { posted_.clear(); }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }
  GameMineModel& Mine() { return GameMineModel::Ins(); }

  static constexpr int kOffset = 8 * 3600;
  std::shared_ptr<engine::ManualClock> clock_;
  std::map<std::string, int> posted_;
};
