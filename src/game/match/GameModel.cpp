/*
 * Keeps the shared match state and turns a round's outcome into saved progress.
 * SetAiCountAndRandom prepares the field of runners from LevelCurrent, so the level must be set
 * before it is called. After a round SaveGameLevel reads the placing and time stamps, stores
 * results that improve on the saved ones and lets AddGameLevel unlock the next race. InitRoleWin
 * clears those stamps and placings, so it must not run before they are saved.
 */
#include "game/match/GameModel.h"

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "game/core/ResetRegistry.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"

namespace {

std::string KeyOf(std::string_view prefix, int level) {
  return std::string(prefix) + std::to_string(level);
}

// One computer runner's look for level `level`. The draw order is part of the look rule: a seeded round must
// give the same field of runners every time.
RandomSkinData DrawLook(int level, bool launchWindow) {
  RandomSkinData look;
  const int n = level <= 4 ? 5 : (level <= 9 ? 4 : 2);
  // Drawn at levels from 20 on as well, where it decides nothing; skipping it there would shift
  // the later draws of a seeded round.
  const int a = engine::Random::Range(0, n);
  if (level <= 19 && a != 0) {
    look.RoleId = launchWindow ? 2000 : 1000;
    look.SkinId = "001";
    look.ColorId = "001";
    return look;
  }
  const int r = engine::Random::Range(launchWindow ? 2 : 1, 9);
  // Drawn before it is known whether the colour is kept, so its place in the sequence does not
  // depend on the role.
  const int c = engine::Random::Range(1, 4);
  look.RoleId = 1000 * r;
  look.SkinId = "001";
  look.ColorId = "00" + std::to_string(c);
  if (look.RoleId == 1000) {
    const int s = engine::Random::Range(0, 3);
    if (s != 0) {
      // A draw of 2 gives role 1002, which keeps skin "001" and the colour drawn above.
      look.RoleId = 1000 + s;
    } else {
      const int m = engine::Random::Range(1, 6);
      look.SkinId = "00" + std::to_string(m);
      if (look.SkinId != "001") look.ColorId.clear();
    }
  }
  if (look.RoleId >= 4000) look.ColorId.clear();
  return look;
}

}  // namespace

GameModel& GameModel::Ins() {
  static GameModel* const instance = [] {
    static GameModel model;
    ResetRegistry::Add("GameModel", ResetRegistry::Scope::Process, [] { model.ResetForTests(); });
    return &model;
  }();
  return *instance;
}

void GameModel::SetAiCountAndRandom() {
  if (RoundStarting) RoundStarting("draw");
  const int level = LevelCurrent;
  MaxAiLoadCount = level >= 20 ? 24 : (level < 10 ? 12 : 18);
  // Without this, going from 24 runners to 12 would leave the looks 12 to 23 of the earlier round
  // in the map.
  AiRandomSkin.clear();
  const GameMineModel& mine = GameMineModel::Ins();
  const bool launchWindow = GameMineModel::InLaunchWindow(engine::Clock::Now(), mine.IPhonePlatform);
  for (int key = 0; key < MaxAiLoadCount; ++key) AiRandomSkin[key] = DrawLook(level, launchWindow);
}

void GameModel::InitLanguage() {
  GameLanguageModel::ChooseFirstRunLanguage();
}

void GameModel::SaveGameLevel(int num) {
  const int level = LevelCurrent;

  // Placing 1 earns 3 stars, 2 and 3 earn 2, and anything else, 0 included, earns 1.
  const int stars = num == 1 ? 3 : (num == 2 || num == 3 ? 2 : 1);
  const std::string starKey = KeyOf(GameLocalSave::Key::GameLevelStar, level);
  if (stars >= GameLocalSave::GetGameLevel(starKey, 0)) GameLocalSave::SetGameLevel(starKey, stars);

  const std::string numKey = KeyOf(GameLocalSave::Key::GameLevelWinNum, level);
  const int storedNum = GameLocalSave::GetGameLevel(numKey, 0);
  // A stored 0 means no placing yet; after that only a smaller number replaces it, so 4 gives way
  // to 2 but not to 6.
  if (storedNum == 0 || CurrentSelfWinNum < storedNum) GameLocalSave::SetGameLevel(numKey, CurrentSelfWinNum);

  // Whole seconds: a 998.7 s race is a 998 s best, a 999.2 s one never beats the default 999.
  const int t = static_cast<int>(WholeSeconds(EveryGameStartTime, CurrentSelfWinTime));
  const std::string timeKey = KeyOf(GameLocalSave::Key::GameLevelWinTime, level);
  if (LevelRules::IsSpecial(level)) {
    // Survival rounds: lasting longer is better.
    if (GameLocalSave::GetGameLevel(timeKey, -1) < t) GameLocalSave::SetGameLevel(timeKey, t);
  } else {
    if (t < GameLocalSave::GetGameLevel(timeKey, 999)) GameLocalSave::SetGameLevel(timeKey, t);
  }
  AddGameLevel();
}

void GameModel::AddGameLevel() {
  if (LevelRules::IsSpecial(LevelCurrent)) return;
  // Finishing level 12 opens 13; the last race level yields itself. The stored maximum is only
  // ever raised, so replaying an early level locks nothing.
  const int v = std::min(LevelCurrent + 1, LevelEnd4);
  const std::string key(GameLocalSave::Key::GameLevelClearMax);
  if (GameLocalSave::GetGameLevel(key, 1) < v) GameLocalSave::SetGameLevel(key, v);
}

void GameModel::InitRoleWin() {
  CurrentWinCount = 0;
  CurrentSelfWinNum = 0;
  WinIds.clear();
  WinSkins.clear();
  WinTimes.clear();
  // With both stamps at zero, WholeSeconds between them is 0.
  EveryGameStartTime = engine::DateTime{};
  CurrentSelfWinTime = engine::DateTime{};
}

int GameModel::WeightedStars(int from, int to) {
  int sum = 0;
  for (int level = from; level <= to; ++level)
    sum += LevelRules::WeightedStar(
        level, GameLocalSave::GetGameLevel(KeyOf(GameLocalSave::Key::GameLevelStar, level), 0));
  return sum;
}

int64_t GameModel::WholeSeconds(const engine::DateTime& from, const engine::DateTime& to) {
  // Integer division drops the fraction: 61,900 ms gives 61.
  return (to.unixMillis - from.unixMillis) / 1000;
}

void GameModel::ResetForTests() {
  // The contents are replaced in place, so references obtained from Ins() stay valid.
  // RoundStarting is static and keeps its hook.
  GameModel fresh;
  *this = std::move(fresh);
}
