/*
 * Decides when each daily gift opens and pays it once. The class holds no state: the first start
 * and the claim marks live in the local save, the rewards in GameMineModel's config. TryClaim ties
 * the parts together, checking the mark, then the opening time, then marking, paying and
 * reporting.
 */
#include "game/ui/daily/SevenDayCalendar.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include "game/profile/AppearanceId.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/services/SdkSendManager.h"

using Key = GameLocalSave::Key;

namespace {
constexpr int64_t kMsPerDay = 86400000LL;

std::string ClaimKey(int index) {
  return std::string(Key::GameSevenDayActivity) + std::to_string(index);
}

int64_t FirstStart() {
  // InitData writes the first start before any window opens; a profile without one starts its week now.
  if (std::optional<engine::DateTime> f = GameLocalSave::GetTime(Key::GameFirstLoginTime))
    return f->unixMillis;
  const engine::DateTime now = GameClock::Now();
  GameLocalSave::SetTime(Key::GameFirstLoginTime, now);
  return now.unixMillis;
}
}  // namespace

const DayActivity& SevenDayCalendar::Reward(int index) {
  const auto& days = GameMineModel::Ins().SevenDayActivityConfig.Days;
  const auto it = days.find(std::to_string(index));
  // Days are keyed by decimal text, so index 3 looks up "3".
  if (it == days.end())
    throw std::runtime_error(fmt::format("Configs/{}: no day \"{}\" (the table must define days \"0\"-\"6\")",
                                         SevenDayActivityConfig::Path, index));
  return it->second;
}

int64_t SevenDayCalendar::OpensAt(int index) {
  // Counted from midnight, not from the hour of the first start: after a first start at 15:00,
  // index 1 opens 9 hours later and index 2 a day after that.
  return GameClock::MidnightOf(FirstStart()) + static_cast<int64_t>(index) * kMsPerDay;
}

bool SevenDayCalendar::IsOpen(int index) {
  if (index == 0) return true;  // day 1 is open from the first start on, whatever the clock says
  return GameClock::NowMillis() >= OpensAt(index);
}

bool SevenDayCalendar::IsClaimed(int index) {
  return GameLocalSave::GetInt(ClaimKey(index), 0) > 0;
}

SevenDayCalendar::Claim SevenDayCalendar::TryClaim(int index) {
  // Looked up first, so a day missing from the table throws before anything is marked as claimed.
  const DayActivity& reward = Reward(index);
  if (IsClaimed(index)) return Claim::AlreadyClaimed;
  if (!IsOpen(index)) return Claim::NotOpen;
  // Marked before paying: an interrupted claim may lose a gift but can never pay one twice.
  GameLocalSave::SetInt(ClaimKey(index), 1);
  GameMineModel& mine = GameMineModel::Ins();
  switch (reward.Type) {
    case 1:
      mine.AddCoin(reward.Coin);
      break;
    case 2: {
      // A look needs both entries: the look itself and the role family parsed from its id.
      GameLocalSave::SetSkinBought(std::string(Key::HadSkin) + reward.RoleId, 1);
      GameLocalSave::SetRoleBought(AppearanceId::Parse(reward.RoleId).Family());
      break;
    }
    // Any type other than 1 or 2 pays gems.
    default:
      mine.AddGem(reward.Gem);
      break;
  }
  // The event counts days from 1: index 0 sends "Sign1".
  SdkSendManager::SendEvent("Sign" + std::to_string(index + 1));
  return Claim::Paid;
}
