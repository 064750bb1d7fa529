#include "game/ui/daily/FreeCoinReward.h"

#include <algorithm>
#include <optional>

#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/services/SdkSendManager.h"

using Key = GameLocalSave::Key;

float FreeCoinReward::SecondsUntilNext() {
  GameMineModel& mine = GameMineModel::Ins();
  const std::optional<engine::DateTime> last = GameLocalSave::GetTime(Key::GetCoinEveryDay);
  if (!last) return 0.0f;
  // A stamp ahead of the game clock (written before it existed) counts as "just now": the wait is never
  // longer than one interval.
  const double elapsed =
      std::max<double>(0.0, static_cast<double>(GameClock::NowMillis() - last->unixMillis) / 1000.0);
  return static_cast<float>(std::max(0.0, mine.WatchAdToGetCoinInterval - elapsed));
}

bool FreeCoinReward::LimitReached() {
  GameMineModel& mine = GameMineModel::Ins();
  mine.InitWatchDay();
  return mine.WatchAdCurrentTime >= mine.WatchAdMaxTime;
}

bool FreeCoinReward::Pay() {
  GameMineModel& mine = GameMineModel::Ins();
  if (LimitReached()) return false;
  // Recorded before the currencies move, so no path through this can pay the same slot twice.
  const engine::DateTime now = GameClock::Now();
  mine.WatchAdCurrentTime += 1;
  GameLocalSave::SaveGetCoinCountDay(now.dayOfYear);
  GameLocalSave::SetTime(Key::GetCoinEveryDay, now);
  GameLocalSave::SaveGetCoinTodayCount(mine.WatchAdCurrentTime);
  SdkSendManager::SendPair("Free Coins");
  mine.AddCoin(Coins);
  mine.AddGem(Gems);
  return true;
}
