#include "game/profile/GameLocalSave.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/GameTimeStamp.h"

namespace {

engine::KeyValueStore& Store() {
  return engine::KeyValueStore::Default();
}

std::string Join(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

}  // namespace

void GameLocalSave::SaveCoin(int coin) {
  Store().SetInt(Key::Coin, coin);
}
int GameLocalSave::GetCoin() {
  return Store().GetInt(Key::Coin, 0);
}
void GameLocalSave::SaveGem(int gem) {
  Store().SetInt(Key::Gem, gem);
}
int GameLocalSave::GetGem() {
  return Store().GetInt(Key::Gem, 0);
}
void GameLocalSave::SaveStrength(int strength) {
  Store().SetInt(Key::Strength, strength);
}
int GameLocalSave::GetStrength() {
  return Store().GetInt(Key::Strength, GameMineModel::Ins().StrengthMax);
}
void GameLocalSave::SaveStrengthRecoverTime(const std::string& t) {
  Store().SetString(Key::StrengthRecoverTime, t);
}
std::string GameLocalSave::GetStrengthRecoverTime() {
  return Store().GetString(Key::StrengthRecoverTime, "");
}
void GameLocalSave::SaveGetCoinTime(const std::string& t) {
  Store().SetString(Key::GetCoinEveryDay, t);
}
std::string GameLocalSave::GetGetCoinTime() {
  return Store().GetString(Key::GetCoinEveryDay, "");
}
void GameLocalSave::SaveGetCoinCountDay(int dayInYear) {
  Store().SetInt(Key::GetCoinCountDay, dayInYear);
}
int GameLocalSave::GetCoinCountDay() {
  return Store().GetInt(Key::GetCoinCountDay, -1);
}
void GameLocalSave::SaveGetCoinTodayCount(int count) {
  Store().SetInt(Key::GetCoinTodayCount, count);
}
int GameLocalSave::GetCoinTodayCount() {
  return Store().GetInt(Key::GetCoinTodayCount, 0);
}
void GameLocalSave::SetNewRoleFinish() {
  Store().SetInt(Key::GetNewRolePlay, 1);
}
int GameLocalSave::GetNewRoleFinish() {
  return Store().GetInt(Key::GetNewRolePlay, -1);
}
void GameLocalSave::SetPlayMode(int mode) {
  Store().SetInt(Key::GamePlayMode, mode);
}
int GameLocalSave::GetPlayMode() {
  return Store().GetInt(Key::GamePlayMode, 100);
}
void GameLocalSave::SetRoleBought(int val) {
  Store().SetInt(Join(Key::HadRole, std::to_string(val)), val);
}

void GameLocalSave::SetRegisterAndLogin(std::string_view key, const std::string& val) {
  Store().SetString(key, val);
}
std::string GameLocalSave::GetRegisterAndLogin(std::string_view key) {
  return Store().GetString(key, "");
}
void GameLocalSave::SetMusicAudio(std::string_view key, int val) {
  Store().SetInt(key, val);
}
int GameLocalSave::GetMusicAudio(std::string_view key) {
  return Store().GetInt(key, 1);
}
void GameLocalSave::SetSkinBought(std::string_view key, int val) {
  Store().SetInt(key, val);
}
void GameLocalSave::SetSkin(std::string_view key, const std::string& val) {
  Store().SetString(key, val);
}
std::string GameLocalSave::GetSkin(std::string_view key) {
  return Store().GetString(key, "001");
}
void GameLocalSave::SetRoleColor(std::string_view key, const std::string& val) {
  Store().SetString(key, val);
}
std::string GameLocalSave::GetRoleColor(std::string_view key) {
  return Store().GetString(key, "001");
}
void GameLocalSave::SetRoleId(std::string_view key, const std::string& val) {
  Store().SetString(key, val);
}
std::string GameLocalSave::GetRoleId(std::string_view key) {
  return Store().GetString(key, "1000");
}
void GameLocalSave::SetRoleLevelAndExp(std::string_view key, int val) {
  Store().SetInt(key, val);
}
int GameLocalSave::GetRoleLevelAndExp(std::string_view key) {
  return Store().GetInt(key, key == Key::RoleExp ? 0 : 1);
}
void GameLocalSave::SetGameLevel(std::string_view key, int val) {
  Store().SetInt(key, val);
}
int GameLocalSave::GetGameLevel(std::string_view key, int b) {
  return Store().GetInt(key, b);
}
void GameLocalSave::SetLanguage(std::string_view key, int val) {
  Store().SetInt(key, val);
}
int GameLocalSave::GetLanguage(std::string_view key) {
  return Store().GetInt(key, 0);
}
int GameLocalSave::GetInt(std::string_view key, int val) {
  return Store().GetInt(key, val);
}
void GameLocalSave::SetInt(std::string_view key, int val) {
  Store().SetInt(key, val);
}
std::string GameLocalSave::GetString(std::string_view key, const std::string& val) {
  return Store().GetString(key, val);
}
void GameLocalSave::SetString(std::string_view key, const std::string& val) {
  Store().SetString(key, val);
}
bool GameLocalSave::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

namespace {
std::string RolePropKeyOf(std::string_view key, std::string_view prop, std::string_view roleId) {
  std::string s;
  s.append(key).append("_").append(prop).append("_").append(roleId);
  return s;
}
}  // namespace

int GameLocalSave::GetRoleProp(std::string_view key, std::string_view prop, std::string_view roleId) {
  return Store().GetInt(RolePropKeyOf(key, prop, roleId), 0);
}
void GameLocalSave::SetRoleProp(std::string_view key, std::string_view prop, std::string_view roleId,
                                int val) {
  Store().SetInt(RolePropKeyOf(key, prop, roleId), val);
}
bool GameLocalSave::HasMsgKey(std::string_view key) {
  return Store().HasKey(Join(Key::Event, key));
}
void GameLocalSave::SetMsgKey(std::string_view key) {
  Store().SetInt(Join(Key::Event, key), 0);
}

std::optional<engine::DateTime> GameLocalSave::GetTime(std::string_view key) {
  const std::string text = Store().GetString(key, "");
  if (text.empty()) return std::nullopt;
  std::optional<engine::DateTime> t = GameTimeStamp::Decode(text);
  if (!t) {
    // Only a damaged or hand-edited save gets here; say so once, then behave as if nothing was stored.
    static std::set<std::pair<std::string, std::string>> reported;
    if (reported.emplace(std::string(key), text).second) {
      engine::Log::Warn("save: key \"{}\" holds \"{}\", which is not a time stamp; read as absent", key,
                        text);
    }
  }
  return t;
}

void GameLocalSave::SetTime(std::string_view key, const engine::DateTime& local) {
  Store().SetString(key, GameTimeStamp::Encode(local));
}
