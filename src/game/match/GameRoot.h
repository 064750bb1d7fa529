#pragma once
// GameRoot: the behaviour on the root node of the game's single scene. It does the scene's start-up duties
// and owns the round cycle, driven by the bus only:
//   "OnLoadNewMap"  -> OnGameStart: clear, load "Maps/<LevelCurrent>", the player's runner with its
//                      controller, the camera follower and the computer runners, then "OnRolePosReset" and,
//                      one frame later, "OnBeginCameraEffect";
//   "OnGameWin"     -> the round's end (saved stars / best placing / best time when the player finished);
//   "OnBeginLevel"  -> next level, replay, or back to the menu after the last race level;
//   "OnSpecialAiRoleFail" (last-one-standing count), "OnClearMap", "OnShowWinRoles", "OnCloseWinRoles".
//
// Controllers of runners live in subsystems above the match layer; they are attached by their registered
// type names (see ControllerFor), so a round still loads, with runners that stand still, while a controller
// type is not registered yet.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "game/core/MonoBase.h"
#include "game/core/RandomSkinData.h"

class GameRoot : public MonoBase {
 public:
  // ---- set in the scene ----
  engine::Handle<engine::Node> GameScene;      // the level template is created under it
  engine::Handle<engine::Node> UiRoot;         // window root, published as GameModel.UiRoot
  engine::Handle<engine::Node> WinShowObj;     // podium, children "1", "2", "3" (each a runner look)
  engine::Handle<engine::Node> RoleContainer;  // parent of all runners
  engine::Handle<engine::Node> MainCamera;     // the main camera node
  bool Load = true;                            // false: a level load stops after the clearing steps

  /// The main camera node, published in the creation hook.
  static engine::Handle<engine::Node> CameraObj;

  // ---- rules, exposed for tests and tools ----
  /// Registered type name of the computer-runner controller for `level`.
  static std::string ControllerFor(int level);
  /// Stars shown for placing `p` on `level` (the kinder rule for the big levels).
  static int GetWinNum(int p, int level);

  void VisitFields(engine::FieldVisitor& v) override;

  /// What the last round end decided, for the console: "win", "fail", "tutorial", "none".
  static const std::string& LastOutcome();
  /// The notice shown when a level cannot be loaded (a language key).
  static constexpr const char* LoadFailedKey = "关卡加载失败,体力已退回";

 protected:
  void Awake() override;
  void Start() override;
  /// Escape is the back action on the topmost window (the phone's back button).
  void Update() override;

 private:
  void OnAiRoleFail(const MsgArgs& args);
  void OnGameStart(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);
  void OnBeginLevel(const MsgArgs& args);
  void OnClearMap(const MsgArgs& args);
  void OnShowWinRoles(const MsgArgs& args);
  void OnCloseWinRoles(const MsgArgs& args);

  void PromoteSceneRoots();
  std::vector<engine::Handle<engine::Node>> _stages;
  // Which stages were shown when the round hid them: only those come back when the map is cleared (the
  // stages of the shop windows stay hidden behind the main menu).
  std::vector<bool> _stageShown;
  bool _stagesHidden = false;
  engine::Vec3 _cameraHome{0.0f};                // the main camera's pose at start-up (world)
  engine::Quat _cameraHomeRotation{1, 0, 0, 0};  // the menus' display stages (hidden during rounds)
  void LoadRoleAndCamera();
  void LoadAi();
  /// Puts computer runners whose controller type is not registered on their start slots.
  void PlaceAiWithoutController();
  /// A node of the loaded level by child path ("cAndR/0"); nullptr when absent.
  engine::Node* FindInLevel(const std::string& path) const;
  /// The round's end without a result window yet: log what would open, then leave the round as the result
  /// window would (clear the level next frame, open the main menu when its template exists).
  void EndRoundSafely(const std::string& wouldOpen);
  // A level whose template (or a runner's) fails to load: the round is dropped, its strength given back,
  // and the menu opens with a notice.
  void AbandonUnloadableLevel(int level, const std::string& why);
};
