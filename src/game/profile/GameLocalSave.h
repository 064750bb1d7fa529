#pragma once
// GameLocalSave: every saved player value, as static operations on the process-wide save store
// (engine::KeyValueStore::Default()). Each write is committed when the call returns.
//
// The key layout below is the save format: names, kinds and encodings must not change, or saved profiles
// stop reading. A key's presence carries meaning for some families (ownership, once-only markers), so an
// absent key and a key holding 0 are different. The game never deletes a key.
//
// Encodings:
//  - time stamp: GameTimeStamp's text; "" (or absent) means "none". A stored stamp that does not parse, or
//    lies outside SaneYearFrom..SaneYearTo, is read as absent and logged once (the callers then take their
//    first-run path).
//
// Every read is checked against SaveKeyRanges: out of range is clamped, a wrong kind reads as the default,
// each logged once naming the key.
//  - role id: 4 digits, family = role id / 1000; appearance id: role id + 3-digit skin id + optional 3-digit
//    colour id, without separators ("1000001001").
//  - day of the year: 1..366 from the local calendar.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

class GameLocalSave {
 public:
  /// The fixed key names (text literals as stored).
  struct Key {
    static constexpr std::string_view Coin = "CoinKey";
    static constexpr std::string_view Gem = "GemKey";
    static constexpr std::string_view Strength = "StrengthKey";
    static constexpr std::string_view StrengthRecoverTime = "StrengthRecoverTimeKey";
    static constexpr std::string_view CurrentRoleId = "CurrentRoleIdKey";
    static constexpr std::string_view CurrentSkin = "CurrentSkinKey";
    static constexpr std::string_view CurrentRoleColor = "CurrentRoleColorKey";
    static constexpr std::string_view HadSkin = "HadSkinKey";    // + appearance id
    static constexpr std::string_view HadRole = "HadRole";       // + role family
    static constexpr std::string_view RoleProp = "RolePropKey";  // + "_" + property + "_" + family
    static constexpr std::string_view RoleExp = "RoleExpKey";
    static constexpr std::string_view RoleLevel = "RoleLevelKey";
    static constexpr std::string_view RoleName = "RoleNameKey";
    static constexpr std::string_view RoleEmail = "RoleEmailKey";
    static constexpr std::string_view RolePassword = "RolePasswordKey";
    static constexpr std::string_view GameLanguage = "GameLanguageKey";
    static constexpr std::string_view MusicSet = "MusicSetKey";
    static constexpr std::string_view AudioSet = "AudioSetKey";
    static constexpr std::string_view GameLevelClearMax = "GameLevelClearMax";
    static constexpr std::string_view GameLevelStar = "GameLevelStarKey_";        // + level id
    static constexpr std::string_view GameLevelWinNum = "GameLevelWinNumKey_";    // + level id
    static constexpr std::string_view GameLevelWinTime = "GameLevelWinTimeKey_";  // + level id
    static constexpr std::string_view GameLevelGhostRun =
        "GameLevelGhostRunKey_";  // + level id: BestTimeRun text
    static constexpr std::string_view GamePlayMode = "GamePlayModeKey";
    static constexpr std::string_view LevelBoxRewardGet = "LevelBoxRewardGet_";  // + group id + box index
    static constexpr std::string_view GetNewRolePlay = "GetNewRolePlayKey";
    static constexpr std::string_view FristOpen = "FristOpen";
    static constexpr std::string_view Fost = "Fost";
    static constexpr std::string_view GetCoinEveryDay = "GetCoinEveryDayKey";
    static constexpr std::string_view GetCoinCountDay = "GetCoinCountDayKey";
    static constexpr std::string_view GetCoinTodayCount = "GetCoinTodayCountKey";
    static constexpr std::string_view GameWatchAdCount = "GameWatchAdCount";
    static constexpr std::string_view GameWatchAdActivity = "GameWatchAdActivity_";  // + stage index
    static constexpr std::string_view GameWatchAdActivityStartTime = "GameWatchAdActivityStartTime";
    static constexpr std::string_view GameFirstLoginTime = "GameFirstLoginTime";
    static constexpr std::string_view GameSevenDayActivity = "GameSevenDayActivity_";     // + day index 0..6
    static constexpr std::string_view TryUseGetRewardCount = "TryUseGetRewardCountKey_";  // + offer index
    static constexpr std::string_view ShareTime = "ShareTime";
    static constexpr std::string_view Event = "Event_";  // + event name
    static constexpr std::string_view LoginFirstYear = "LoginFirstYear";
    static constexpr std::string_view LoginFirstDayOfYear = "LoginFirstDayOfYear";
    static constexpr std::string_view LoginLastYear = "LoginLastYear";
    static constexpr std::string_view LoginLastDayOfYear = "LoginLastDayOfYear";
    static constexpr std::string_view LoginTotalCount = "LoginTotalCount";
    // The game clock's state (GameClock): last wall reading and debt in ms as decimal text, zone in seconds.
    static constexpr std::string_view GameClockWall = "GameClockWall";
    static constexpr std::string_view GameClockDebt = "GameClockDebt";
    static constexpr std::string_view GameClockZone = "GameClockZone";
  };

  // ---- typed accessors of the well-known keys ----
  static void SaveCoin(int coin);
  static int GetCoin();  // default 0
  static void SaveGem(int gem);
  static int GetGem();  // default 0
  static void SaveStrength(int strength);
  static int GetStrength();  // default GameMineModel::Ins().StrengthMax
  static void SaveStrengthRecoverTime(const std::string& t);
  static std::string GetStrengthRecoverTime();  // default ""
  static void SaveGetCoinTime(const std::string& t);
  static std::string GetGetCoinTime();  // default ""
  static void SaveGetCoinCountDay(int dayInYear);
  static int GetCoinCountDay();  // default -1
  static void SaveGetCoinTodayCount(int count);
  static int GetCoinTodayCount();  // default 0
  static void SetNewRoleFinish();  // writes 1
  static int GetNewRoleFinish();   // default -1
  static void SetPlayMode(int mode);
  static int GetPlayMode();  // default 100
  /// Marks role family `val` as owned: "HadRole" + val = val.
  static void SetRoleBought(int val);

  // ---- accessors that take the key from the caller ----
  static void SetRegisterAndLogin(std::string_view key, const std::string& val);
  static std::string GetRegisterAndLogin(std::string_view key);  // absent: ""
  static void SetMusicAudio(std::string_view key, int val);
  static int GetMusicAudio(std::string_view key);  // default 1
  static void SetSkinBought(std::string_view key, int val);
  static void SetSkin(std::string_view key, const std::string& val);
  static std::string GetSkin(std::string_view key);  // default "001"
  static void SetRoleColor(std::string_view key, const std::string& val);
  static std::string GetRoleColor(std::string_view key);  // default "001"
  static void SetRoleId(std::string_view key, const std::string& val);
  static std::string GetRoleId(std::string_view key);  // default "1000"
  static void SetRoleLevelAndExp(std::string_view key, int val);
  /// Default 0 for "RoleExpKey", 1 for any other key.
  static int GetRoleLevelAndExp(std::string_view key);
  static void SetGameLevel(std::string_view key, int val);
  static int GetGameLevel(std::string_view key, int b);
  static void SetLanguage(std::string_view key, int val);
  static int GetLanguage(std::string_view key);  // default 0
  static int GetInt(std::string_view key, int val);
  static void SetInt(std::string_view key, int val);
  static std::string GetString(std::string_view key, const std::string& val);
  static void SetString(std::string_view key, const std::string& val);
  static bool HasKey(std::string_view key);

  // ---- composite keys ----
  /// key + "_" + prop + "_" + roleId (callers pass "RolePropKey", a RolePropEnum name, the family), default
  /// 0.
  static int GetRoleProp(std::string_view key, std::string_view prop, std::string_view roleId);
  static void SetRoleProp(std::string_view key, std::string_view prop, std::string_view roleId, int val);
  /// Presence of "Event_" + key.
  static bool HasMsgKey(std::string_view key);
  /// Writes 0 under "Event_" + key.
  static void SetMsgKey(std::string_view key);

  // ---- time stamps ----
  /// Stamps are believed only in these years [from, to): a stamp outside is damage, read as absent.
  static constexpr int SaneYearFrom = 2000;
  static constexpr int SaneYearTo = 2200;
  /// The stamp stored under `key`: nullopt when absent or "" (quietly), or when it does not parse (logged
  /// once per key and value as a warning: the game never writes such a value).
  static std::optional<engine::DateTime> GetTime(std::string_view key);
  /// Stores `local` under `key` as a time stamp.
  static void SetTime(std::string_view key, const engine::DateTime& local);
};
