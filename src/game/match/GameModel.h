#pragma once
// GameModel: the match state every round component reads and writes (level id, chapter bounds, the
// qualification quota, the per-round placings and time stamps, the control flags, the computer runners'
// looks). A lazily created singleton that lives for the whole process; it is never replaced, and only
// InitRoleWin / SetAiCountAndRandom reset parts of it. Main thread only.
//
// Time stamps are local wall-clock readings of engine::Clock (DateTime{} is the "zero" stamp).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/core/LevelRules.h"
#include "game/core/RandomSkinData.h"

class GameRoleContorll;
class GhostContorll;
class FosterWindow;
namespace engine {
class Component;
class MeshRenderer;
}  // namespace engine

class GameModel {
 public:
  /// The singleton.
  static GameModel& Ins();

  // ---- fields, in declaration order ----
  engine::Handle<engine::Node> UiRoot;                      // parent of all windows (GameRoot's first frame)
  static constexpr int GameStartUseStrength = 10;           // strength one round start costs
  int32_t CurrentWinCount = 0;                              // computer runners through the goal this round
  std::vector<int32_t> WinIds;                              // their ids, in arrival order
  std::vector<engine::Handle<engine::Component>> WinSkins;  // their GameRoleShowCamera, in arrival order
  std::vector<engine::DateTime> WinTimes;                   // their arrival times
  engine::DateTime EveryGameStartTime{};                    // when the start countdown reached "go"
  int32_t CurrentSelfWinNum = 0;                            // the player's placing this round; 0 while none
  engine::DateTime CurrentSelfWinTime{};                    // when the player's round ended
  int32_t CurrentHaveRoleCount = 23;               // computer runners still in (last-one-standing modes)
  int32_t MaxAiLoadCount = 0;                      // runners of the round, player included: 12, 18, 24
  std::map<int32_t, RandomSkinData> AiRandomSkin;  // look of computer runner 0 .. MaxAiLoadCount-1
  int32_t GameMaxWinCount = 10;                    // qualifying places of a race round
  engine::Vec3 AiLifePoint{0.0f};                  // computer runners' respawn point (world, metres)
  float AiLifeLimit = 0.0f;                        // half-width of their respawn band (metres)
  bool RoleControl = false;                        // the player's runner accepts input and moves
  bool AiRoleControl = false;                      // computer runners move
  int32_t RoleId = 1000;                           // the player's runner's id in messages
  std::vector<engine::Handle<engine::Node>> AllAiTrans;  // computer runners of this round
  engine::Handle<::GameRoleContorll> GameRoleControl;    // the player's controller (stores itself)
  engine::Handle<::GhostContorll> GhostContorll;         // the ghost-mode player controller (stores itself)
  engine::Handle<engine::Node> CameraRotate;             // pivot the camera follower orbits
  int32_t LevelStart = LevelRules::FirstRace;            // first race level
  int32_t LevelEnd1 = 30;                                // last level of chapter 1
  int32_t LevelEnd2 = 40;                                // last level of chapter 2
  int32_t LevelEnd3 = 60;                                // last level of chapter 3
  int32_t LevelEnd4 = LevelRules::LastRace;              // last level of chapter 4 = last race level
  int32_t LevelCurrent = 1;                              // level being played or about to be played
  engine::Handle<::FosterWindow> FosterWindow;           // the open upgrade window
  std::array<int32_t, 10> SpecialRoundVal{5, 5, 4, 4, 3, 3, 2, 2, 1, 1};         // tiles drawn per sub-round
  std::array<int32_t, 10> SpecialRoundDifficulty{3, 3, 4, 4, 5, 5, 6, 6, 7, 7};  // per memory sub-round
  int32_t SpecialCurrentTarget = -1;  // answer picture of the current memory sub-round
  std::vector<engine::Handle<engine::MeshRenderer>> SpecialList;  // memory floor tiles' picture renderers
  std::vector<int32_t> SpecialCurrentSomeSure;  // tile indexes drawn for the current sub-round
  int32_t SpecialCurrentRound = 0;              // memory sub-round 0..9
  bool IsSpecialLevel = false;                  // memory level (1000-1002)
  bool IsBeeLevel = false;                      // hive-fall start (2000-2002, 3001, 3002)
  int32_t People = 24;                          // runners of a ghost-chase round
  int32_t NowPeople = 0;                        // runners still in a ghost-chase round
  /// The round was started for practice from a special mode's card: no strength spent, nothing paid, no
  /// stars or bests saved, no analytics level events. Cleared by every other start.
  bool PracticeRound = false;

  // ---- operations ----
  /// MaxAiLoadCount for LevelCurrent (12 below 10, 18 below 20, else 24) and a drawn look for every runner
  /// key 0 .. MaxAiLoadCount-1 (engine::Random). Inside the launch window role family 1 is never drawn.
  void SetAiCountAndRandom();
  /// Called where a round is asked for (the replay recorder): "draw" first thing in SetAiCountAndRandom
  /// (level cards, "next", the console), "again" when the result window replays the level.
  static inline std::function<void(const char* how)> RoundStarting;
  /// First-run language: only when "GameLanguageKey" is not stored, store 1 for traditional Chinese, 0 for
  /// (simplified) Chinese, 2 for anything else (the platform's system language).
  void InitLanguage();
  /// Saves stars, best placing and best time of LevelCurrent for placing `num`, then AddGameLevel().
  void SaveGameLevel(int num);
  /// Raises "GameLevelClearMax" to LevelCurrent + 1 (capped at LevelEnd4), race levels only.
  void AddGameLevel();
  /// Resets the per-round results (win count, placings, arrival lists, both time stamps).
  void InitRoleWin();
  /// Does nothing (called after login).
  void Init() {}

  // ---- levels (what an id tells: game/core/LevelRules.h) ----
  /// LevelStart <= level <= LevelEnd4.
  bool IsRaceLevel(int level) const { return level >= LevelStart && level <= LevelEnd4; }
  /// The saved stars of levels `from`..`to`, both included, weighted for the big levels
  /// (LevelRules::WeightedStar): what the map's counters, its reward boxes and the level locks count.
  static int WeightedStars(int from, int to);
  /// Whole seconds (truncated) from `from` to `to`.
  static int64_t WholeSeconds(const engine::DateTime& from, const engine::DateTime& to);

  /// Back to the construction defaults (tests; the game never replaces its model).
  void ResetForTests();

 private:
  GameModel() = default;
};
