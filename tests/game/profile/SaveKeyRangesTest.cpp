// Hostile saved values: every key of the range table with the extremes of its kind and of its range, and with
// a value of the wrong kind. Each reads back inside its range (or as the default for a wrong kind), a value
// that had to be changed is logged once with its key named, and nothing overflows on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/SaveKeyRanges.h"

namespace {

using Kind = engine::KeyValueStore::Kind;
using RangesTest = ProfileFixture;

// A key of the line: the key itself, or one member of the family.
std::string KeyOf(const SaveKeyRanges::Range& r) {
  return std::string(r.key) + (r.family ? "7" : "");
}

class WarningsFor {
 public:
  explicit WarningsFor(std::string key) : key_("\"" + std::move(key) + "\"") {
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Warn && line.find(key_) != std::string::npos) ++count_;
    });
  }
  ~WarningsFor() { engine::Log::RemoveListener(listener_); }
  int Count() const { return count_; }

 private:
  std::string key_;
  int listener_;
  int count_ = 0;
};

TEST_F(RangesTest, EveryKeyReadsItsExtremesInsideItsRangeAndSaysWhenItChangedOne) {
  for (const SaveKeyRanges::Range& r : SaveKeyRanges::All()) {
    const std::string key = KeyOf(r);
    SCOPED_TRACE(key);
    if (r.kind == Kind::Text) {
      WarningsFor warnings(key);
      Store().SetInt(key, INT_MIN);
      EXPECT_EQ(GameLocalSave::GetString(key, "fallback"), "fallback");
      EXPECT_EQ(GameLocalSave::GetString(key, "fallback"), "fallback");
      EXPECT_EQ(warnings.Count(), 1) << "a whole number under a text key is read quietly, or said twice";
      Store().SetString(key, "kept");
      EXPECT_EQ(GameLocalSave::GetString(key, "fallback"), "kept");
      continue;
    }
    ASSERT_LE(r.min, r.max);
    std::vector<long long> values = {INT_MIN,     INT_MIN + 1LL, -1,     0, 1, r.min - 1LL, r.min, r.max,
                                     r.max + 1LL, INT_MAX - 1LL, INT_MAX};
    // A value is said once per key (the log would fill up with the same line each frame otherwise).
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (const long long v : values) {
      if (v < INT_MIN || v > INT_MAX) continue;
      WarningsFor warnings(key);
      Store().SetInt(key, static_cast<int>(v));
      const int read = GameLocalSave::GetInt(key, r.min);
      EXPECT_EQ(read, std::clamp<long long>(v, r.min, r.max)) << "stored " << v;
      EXPECT_EQ(GameLocalSave::GetInt(key, r.min), read);
      const bool outside = v < r.min || v > r.max;
      EXPECT_EQ(warnings.Count(), outside ? 1 : 0) << "stored " << v;
    }
    WarningsFor warnings(key);
    Store().SetString(key, "12abc");
    EXPECT_EQ(GameLocalSave::GetInt(key, r.min), r.min) << "a text under a whole-number key";
    Store().SetFloat(key, 1e30f);
    EXPECT_EQ(GameLocalSave::GetInt(key, r.min), r.min) << "a decimal under a whole-number key";
    EXPECT_EQ(warnings.Count(), 2);
  }
}

TEST_F(RangesTest, AKeyFindsItsOwnLineBeforeTheLongestFamilyItStartsWith) {
  struct Case {
    const char* key;
    const char* line;  // nullptr: no line
  };
  const Case cases[] = {
      {"GameLevelStarKey_12", "GameLevelStarKey_"},
      {"GameWatchAdActivityStartTime", "GameWatchAdActivityStartTime"},
      {"GameWatchAdActivity_2", "GameWatchAdActivity_"},
      {"RolePropKey_Speed_3", "RolePropKey"},
      {"RoleLevelKey", "RoleLevelKey"},
      {"HadRole4", "HadRole"},
      {"SomethingNew", nullptr},
  };
  for (const Case& c : cases) {
    const SaveKeyRanges::Range* r = SaveKeyRanges::Find(c.key);
    if (!c.line) {
      EXPECT_EQ(r, nullptr) << c.key;
      continue;
    }
    ASSERT_NE(r, nullptr) << c.key;
    EXPECT_EQ(r->key, c.line) << c.key;
  }
}

// The profile computes with what it read: with every saved integer at its kind's extreme, start-up and each
// change run without overflow (UBSan checks this build) and keep the values inside their ranges.
TEST_F(RangesTest, TheProfileComputesSafelyWithEveryKeyAtAnExtreme) {
  for (const int extreme : {INT_MIN, INT_MAX, -1}) {
    SCOPED_TRACE(extreme);
    for (const SaveKeyRanges::Range& r : SaveKeyRanges::All()) {
      if (r.kind != Kind::Int) continue;
      Store().SetInt(KeyOf(r), extreme);
      if (r.family) Store().SetInt(std::string(r.key) + "1", extreme);
    }
    Store().SetString(GameLocalSave::Key::StrengthRecoverTime, "-1");
    Mine().ResetForTests();
    Mine().Coin = GameLocalSave::GetCoin();
    Mine().Gem = GameLocalSave::GetGem();
    Mine().Strength = GameLocalSave::GetStrength();
    Mine().CurrentExp = GameLocalSave::GetRoleLevelAndExp(GameLocalSave::Key::RoleExp);
    Mine().CurrentLv = GameLocalSave::GetRoleLevelAndExp(GameLocalSave::Key::RoleLevel);
    Mine().LevelNeedExp = Mine().CurrentLv * 200 - 100;
    Mine().TryAddHp();
    Mine().UseHp();
    Mine().AddHpByGem(INT_MAX);
    Mine().AddCoin(INT_MAX);
    Mine().AddGem(INT_MAX);
    Mine().TryAddExp(INT_MAX);
    Mine().InitWatchDay();
    EXPECT_TRUE(Mine().UseCoin(1));
    for (const auto& [value, cap] : {std::pair{GameLocalSave::GetCoin(), SaveKeyRanges::CurrencyCap},
                                     std::pair{GameLocalSave::GetGem(), SaveKeyRanges::CurrencyCap},
                                     std::pair{GameLocalSave::GetStrength(), SaveKeyRanges::CountCap}}) {
      EXPECT_GE(value, 0);
      EXPECT_LE(value, cap);
    }
    const int level = GameLocalSave::GetRoleLevelAndExp(GameLocalSave::Key::RoleLevel);
    EXPECT_GE(level, 1);
    EXPECT_LE(level, SaveKeyRanges::LevelMax);
  }
}

}  // namespace
