/*
 * Holds a fixed table of kinds and bounds for save keys, and looks keys up in it. A line stands
 * either for one whole key or, when its flag is true, for every key that begins with its prefix.
 * Find walks the table and prefers a whole-key match over a prefix match, while All exposes the
 * same lines. The array's size is deduced from its lines, so adding one needs no count changed.
 * Text lines carry 0, 0 as fillers.
 */
#include "game/profile/SaveKeyRanges.h"

#include <array>

#include "game/profile/GameLocalSave.h"

namespace {

using K = GameLocalSave::Key;
using Kind = engine::KeyValueStore::Kind;
using R = SaveKeyRanges;
// Upper bound of the first and last login year lines.
constexpr int kYearMax = 9999;

// One line per key or key family.
constexpr std::array kRanges = {
    R::Range{K::Coin, false, Kind::Int, 0, R::CurrencyCap},
    R::Range{K::Gem, false, Kind::Int, 0, R::CurrencyCap},
    R::Range{K::Strength, false, Kind::Int, 0, R::CountCap},
    R::Range{K::StrengthRecoverTime, false, Kind::Text, 0, 0},
    R::Range{K::CurrentRoleId, false, Kind::Text, 0, 0},
    R::Range{K::CurrentSkin, false, Kind::Text, 0, 0},
    R::Range{K::CurrentRoleColor, false, Kind::Text, 0, 0},
    R::Range{K::HadSkin, true, Kind::Int, 0, 1},
    R::Range{K::HadRole, true, Kind::Int, 0, 99},
    R::Range{K::RoleProp, true, Kind::Int, 0, R::FosterTop},
    R::Range{K::RoleExp, false, Kind::Int, 0, R::CurrencyCap},
    R::Range{K::RoleLevel, false, Kind::Int, 1, R::LevelMax},
    R::Range{K::RoleName, false, Kind::Text, 0, 0},
    R::Range{K::RoleEmail, false, Kind::Text, 0, 0},
    R::Range{K::RolePassword, false, Kind::Text, 0, 0},
    R::Range{K::GameLanguage, false, Kind::Int, 0, 99},
    R::Range{K::MusicSet, false, Kind::Int, 0, 1},
    R::Range{K::AudioSet, false, Kind::Int, 0, 1},
    R::Range{K::GameLevelClearMax, false, Kind::Int, 1, 9999},
    R::Range{K::GameLevelStar, true, Kind::Int, -1, 3},  // -1: not played, as when absent
    R::Range{K::GameLevelWinNum, true, Kind::Int, 0, 9999},
    R::Range{K::GameLevelWinTime, true, Kind::Int, -1, R::CountCap},
    R::Range{K::GameLevelGhostRun, true, Kind::Text, 0, 0},
    R::Range{K::GamePlayMode, false, Kind::Int, 0, 9999},
    R::Range{K::LevelBoxRewardGet, true, Kind::Int, 0, 1},
    R::Range{K::GetNewRolePlay, false, Kind::Int, -1, 1},
    R::Range{K::FristOpen, false, Kind::Int, 0, 1},
    R::Range{K::Fost, false, Kind::Int, 0, R::CountCap},
    R::Range{K::GetCoinEveryDay, false, Kind::Text, 0, 0},
    R::Range{K::GetCoinCountDay, false, Kind::Int, -1, 366},
    R::Range{K::GetCoinTodayCount, false, Kind::Int, 0, R::CountCap},
    R::Range{K::GameWatchAdCount, false, Kind::Int, 0, R::CountCap},
    R::Range{K::GameWatchAdActivity, true, Kind::Int, -1, R::CountCap},  // -1: a stage that expired
    R::Range{K::GameWatchAdActivityStartTime, false, Kind::Text, 0, 0},
    R::Range{K::GameFirstLoginTime, false, Kind::Text, 0, 0},
    R::Range{K::GameSevenDayActivity, true, Kind::Int, 0, R::CountCap},
    R::Range{K::TryUseGetRewardCount, true, Kind::Int, 0, R::CountCap},
    R::Range{K::ShareTime, false, Kind::Text, 0, 0},
    R::Range{K::Event, true, Kind::Int, 0, 1},
    R::Range{K::LoginFirstYear, false, Kind::Int, 0, kYearMax},
    R::Range{K::LoginFirstDayOfYear, false, Kind::Int, 0, 366},
    R::Range{K::LoginLastYear, false, Kind::Int, 0, kYearMax},
    R::Range{K::LoginLastDayOfYear, false, Kind::Int, 0, 366},
    R::Range{K::LoginTotalCount, false, Kind::Int, 0, R::CountCap},
    R::Range{K::GameClockWall, false, Kind::Text, 0, 0},
    R::Range{K::GameClockDebt, false, Kind::Text, 0, 0},
    R::Range{K::GameClockZone, false, Kind::Int, -12 * 3600, 14 * 3600},
};

}  // namespace

// The pointer returned leads into the constant table, so it stays valid for the whole run and must
// not be freed.
const SaveKeyRanges::Range* SaveKeyRanges::Find(std::string_view key) {
  const Range* best = nullptr;
  for (const Range& r : kRanges) {
    if (!r.family) {
      // A whole-key match ends the search at once, even if a family was already noted in best, so
      // line order does not matter here.
      if (r.key == key) return &r;
    } else if (key.starts_with(r.key) && (!best || r.key.size() > best->key.size())) {
      // With families Box and BoxOpen, the key BoxOpen7 starts with both, and the longer prefix
      // wins in either order.
      best = &r;
    }
  }
  // Still null when neither a key nor a prefix matched, so callers must test it.
  return best;
}

// A view of the table, not a copy; it stays valid for the whole run.
std::span<const SaveKeyRanges::Range> SaveKeyRanges::All() {
  return kRanges;
}
