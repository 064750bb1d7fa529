#include "game/profile/GameClock.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/GameLocalSave.h"

namespace {

using Key = GameLocalSave::Key;
constexpr int64_t kMsPerDay = 86400000LL;
// The wall reading and the frame time are taken at slightly different moments; this much of a wall step
// beyond the frame time still counts as time that passed (only when frames did run since the last reading).
constexpr double kSlackSeconds = 0.25;

struct RunState {
  const engine::KeyValueStore* store = nullptr;  // the store the reference belongs to
  bool valid = false;
  double realtime = 0.0;  // frame time at the last reading in this run
};
RunState& Run() {
  static RunState state;
  return state;
}

std::optional<int64_t> ReadInt64(std::string_view key) {
  const std::string text = engine::KeyValueStore::Default().GetString(key, "");
  int64_t v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
    if (!text.empty())
      engine::Log::Warn("save: key \"{}\" holds \"{}\", not a number; the game clock restarts", key, text);
    return std::nullopt;
  }
  return v;
}

void WriteInt64(std::string_view key, int64_t v) {
  engine::KeyValueStore::Default().SetString(key, std::to_string(v));
}

int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int64_t GameClock::NowMillis() {
  const int64_t wall = engine::Clock::NowUnixMillis();
  const double realtime = engine::Time::RealtimeSinceStartup();
  RunState& run = Run();
  const engine::KeyValueStore* store = &engine::KeyValueStore::Default();
  if (run.store != store) run = RunState{store};

  const std::optional<int64_t> lastWall = ReadInt64(Key::GameClockWall);
  std::optional<int64_t> debtRead = ReadInt64(Key::GameClockDebt);
  int64_t debt = debtRead && *debtRead > 0 ? *debtRead : 0;
  if (!GameLocalSave::HasKey(Key::GameClockZone))
    GameLocalSave::SetInt(Key::GameClockZone, engine::Clock::Source().OffsetSecondsAt(wall));

  if (lastWall) {
    const int64_t step = wall - *lastWall;
    if (step < 0) {
      debt += -step;  // set back: G stays where it was
    } else if (debt > 0) {
      // Inside a run the frame time says how much of the step really passed; the rest is a jump, and a
      // jump first pays back what an earlier set-back left.
      int64_t passed = 0;
      if (run.valid && realtime > run.realtime) {
        const double real = realtime - run.realtime + kSlackSeconds;
        passed = std::min<int64_t>(step, static_cast<int64_t>(real * 1000.0));
      }
      const int64_t jump = step - passed;
      debt -= std::min(debt, jump);
    }
  }
  if (!lastWall || *lastWall != wall) WriteInt64(Key::GameClockWall, wall);
  if (!debtRead || *debtRead != debt) WriteInt64(Key::GameClockDebt, debt);
  run.valid = true;
  run.realtime = realtime;
  return wall + debt;
}

engine::DateTime GameClock::Now() {
  return InGameZone(NowMillis());
}

int GameClock::ZoneOffsetSeconds() {
  if (!GameLocalSave::HasKey(Key::GameClockZone)) NowMillis();
  return GameLocalSave::GetInt(Key::GameClockZone, 0);
}

engine::DateTime GameClock::InGameZone(int64_t unixMillis) {
  return engine::DateTime::FromUnixMillis(unixMillis, ZoneOffsetSeconds());
}

int64_t GameClock::DayNumber(int64_t unixMillis) {
  return FloorDiv(unixMillis + static_cast<int64_t>(ZoneOffsetSeconds()) * 1000, kMsPerDay);
}

int64_t GameClock::MidnightOf(int64_t unixMillis) {
  return DayNumber(unixMillis) * kMsPerDay - static_cast<int64_t>(ZoneOffsetSeconds()) * 1000;
}

int64_t GameClock::DebtMillis() {
  const std::optional<int64_t> d = ReadInt64(Key::GameClockDebt);
  return d && *d > 0 ? *d : 0;
}

void GameClock::ForgetRun() {
  Run() = RunState{};
}
