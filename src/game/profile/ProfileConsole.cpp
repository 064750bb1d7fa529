/*
 * Prints the profile as text and moves the game's clock on command. Profile first brings the model
 * up to date, then mixes values held by the model with values read straight from the save store.
 * The clock commands share ManualClockNow, which provides a settable source, and CheckYears, which
 * refuses a target year before the time is changed. Bad arguments leave as std::invalid_argument,
 * and both commands answer with the text from ClockLine.
 */
#include "game/profile/ProfileConsole.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Clock.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/RolePropEnum.h"

namespace {

// Reuses an installed manual clock, so successive commands act on the same one. Otherwise a new
// one takes over both the instant and the zone offset of the current source. Use the reference at
// once and do not keep it, since it depends on the clock holding that source.
engine::ManualClock& ManualClockNow() {
  if (engine::ManualClock* manual = engine::Clock::Manual()) return *manual;
  const engine::DateTime now = engine::Clock::Now();
  auto manual = std::make_shared<engine::ManualClock>(now.unixMillis, now.offsetSeconds);
  engine::Clock::SetSource(manual);
  return *manual;
}

// Saved time stamps outside these years are read as damage: the clock never goes there.
void CheckYears(const engine::DateTime& t, std::string_view asked) {
  if (t.year < GameLocalSave::SaneYearFrom || t.year >= GameLocalSave::SaneYearTo)
    throw std::invalid_argument(fmt::format("\"{}\" would put the clock at {}, outside the years {}..{}",
                                            asked, t.ToIso8601(), GameLocalSave::SaneYearFrom,
                                            GameLocalSave::SaneYearTo - 1));
}

std::string ClockLine() {
  return "clock: " + engine::Clock::Now().ToIso8601();
}

}  // namespace

// Calling this can change the model, since InitData or TryAddHp runs before anything is printed.
std::string ProfileConsole::Profile() {
  GameMineModel& m = GameMineModel::Ins();
  if (!m.Initialised()) {
    m.InitData();
  } else {
    m.TryAddHp();
  }
  // Read after the update above, so the stamp belongs with the Strength printed below; without a
  // value its line is left blank.
  const std::optional<engine::DateTime> recovery =
      GameLocalSave::GetTime(GameLocalSave::Key::StrengthRecoverTime);
  std::string out;
  const auto line = [&out](std::string_view name, const auto& value) {
    out += fmt::format("{}: {}\n", name, value);
  };
  line("Name", GameLocalSave::GetRegisterAndLogin(GameLocalSave::Key::RoleName));
  line("Coin", m.Coin);
  line("Gem", m.Gem);
  line("Strength", m.Strength);
  line("StrengthMax", m.StrengthMax);
  line("StrengthRecoverInterval", m.StrengthRecoverInterval);
  line("StrengthRecoverTime", recovery ? recovery->ToIso8601() : std::string());
  line("CurrentLv", m.CurrentLv);
  line("CurrentExp", m.CurrentExp);
  line("LevelNeedExp", m.LevelNeedExp);
  line("LevelMax", m.LevelMax);
  line("CurrentRoleId", m.CurrentRoleId);
  line("CurrentSkinId", m.CurrentSkinId);
  line("CurrentColorId", m.CurrentColorId);
  line("WatchAdToGetCoinInterval", m.WatchAdToGetCoinInterval);
  line("WatchAdMaxTime", m.WatchAdMaxTime);
  line("WatchAdCurrentTime", m.WatchAdCurrentTime);
  line("MineReCountMax", m.MineReCountMax);
  line("CurrentReCount", m.CurrentReCount);
  line("FosterMax", GameMineModel::FosterMax);
  line("RolePosIndex", m.RolePosIndex);
  line("GameAdWatchCount", m.GameAdWatchCount);
  // The daily gifts and activity stages as one digit each: seven-day claims 0/1, watch-advert stages
  // 0 open, 1 done, x expired.
  std::string sevenDay, stages;
  // Keys end in the day index 0..6, so claims on the first two days alone print as 1100000.
  for (int i = 0; i < 7; ++i)
    sevenDay += GameLocalSave::GetInt(
                    std::string(GameLocalSave::Key::GameSevenDayActivity) + std::to_string(i), 0) > 0
                    ? '1'
                    : '0';
  for (int i = 0; i < 4; ++i) {
    const int st =
        GameLocalSave::GetInt(std::string(GameLocalSave::Key::GameWatchAdActivity) + std::to_string(i), 0);
    // Stored values 1, -1, 0, 0 print as 1x00; a number other than 1 or -1 also shows as 0.
    stages += st == 1 ? '1' : st == -1 ? 'x' : '0';
  }
  line("SevenDayClaimed", sevenDay);
  line("WatchAdStages", stages);
  line("GameClockDebtSeconds", GameClock::DebtMillis() / 1000);
  line("fristOpen", m.fristOpen);
  line("fristFost", m.fristFost);
  line("RoleDefaultProp", fmt::format("{} roles", m.RoleDefaultProp.size()));
  line("LevelRewardConfigs", fmt::format("{} records", m.LevelRewardConfigs.size()));
  line("LevelLockConfigs", fmt::format("{} records", m.LevelLockConfigs.size()));
  line("LevelStarBoxRewardConfigs", fmt::format("{} records", m.LevelStarBoxRewardConfigs.size()));
  line("WatchAdActivityConfigs", fmt::format("{} records", m.WatchAdActivityConfigs.size()));
  line("TryUseRewardConfigs", fmt::format("{} records", m.TryUseRewardConfigs.size()));
  line("SevenDayActivityConfig", fmt::format("{} days", m.SevenDayActivityConfig.Days.size()));
  line("RolePropUpUseConfigs", fmt::format("{} records", m.RolePropUpUseConfigs.size()));
  line("JsonConfigs", fmt::format("{} levels", m.JsonConfigs.size()));
  // What the shop and the try-out offers changed: owned families and looks, foster levels, offer progress.
  std::string roles, looks, foster, offers;
  for (const auto& [family, role] : m.RoleDefaultProp) {
    // Holding the key is what counts as owned; its value is not looked at.
    if (GameLocalSave::HasKey(std::string(GameLocalSave::Key::HadRole) + family))
      roles += (roles.empty() ? "" : " ") + family;
    std::string levels;
    // ControlGroundTime is left out. A family prints as 2:Speed=3,Agile=0,Mass=0,Jump=1, with
    // spaces between families.
    for (RolePropEnum p : {RolePropEnum::Speed, RolePropEnum::Agile, RolePropEnum::Mass, RolePropEnum::Jump})
      levels +=
          fmt::format("{}{}={}", levels.empty() ? "" : ",", RolePropName(p),
                      GameLocalSave::GetRoleProp(GameLocalSave::Key::RoleProp, RolePropName(p), family));
    foster += fmt::format("{}{}:{}", foster.empty() ? "" : " ", family, levels);
    for (const auto& [look, skins] : role.AllSkins)
      for (const auto& [skinId, skin] : skins) {
        // Family 2, look 3 and skin 001 give 2 * 1000 + 3 = 2003, hence 2003001; colour 002 makes
        // it 2003001002. Family and look must be decimal text, as std::stoi throws otherwise.
        const std::string base = std::to_string(std::stoi(family) * 1000 + std::stoi(look)) + skinId;
        std::vector<std::string> ids;
        // A skin with colours is owned colour by colour, so its bare id is not looked up.
        if (skin.Colors)
          for (const auto& [colourId, colour] : *skin.Colors) ids.push_back(base + colourId);
        else
          ids.push_back(base);
        for (const std::string& id : ids)
          if (GameLocalSave::HasKey(std::string(GameLocalSave::Key::HadSkin) + id))
            looks += (looks.empty() ? "" : " ") + id;
      }
  }
  for (const auto& [id, offer] : m.TryUseRewardConfigs)
    offers += fmt::format(
        "{}{}:{}/{}", offers.empty() ? "" : " ", id,
        GameLocalSave::GetInt(std::string(GameLocalSave::Key::TryUseGetRewardCount) + id, 0), offer.Count);
  line("OwnedRoles", roles);
  line("OwnedLooks", looks);
  // Joined from the three saved parts, whereas the Current ids above come from the model.
  line("SavedLook", GameLocalSave::GetRoleId(GameLocalSave::Key::CurrentRoleId) +
                        GameLocalSave::GetSkin(GameLocalSave::Key::CurrentSkin) +
                        GameLocalSave::GetRoleColor(GameLocalSave::Key::CurrentRoleColor));
  line("FosterLevels", foster);
  line("TryUseProgress", offers);
  line("Clock", engine::Clock::Now().ToIso8601());
  return out;
}

std::string ProfileConsole::ClockSet(std::string_view iso8601) {
  engine::ManualClock& clock = ManualClockNow();
  const engine::DateTime current = engine::Clock::Now();
  engine::DateTime t;
  if (!engine::DateTime::ParseIso8601(std::string(iso8601), current.offsetSeconds, t))
    throw std::invalid_argument(
        fmt::format("\"{}\" is not a valid ISO-8601 time (YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM|-HH:MM], a real day "
                    "of its month, "
                    "a zone from -12:00 to +14:00)",
                    iso8601));
  // Checked before Set, so a refused year leaves the time alone.
  CheckYears(t, iso8601);
  // With 2026-06-15T12:00:30+08:00 the instant is 04:00:30 UTC and the offset 28800 s. Both are
  // set, because the instant alone would show the same moment in the old zone.
  clock.Set(t.unixMillis);
  clock.SetOffset(t.offsetSeconds);
  return ClockLine();
}

std::string ProfileConsole::ClockAdvance(std::string_view seconds) {
  // from_chars: "." as the point whatever the process locale says.
  double value = 0;
  const char* end = seconds.data() + seconds.size();
  const auto [ptr, ec] = std::from_chars(seconds.data(), end, value);
  // A partial parse is refused, so 5s fails at the s; from_chars also accepts inf and nan, which
  // the isfinite test turns away.
  if (seconds.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
    throw std::invalid_argument(fmt::format("\"{}\" is not a number of seconds", seconds));
  // This bound comes before the conversion to milliseconds: 100 years is about 3.15e12 ms, well
  // inside int64_t, whereas an unbounded double might not fit.
  if (std::fabs(value) > MaxClockAdvanceSeconds)
    throw std::invalid_argument(
        fmt::format("{} s is more than {} s (100 years) either way", seconds, MaxClockAdvanceSeconds));
  const engine::DateTime now = engine::Clock::Now();
  // Works out the target for the year check alone; 0.5 adds 500 ms and -60 takes off 60000 ms.
  const int64_t to = now.unixMillis + static_cast<int64_t>(std::llround(value * 1000.0));
  CheckYears(engine::DateTime::FromUnixMillis(to, now.offsetSeconds), seconds);
  // The source is switched only once the checks have passed, so a refused argument leaves the
  // installed clock as it was.
  ManualClockNow().AdvanceSeconds(value);
  return ClockLine();
}
