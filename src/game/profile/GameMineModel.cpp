#include "game/profile/GameMineModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/JsonManager.h"
#include "game/profile/RolePropEnum.h"
#include "game/profile/SaveKeyRanges.h"
#include "game/profile/SaveTransaction.h"

namespace {

using Key = GameLocalSave::Key;

void Post(std::string_view msg) {
  MsgManager::Ins().ExecuteMsg(msg);
}

std::string Concat(std::string_view a, std::string_view b) {
  return std::string(a).append(b);
}

// Sums that cannot wrap: a huge reward saturates instead of turning a fortune negative.
int SaturatingAdd(int a, int b, int cap = INT_MAX) {
  const long long s = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(s, INT_MIN, cap));
}

bool ParseInt(std::string_view text, int& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

GameMineModel& GameMineModel::Ins() {
  static GameMineModel* const instance = [] {
    static GameMineModel model;
    ResetRegistry::Add("GameMineModel", ResetRegistry::Scope::Process, [] { model.ResetForTests(); });
    return &model;
  }();
  return *instance;
}

void GameMineModel::ResetForTests() {
  *this = GameMineModel();
}

bool GameMineModel::InLaunchWindow(const engine::DateTime& now, bool iPhonePlatform) {
  if (!iPhonePlatform) return false;
  // 2021-02-03 00:00 on the device's own wall clock, wherever it is.
  const engine::DateTime launch = engine::DateTime::FromLocal(2021, 2, 3, 0, 0, 0, now.offsetSeconds);
  return now.unixMillis - launch.unixMillis <= LaunchWindowSeconds * 1000;
}

void GameMineModel::InitData() {
  // 1. One reading of the clock for the whole start-up (the game clock: it never runs backwards).
  // Every first-start write in one commit (the game clock's own included): a fresh profile costs one sync,
  // and a kill leaves none of it.
  SaveTransaction start;
  const engine::DateTime now = GameClock::Now();
  if (!GameLocalSave::GetTime(Key::GameFirstLoginTime)) GameLocalSave::SetTime(Key::GameFirstLoginTime, now);

  // 2. Starting ownership, repeated on every start so a profile can never lose its first look.
  if (InLaunchWindow(now, IPhonePlatform)) {
    GameLocalSave::SetSkinBought(Concat(Key::HadSkin, "2000001001"), 1);
    GameLocalSave::SetRoleBought(2);
    if (!GameLocalSave::HasKey(Key::CurrentRoleId)) GameLocalSave::SetRoleId(Key::CurrentRoleId, "2000");
    Post(MSG::OnChangeRole);
  } else {
    GameLocalSave::SetSkinBought(Concat(Key::HadSkin, "1000001001"), 1);
    GameLocalSave::SetRoleBought(1);
  }

  // 3. Currencies and strength, with the recovery earned while the game was closed.
  Coin = GameLocalSave::GetCoin();
  Gem = GameLocalSave::GetGem();
  Strength = GameLocalSave::GetStrength();
  TryAddHp();

  // 4. The look worn, experience and level.
  CurrentSkinId = GameLocalSave::GetSkin(Key::CurrentSkin);
  const std::string roleText = GameLocalSave::GetRoleId(Key::CurrentRoleId);
  if (!ParseInt(roleText, CurrentRoleId)) {
    engine::Log::Warn("save: key \"{}\" holds \"{}\", which is not a role id; wearing role 1000",
                      Key::CurrentRoleId, roleText);
    CurrentRoleId = 1000;
  }
  CurrentColorId = GameLocalSave::GetRoleColor(Key::CurrentRoleColor);
  CurrentExp = GameLocalSave::GetRoleLevelAndExp(Key::RoleExp);
  CurrentLv = GameLocalSave::GetRoleLevelAndExp(Key::RoleLevel);

  // 5. The tables, all or none: a failing table leaves the previous ones in place and stops start-up.
  LoadTables();
  // A worn role the table does not know (a damaged or edited save) would run with no properties at all.
  if (!RoleDefaultProp.empty() &&
      (CurrentRoleId < 1000 || !RoleDefaultProp.count(std::to_string(CurrentRoleId / 1000)))) {
    engine::Log::Warn(
        "save: key \"{}\" holds role {}, which is not in the table \"Configs/{}\"; wearing role 1000",
        Key::CurrentRoleId, CurrentRoleId, RolePropConfig::Path);
    CurrentRoleId = 1000;
  }

  // 6.-8.
  LevelNeedExp = CurrentLv * 200 - 100;
  fristOpen = GameLocalSave::GetInt(Key::FristOpen, 0);
  fristFost = GameLocalSave::GetInt(Key::Fost, 0);
  GameAdWatchCount = GameLocalSave::GetInt(Key::GameWatchAdCount, 0);
  InitWatchDay();

  // 9. The first watch-advert stage starts with the first start.
  if (!GameLocalSave::GetTime(Key::GameWatchAdActivityStartTime))
    GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, now);
  initialised_ = true;
}

void GameMineModel::LoadTables() {
  auto roles = RolePropConfig::ParseConfig();
  auto locks = LevelLockConfig::ParseConfig();
  auto watchAd = WatchAdActivityConfig::ParseConfig();
  auto rewards = LevelRewardConfig::ParseConfig();
  auto tryUse = TryUseRewardConfig::ParseConfig();
  auto boxes = LevelStarBoxReward::ParseConfig();
  auto sevenDay = ::SevenDayActivityConfig::ParseConfig();
  auto foster = RolePropUpUseConfig::ParseConfig();
  auto data = JsonManager::JsonData();
  RoleDefaultProp = std::move(roles);
  LevelLockConfigs = std::move(locks);
  WatchAdActivityConfigs = std::move(watchAd);
  LevelRewardConfigs = std::move(rewards);
  TryUseRewardConfigs = std::move(tryUse);
  LevelStarBoxRewardConfigs = std::move(boxes);
  SevenDayActivityConfig = std::move(sevenDay);
  RolePropUpUseConfigs = std::move(foster);
  JsonConfigs = std::move(data);
}

void GameMineModel::AddCoin(int coin) {
  if (coin < 0) {
    engine::Log::Error("profile: AddCoin({}) refused: a negative amount is a spend, use UseCoin", coin);
    return;
  }
  SaveTransaction change;
  Coin = SaturatingAdd(Coin, coin, SaveKeyRanges::CurrencyCap);
  GameLocalSave::SaveCoin(Coin);
  Post(MSG::OnUpdateCoin);
}

bool GameMineModel::UseCoin(int coin) {
  if (coin < 0 || coin > Coin) return false;
  Coin -= coin;
  GameLocalSave::SaveCoin(Coin);
  Post(MSG::OnUpdateCoin);
  return true;
}

void GameMineModel::AddGem(int gem) {
  if (gem < 0) {
    engine::Log::Error("profile: AddGem({}) refused: a negative amount is a spend, use UseGem", gem);
    return;
  }
  SaveTransaction change;
  Gem = SaturatingAdd(Gem, gem, SaveKeyRanges::CurrencyCap);
  GameLocalSave::SaveGem(Gem);
  Post(MSG::OnUpdateGem);
}

bool GameMineModel::UseGem(int gem) {
  if (gem < 0 || gem > Gem) return false;
  Gem -= gem;
  GameLocalSave::SaveGem(Gem);
  Post(MSG::OnUpdateGem);
  return true;
}

void GameMineModel::UseHp() {
  SaveTransaction change;
  const int before = Strength;
  Strength = std::max(0, Strength - RoundStartStrength);
  roundStartSpend_ = std::max(0, before - Strength);
  GameLocalSave::SaveStrength(Strength);
  if (Strength >= StrengthMax) {
    GameLocalSave::SaveStrengthRecoverTime("");
  } else if (!GameLocalSave::GetTime(Key::StrengthRecoverTime)) {
    // The clock starts with the first point spent and keeps running over later spends.
    GameLocalSave::SetTime(Key::StrengthRecoverTime, GameClock::Now());
  }
  Post(MSG::OnUpdateStrength);
}

void GameMineModel::RefundRoundStartSpend() {
  const int spent = std::exchange(roundStartSpend_, 0);
  if (spent == 0) return;
  SaveTransaction change;
  Strength = SaturatingAdd(Strength, spent, SaveKeyRanges::CountCap);
  GameLocalSave::SaveStrength(Strength);
  if (Strength >= StrengthMax) GameLocalSave::SaveStrengthRecoverTime("");
  Post(MSG::OnUpdateStrength);
}

void GameMineModel::TryAddHp() {
  if (Strength >= StrengthMax) return;
  const std::string stored = GameLocalSave::GetStrengthRecoverTime();
  if (stored.empty()) return;
  SaveTransaction change;  // the points, the carried-over stamp and the game clock's reading together
  const engine::DateTime now = GameClock::Now();
  const std::optional<engine::DateTime> since = GameLocalSave::GetTime(Key::StrengthRecoverTime);
  if (!since) {
    // A damaged stamp (logged by GetTime): restart the interval rather than stop recovery for good.
    GameLocalSave::SetTime(Key::StrengthRecoverTime, now);
    return;
  }
  const float interval = static_cast<float>(std::max(1, StrengthRecoverInterval));
  const float elapsed = std::max(0.0f, static_cast<float>(now.unixMillis - since->unixMillis) / 1000.0f);
  const float gainedPoints = std::trunc(elapsed / interval);
  const float remainder = std::fmod(elapsed, interval);
  const int gained =
      gainedPoints >= static_cast<float>(StrengthMax) ? StrengthMax : static_cast<int>(gainedPoints);
  Strength = std::min(StrengthMax, Strength + gained);
  GameLocalSave::SaveStrength(Strength);
  if (Strength < StrengthMax) {
    const auto carried = static_cast<int64_t>(std::llround(static_cast<double>(remainder) * 1000.0));
    GameLocalSave::SetTime(Key::StrengthRecoverTime,
                           engine::DateTime::FromUnixMillis(now.unixMillis - carried, now.offsetSeconds));
  } else {
    GameLocalSave::SaveStrengthRecoverTime("");
  }
  Post(MSG::OnUpdateStrength);
}

void GameMineModel::AddHpByAd(int add) {
  if (Strength >= StrengthMax) return;
  SaveTransaction change;
  Strength = std::min(StrengthMax, SaturatingAdd(Strength, add));
  GameLocalSave::SaveStrength(Strength);
  if (Strength >= StrengthMax) GameLocalSave::SaveStrengthRecoverTime("");
  Post(MSG::OnUpdateStrength);
}

void GameMineModel::AddHpByGem(int add) {
  SaveTransaction change;
  Strength = SaturatingAdd(Strength, add, SaveKeyRanges::CountCap);
  GameLocalSave::SaveStrength(Strength);
  if (Strength >= StrengthMax) GameLocalSave::SaveStrengthRecoverTime("");
  Post(MSG::OnUpdateStrength);
}

bool GameMineModel::TryAddExp(int exp) {
  if (CurrentLv >= LevelMax) return false;
  // The level, its bonus and the experience left over: one commit, or a replay after a kill pays twice.
  SaveTransaction change;
  CurrentExp = SaturatingAdd(CurrentExp, exp, SaveKeyRanges::CurrencyCap);
  bool levelled = false;
  if (CurrentExp >= LevelNeedExp) {
    const int oldNeed = LevelNeedExp;
    CurrentLv += 1;
    CurrentExp -= oldNeed;
    LevelNeedExp = 200 * CurrentLv - 100;
    AddCoin(GetInt() * 10);
    AddGem(GetInt());
    CurrentLv = std::min(CurrentLv, LevelMax);
    if (CurrentLv == LevelMax) CurrentExp = 0;
    levelled = true;
  }
  GameLocalSave::SetRoleLevelAndExp(Key::RoleExp, CurrentExp);
  GameLocalSave::SetRoleLevelAndExp(Key::RoleLevel, CurrentLv);
  Post(MSG::OnUpdateExp);
  return levelled;
}

int GameMineModel::GetInt() const {
  return CurrentLv >= 2 && CurrentLv <= 19 ? 6 * (CurrentLv - 1) : 0;
}

void GameMineModel::InitWatchDay() {
  SaveTransaction change;
  const engine::DateTime today = GameClock::Now();
  // The calendar day of the last reward: from its full stamp when there is one, which also knows the year
  // (days in the game clock's zone, so a zone change moves no day); a profile with only the day of the
  // year stored is compared on that alone.
  bool newDay;
  if (const std::optional<engine::DateTime> last = GameLocalSave::GetTime(Key::GetCoinEveryDay)) {
    newDay = GameClock::DayNumber(today.unixMillis) > GameClock::DayNumber(last->unixMillis);
  } else {
    newDay = GameLocalSave::GetCoinCountDay() < today.dayOfYear;
  }
  if (newDay) {
    WatchAdCurrentTime = 0;
    GameLocalSave::SaveGetCoinTodayCount(0);
  } else {
    WatchAdCurrentTime = GameLocalSave::GetCoinTodayCount();
  }
}

void GameMineModel::RandomPosIndex(int levelCurrent) {
  const int n = levelCurrent < 10 ? 12 : levelCurrent < 20 ? 18 : 24;
  RolePosIndex = engine::Random::Range(0, n);
  if (levelCurrent == 0) RolePosIndex = 2;
}

const RolePropConfig* GameMineModel::FindRole(int roleId) const {
  const auto it = RoleDefaultProp.find(std::to_string(roleId / 1000));
  if (it != RoleDefaultProp.end()) return &it->second;
  engine::Log::Error("profile: role family {} (role id {}) is not in the table \"Configs/{}\"", roleId / 1000,
                     roleId, RolePropConfig::Path);
  return nullptr;
}

const RolePropConfig& GameMineModel::GetCurrentRoleConfig() const {
  static const RolePropConfig empty;
  const RolePropConfig* c = FindRole(CurrentRoleId);
  return c ? *c : empty;
}

namespace {
float BaseProp(const RolePropConfig* c, int val) {
  if (!c) return 0;
  switch (static_cast<RolePropEnum>(val)) {
    case RolePropEnum::Speed:
      return c->Speed;
    case RolePropEnum::Agile:
      return c->ControlTime;
    case RolePropEnum::Mass:
      return c->Mass;
    case RolePropEnum::Jump:
      return c->Jump;
    default:
      return 0;
  }
}
}  // namespace

float GameMineModel::GetDefaultProp(int val) const {
  return BaseProp(FindRole(CurrentRoleId), val);
}

float GameMineModel::AiRole(int RpleId, int val) const {
  return BaseProp(FindRole(RpleId), val);
}

float GameMineModel::GetUpScale(int val) const {
  // Columns: family 2, family 3, every other role id.
  const int family = CurrentRoleId / 1000;
  const size_t column = CurrentRoleId >= 0 && family == 2 ? 0 : CurrentRoleId >= 0 && family == 3 ? 1 : 2;
  switch (static_cast<RolePropEnum>(val)) {
    case RolePropEnum::Speed:
      return std::array{0.0875f, 0.075f, 0.0625f}[column];
    case RolePropEnum::Agile:
      return 0.1f;
    case RolePropEnum::Mass:
      return std::array{0.05f, 0.0625f, 0.0625f}[column];
    case RolePropEnum::Jump:
      return std::array{0.03f, 0.055f, 0.03f}[column];
    default:
      return 0.5f;
  }
}

bool GameMineModel::SetTryUseActivity(int& index) const {
  std::vector<int> open;
  for (int k = 0; k < static_cast<int>(TryUseRewardConfigs.size()); ++k) {
    const auto it = TryUseRewardConfigs.find(std::to_string(k));
    if (it == TryUseRewardConfigs.end()) continue;
    if (!GameLocalSave::HasKey(Concat(Key::HadSkin, std::to_string(it->second.Reward)))) open.push_back(k);
  }
  if (open.empty()) {
    index = -1;
    return false;
  }
  index = open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
  return true;
}
