#pragma once
// FreeCoinReward: the free-coin advert's rules, apart from its window. A rewarded video pays 50 coins and
// 20 gems, at most WatchAdMaxTime (5) times a calendar day and WatchAdToGetCoinInterval (600) seconds after
// the previous one. Times and days are the game clock's (GameClock), so setting the clock back neither
// shortens the wait below what really passed nor opens a day twice.
//
// Stored: "GetCoinEveryDayKey" (stamp of the last reward), "GetCoinCountDayKey" (its day of the year),
// "GetCoinTodayCountKey" (rewards that day), mirrored by GameMineModel::WatchAdCurrentTime.
class FreeCoinReward {
 public:
  static constexpr int Coins = 50;
  static constexpr int Gems = 20;

  /// Seconds until the next video may be watched (0 when it may now); at most the interval.
  static float SecondsUntilNext();
  /// The day's rewards are used up (after the new-day reset).
  static bool LimitReached();
  /// A reward may be taken now.
  static bool Available() { return !LimitReached() && SecondsUntilNext() <= 0.0f; }
  /// Pays one reward and records it; false and nothing paid when the day's limit is reached.
  static bool Pay();
};
