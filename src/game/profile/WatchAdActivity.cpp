/*
 * Runs the advert-watching stages as a small state machine kept in the local save: one state per
 * stage plus a single start time shared by whichever stage is running. Scan walks the stages in
 * order, settles those that cannot run and returns the first that can; Claim builds on it, so a
 * claim always acts on freshly settled state. Whenever a stage ends, the start time is rewritten,
 * which gives the next one its full duration.
 */
#include "game/profile/WatchAdActivity.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/profile/AppearanceId.h"
#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/WatchAdActivityConfig.h"

using Key = GameLocalSave::Key;

namespace {
std::string StateKey(int index) {
  return std::string(Key::GameWatchAdActivity) + std::to_string(index);
}
std::string OwnKey(const WatchAdActivityConfig& s) {
  return std::string(Key::HadSkin) + std::to_string(s.RoleId);
}

// Start of the running stage. The first call without a stored time writes `now`, so a mere query
// such as SecondsLeft can start the countdown.
int64_t StartMillis(int64_t now) {
  if (std::optional<engine::DateTime> t = GameLocalSave::GetTime(Key::GameWatchAdActivityStartTime))
    return t->unixMillis;
  // InitData writes the first start time; without one the running stage starts now.
  GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, GameClock::InGameZone(now));
  return now;
}
}  // namespace

const WatchAdActivityConfig* WatchAdActivity::Find(int index) {
  const auto& table = GameMineModel::Ins().WatchAdActivityConfigs;
  const auto it = table.find(std::to_string(index));
  return it == table.end() ? nullptr : &it->second;
}

int WatchAdActivity::State(int index) {
  return GameLocalSave::GetInt(StateKey(index), 0);
}

bool WatchAdActivity::Owned(const WatchAdActivityConfig& stage) {
  return GameLocalSave::HasKey(OwnKey(stage));
}

const WatchAdActivityConfig* WatchAdActivity::Scan() {
  for (int i = 0; i < StageCount; ++i) {
    const WatchAdActivityConfig* stage = Find(i);
    if (!stage)
      throw std::runtime_error(
          fmt::format("Configs/{}: no stage \"{}\" (the table must define stages \"0\"-\"3\")",
                      WatchAdActivityConfig::Path, i));
    if (State(i) != 0) continue;
    // One reading of the clock serves both the check and the new start time, so no time is lost
    // between two stages.
    const int64_t now = GameClock::NowMillis();
    const int64_t elapsedMs = now - StartMillis(now);
    // TotalTime is in seconds: with 60, the stage expires at exactly 60000 ms. This test precedes
    // the ownership test, so an owned stage that ran out is stored as -1, not 1.
    if (elapsedMs >= stage->TotalTime * 1000) {
      GameLocalSave::SetInt(StateKey(i), -1);
      GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, GameClock::InGameZone(now));
      continue;
    }
    if (!Owned(*stage)) return stage;
    GameLocalSave::SetInt(StateKey(i), 1);
    GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, GameClock::InGameZone(now));
  }
  return nullptr;
}

double WatchAdActivity::SecondsLeft(const WatchAdActivityConfig& stage) {
  const int64_t now = GameClock::NowMillis();
  return static_cast<double>(StartMillis(now) + stage.TotalTime * 1000 - now) / 1000.0;
}

// Even when this returns false, Scan may have settled stages and moved the start time.
bool WatchAdActivity::Claim() {
  const WatchAdActivityConfig* stage = Scan();
  GameMineModel& mine = GameMineModel::Ins();
  if (!stage || mine.GameAdWatchCount < stage->NeedCount) return false;
  // The stage is marked done first: whatever happens next, it cannot be claimed a second time.
  GameLocalSave::SetInt(StateKey(std::stoi(stage->Id)), 1);
  GameLocalSave::SetSkinBought(OwnKey(*stage), 1);
  GameLocalSave::SetRoleBought(AppearanceId::Parse(std::to_string(stage->RoleId)).Family());
  GameLocalSave::SetTime(Key::GameWatchAdActivityStartTime, GameClock::Now());
  // Surplus videos count towards the next stage: 7 shown with NeedCount 5 leaves 2.
  mine.GameAdWatchCount = std::max(mine.GameAdWatchCount - stage->NeedCount, 0);
  GameLocalSave::SetInt(Key::GameWatchAdCount, mine.GameAdWatchCount);
  MsgManager::Ins().ExecuteMsg(MSG::OnPopUpdateIcon);
  return true;
}

// Fractions are dropped and negative times show as zero: 3725.9 becomes 3725, giving "01:02:05".
std::string WatchAdActivity::Format(double seconds) {
  const auto s = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s % 3600) / 60, s % 60);
}
