/*
 * Reads and writes the player's saved values by key in the process-wide store. The getters pass
 * through a small checking layer that returns the caller's default for an absent key or a value of
 * the wrong kind, and pulls whole numbers into their allowed range. A corrected value is only
 * returned, never written back, so the store keeps the damaged one until the next write to that
 * key. Time stamps get a further check on top of the text read. The only state kept here is the
 * memory of warnings already logged.
 */
#include "game/profile/GameLocalSave.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/GameTimeStamp.h"
#include "game/profile/SaveKeyRanges.h"

namespace {

using Kind = engine::KeyValueStore::Kind;

// Reads go through the checks below; writes go to the store directly.
class CheckedStore {
 public:
  int GetInt(std::string_view key, int def) const;
  std::string GetString(std::string_view key, std::string_view def) const;
  // Tests presence without the kind and range checks that the two getters apply.
  bool HasKey(std::string_view key) const { return Raw().HasKey(key); }
  void SetInt(std::string_view key, int v) const { Raw().SetInt(key, v); }
  void SetString(std::string_view key, std::string_view v) const { Raw().SetString(key, v); }

 private:
  static engine::KeyValueStore& Raw() { return engine::KeyValueStore::Default(); }
};

// Created on first call, so it does not depend on the initialisation order of other source files.
// The object holds no data; its const setters change the store behind it, not the object.
const CheckedStore& Store() {
  static const CheckedStore store;
  return store;
}

const char* KindName(Kind k) {
  return k == Kind::Int ? "a whole number" : k == Kind::Float ? "a decimal number" : "a text";
}

// A damaged value is read on every frame that shows it: one line per key and value is enough.
template <class... Args>
void WarnOnce(std::string_view key, const std::string& value, fmt::format_string<Args...> f, Args&&... a) {
  // A static inside a function template exists once per combination of argument types, so
  // differently typed messages keep separate sets. The sets last for the whole process, and a key
  // whose damaged value changes is reported again.
  static std::set<std::pair<std::string, std::string>> reported;
  if (reported.emplace(std::string(key), value).second)
    engine::Log::Warn("save: key \"{}\" {}", key, fmt::format(f, std::forward<Args>(a)...));
}

// The result is both the text in the message and the value WarnOnce compares. Quotes keep a stored
// text "5" distinct from the number 5.
std::string Shown(const engine::KeyValueStore::Stored& v) {
  switch (v.kind) {
    case Kind::Int:
      return std::to_string(v.integer);
    case Kind::Float:
      return fmt::format("{}", v.real);
    default:
      return "\"" + v.text + "\"";
  }
}

int CheckedStore::GetInt(std::string_view key, int def) const {
  const std::optional<engine::KeyValueStore::Stored> v = Raw().Read(key);
  // The default is returned without a range check, so callers may pass a marker outside the key's
  // range.
  if (!v) return def;
  // No conversion is tried: a text "12" or a decimal 3.0 reads as the default.
  if (v->kind != Kind::Int) {
    WarnOnce(key, Shown(*v), "holds {} {}, not a whole number; read as {}", KindName(v->kind), Shown(*v),
             def);
    return def;
  }
  const SaveKeyRanges::Range* r = SaveKeyRanges::Find(key);
  // Limits are held in 64 bits so the comparison happens before the value is narrowed. A key with
  // no whole-number range is still held to what an int can carry: 3000000000 reads as 2147483647
  // instead of wrapping.
  const int64_t lo = r && r->kind == Kind::Int ? r->min : INT32_MIN;
  const int64_t hi = r && r->kind == Kind::Int ? r->max : INT32_MAX;
  if (v->integer < lo || v->integer > hi) {
    const int clamped = static_cast<int>(std::clamp<int64_t>(v->integer, lo, hi));
    WarnOnce(key, Shown(*v), "holds {}, outside {}..{}; read as {}", v->integer, lo, hi, clamped);
    return clamped;
  }
  return static_cast<int>(v->integer);
}

// The default replaces only an absent or non-text value. A stored empty text comes back empty,
// even where the default is something like "001".
std::string CheckedStore::GetString(std::string_view key, std::string_view def) const {
  const std::optional<engine::KeyValueStore::Stored> v = Raw().Read(key);
  if (!v) return std::string(def);
  if (v->kind != Kind::Text) {
    WarnOnce(key, Shown(*v), "holds {} {}, not a text; read as \"{}\"", KindName(v->kind), Shown(*v), def);
    return std::string(def);
  }
  return v->text;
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
  // The default is a full bar. A stored value may lie above StrengthMax, because AddHpByGem does
  // not stop there.
  return Store().GetInt(Key::Strength, GameMineModel::Ins().StrengthMax);
}
void GameLocalSave::SaveStrengthRecoverTime(const std::string& t) {
  Store().SetString(Key::StrengthRecoverTime, t);
}
std::string GameLocalSave::GetStrengthRecoverTime() {
  // Returns the raw text, undecoded. TryAddHp relies on this to tell "no recovery running" (empty)
  // from a damaged stamp, which GetTime reports as absent too.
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
  // -1 is below every day of the year, so the "stored day < today" test in InitWatchDay treats a
  // profile with no stored day as a new day.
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
  // SetTryUseActivity tests ownership by the key's presence, so writing any value here, even 0,
  // marks the skin as owned.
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
  // Role ids are stored as text; InitData parses this one to a number, and "1000" gives family
  // 1000 / 1000 = 1.
  return Store().GetString(key, "1000");
}
void GameLocalSave::SetRoleLevelAndExp(std::string_view key, int val) {
  Store().SetInt(key, val);
}
int GameLocalSave::GetRoleLevelAndExp(std::string_view key) {
  // Levels start at 1, from which InitData derives the first threshold: 1 * 200 - 100 = 100
  // experience.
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
// Shared by the getter and setter below so both build the same key: "RolePropKey", "Speed" and "1"
// give "RolePropKey_Speed_1".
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
  // The 0 carries no meaning; HasMsgKey looks only at whether the key exists.
  Store().SetInt(Join(Key::Event, key), 0);
}

std::optional<engine::DateTime> GameLocalSave::GetTime(std::string_view key) {
  // A value that is not text is already logged by GetString and arrives here as "", so it takes
  // the quiet path below.
  const std::string text = Store().GetString(key, "");
  if (text.empty()) return std::nullopt;
  std::optional<engine::DateTime> t = GameTimeStamp::Decode(text);
  // The upper bound is exclusive: 2199 is accepted and 2200 is not, which is why the message
  // prints SaneYearTo - 1.
  if (t && (t->year < SaneYearFrom || t->year >= SaneYearTo)) {
    WarnOnce(key, text, "holds the time stamp {}, outside the years {}..{}; read as absent", t->ToIso8601(),
             SaneYearFrom, SaneYearTo - 1);
    return std::nullopt;
  }
  if (!t) {
    // Only a damaged or hand-edited save gets here; say so once, then behave as if nothing was stored.
    static std::set<std::pair<std::string, std::string>> reported;
    // This set is separate from the ones in WarnOnce, with the same rule of one line per key and
    // text.
    if (reported.emplace(std::string(key), text).second) {
      engine::Log::Warn("save: key \"{}\" holds \"{}\", which is not a time stamp; read as absent", key,
                        text);
    }
  }
  return t;
}

// The year is not checked on writing; the limits apply when GetTime reads the stamp back.
void GameLocalSave::SetTime(std::string_view key, const engine::DateTime& local) {
  Store().SetString(key, GameTimeStamp::Encode(local));
}
