#pragma once
// GameMineModel: the player's profile. Currencies, strength (each round start costs 10; one point comes back
// every StrengthRecoverInterval seconds up to StrengthMax, while the game runs and while it is closed),
// experience and player level, the look worn, the free-coin advert counters, and every configuration table
// loaded by InitData().
//
// Every change of coins, gems, strength or experience is written through to the save store at once
// (GameLocalSave) and announced on the bus with an empty argument array: "OnUpdateCoin", "OnUpdateGem",
// "OnUpdateStrength", "OnUpdateExp". Coins and gems never go negative: a spend that cannot be paid, and a
// negative amount, change nothing, post nothing and return false.
//
// Time is engine::Clock's local time; randomness is engine::Random. Main thread only.
#include <map>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Node.h"
#include "game/profile/LevelLockConfig.h"
#include "game/profile/LevelRewardConfig.h"
#include "game/profile/LevelStarBoxReward.h"
#include "game/profile/PersonInfo.h"
#include "game/profile/RolePropConfig.h"
#include "game/profile/RolePropUpUseConfig.h"
#include "game/profile/SevenDayActivityConfig.h"
#include "game/profile/TryUseRewardConfig.h"
#include "game/profile/WatchAdActivityConfig.h"

class GameMineModel {
 public:
  /// The profile, created on first use and kept for the whole process.
  static GameMineModel& Ins();

  /// Strength one round start costs (the match's GameStartUseStrength).
  static constexpr int RoundStartStrength = 10;
  /// The launch window ends this long after 2021-02-03 00:00 local time (96 hours).
  static constexpr int64_t LaunchWindowSeconds = 96 * 3600;

  engine::Handle<engine::Node> MineTrans;  // the player's runner of the current round (set by the scene root)
  int Strength = 0;
  int StrengthMax = 100;               // ceiling of natural recovery
  int StrengthRecoverInterval = 60;    // seconds per recovered point
  int WatchAdToGetCoinInterval = 600;  // seconds between two free-coin adverts
  int WatchAdMaxTime = 5;              // free-coin adverts per day
  int WatchAdCurrentTime = 0;          // free-coin adverts rewarded today
  int MineReCountMax = 2;              // free respawns per round
  int CurrentReCount = 0;              // free respawns used this round
  int Coin = 0;
  int Gem = 0;
  std::string CurrentSkinId = "001";
  int CurrentRoleId = 1000;
  std::string CurrentColorId = "001";  // "" for a skin without colours
  int CurrentExp = 0;                  // experience inside the current level
  int LevelNeedExp = 100;              // 200 * CurrentLv - 100
  int CurrentLv = 0;
  int LevelMax = 20;
  static constexpr int FosterMax = 40;                    // highest foster level shown (stored levels 0..39)
  int RolePosIndex = 0;                                   // start slot of the player's runner this round
  std::map<std::string, RolePropConfig> RoleDefaultProp;  // by role family "1".."8"
  std::map<std::string, LevelRewardConfig> LevelRewardConfigs;
  std::map<std::string, TryUseRewardConfig> TryUseRewardConfigs;
  std::map<std::string, LevelStarBoxReward> LevelStarBoxRewardConfigs;
  std::map<std::string, LevelLockConfig> LevelLockConfigs;
  std::map<std::string, WatchAdActivityConfig> WatchAdActivityConfigs;
  ::SevenDayActivityConfig SevenDayActivityConfig;
  std::map<std::string, RolePropUpUseConfig> RolePropUpUseConfigs;
  std::map<int, PersonInfo> JsonConfigs;  // computer-runner records by level id
  int GameAdWatchCount = 0;               // rewarded adverts shown and not yet spent
  int fristOpen = 0;                      // copy of "FristOpen"
  int fristFost = 0;                      // copy of "Fost"

  /// Whether the game runs on the iPhone platform (the launch-window rule applies only there). Set by the
  /// app shell from the platform layer before InitData().
  bool IPhonePlatform = false;

  /// Start-up: first-start stamps, starting ownership, the profile values from the save, natural recovery,
  /// every configuration table and "Configs/data". Throws ConfigLoadError when a table or the data fails
  /// to load (the profile's tables are then left as they were). Posts "OnChangeRole" in the launch window.
  void InitData();
  /// Every configuration table and "Configs/data", all or none: throws ConfigLoadError naming the file and
  /// the place when one fails, leaving the tables as they were. InitData() calls it; the app calls it at
  /// start-up too, so damaged content stops the start instead of the first tap that needs a table.
  void LoadTables();
  /// True once InitData() has completed.
  bool Initialised() const { return initialised_; }

  void AddCoin(int coin);
  /// Spends `coin`; false (nothing changes) when fewer coins are held or `coin` is negative.
  bool UseCoin(int coin);
  void AddGem(int gem);
  /// Spends `gem`; false (nothing changes) when fewer gems are held or `gem` is negative.
  bool UseGem(int gem);

  /// Spends RoundStartStrength (not below 0) and starts the recovery clock if it is not running. What was
  /// spent is held back until the round's level has loaded (KeepRoundStartSpend), so that a level that
  /// cannot load gives it back (RefundRoundStartSpend).
  void UseHp();
  void KeepRoundStartSpend() { roundStartSpend_ = 0; }
  /// Gives back the strength of the last round start that has not loaded; nothing when there is none.
  void RefundRoundStartSpend();
  /// Natural recovery up to now: one point per StrengthRecoverInterval seconds since the stored recovery
  /// time, up to StrengthMax; the partial interval carries over. A recovery time in the future (clock set
  /// back) gains nothing and restarts the interval at now.
  void TryAddHp();
  /// Advert refill: only below StrengthMax, capped at it.
  void AddHpByAd(int add);
  /// Gem refill: not capped.
  void AddHpByGem(int add);

  /// Adds experience; true when a level was gained (at most one per call; surplus experience is kept).
  /// At LevelMax nothing changes and false is returned.
  bool TryAddExp(int exp);
  /// Level-up bonus base of the current level: 6 * (CurrentLv - 1) for levels 2..19, else 0.
  int GetInt() const;

  /// Resets the free-coin advert count when today is a later calendar day than the last rewarded one.
  void InitWatchDay();
  /// Draws RolePosIndex for a round of `levelCurrent` (the match's GameModel.LevelCurrent, passed in because
  /// the profile sits below the match): [0, 12) below level 10, [0, 18) below 20, else [0, 24); always 2 for
  /// the tutorial (level 0).
  void RandomPosIndex(int levelCurrent);

  /// The worn role family's entry of RoleDefaultProp. When the table lacks it (a content fault, logged as an
  /// error) an empty config with all values 0.
  const RolePropConfig& GetCurrentRoleConfig() const;
  /// Base value of property `val` (a RolePropEnum value) for the worn role: Speed, Agile -> ControlTime,
  /// Mass, Jump; anything else 0.
  float GetDefaultProp(int val) const;
  /// The same for role id `RpleId` (family RpleId / 1000).
  float AiRole(int RpleId, int val) const;
  /// Gain per foster level of property `val`, by the worn role's family (also for computer runners).
  float GetUpScale(int val) const;
  /// Picks a try-out offer whose reward look is not owned: true and a uniformly drawn offer index, or false
  /// and -1 when every offer's look is owned.
  bool SetTryUseActivity(int& index) const;

  /// Whether `now` lies in the launch window (no later than 96 hours after 2021-02-03 00:00 local time;
  /// any earlier time counts too) on an iPhone.
  static bool InLaunchWindow(const engine::DateTime& now, bool iPhonePlatform);

  /// Back to the constructor defaults (tests; the real game never replaces its profile).
  void ResetForTests();

 private:
  GameMineModel() = default;
  const RolePropConfig* FindRole(int roleId) const;

  bool initialised_ = false;
  int roundStartSpend_ = 0;
};
