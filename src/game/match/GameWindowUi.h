#pragma once
// GameWindowUi: the round HUD ("Prefab/Ui/GameWindowUi"), opened under GameModel.UiRoot just before
// "OnLoadNewMap". It shows the level title, the runner counter, the 3-2-1-go countdown that releases the
// runners ("OnBeginTimeCount" -> ... -> "OnRoleCanBehaviour"), a marker over the player's runner, the jump
// and settings buttons, and hosts the stick and the view-turning area. It closes itself at the round's end
// ("OnGameWin", "OnMainRoleFail", "OnBackToMainUi").
//
// The countdown is a timed sequence on scaled time: one step per second, so pausing the game pauses it.
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "game/core/ViewBase.h"

namespace engine {
class Text;
}

class GameWindowUi : public ViewBase {
 public:
  /// The HUD has no close button: the back action does nothing during the round and its end sequence.
  bool OnBack() override { return true; }
  // The jump button calls GameHooks::WantJump, or GameHooks::GhostWantJump(GameModel.RoleControl) in the
  // ghost-chase levels 3000-3002; without them it only logs.

  /// "a/b" text of the counter for the current level and model state (exposed for tests and the console).
  static std::string CounterText();
  /// The localised difficulty word of special level `level` ("简单", "普通", "困难").
  static std::string DifficultyWord(int level);
  /// The music a round of `level` plays from its "go" on.
  static std::string_view RaceMusic(int level);
  /// The countdown step now shown: 3, 2, 1, 0 for "go", -1 when none.
  int CountdownShown() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnUpBomb(const MsgArgs&);
  void OnDownBomb(const MsgArgs&);
  void OnMainRoleFail(const MsgArgs&);
  void OnBackToMainUi(const MsgArgs&);
  void OnGameWin(const MsgArgs& args);
  void OnBeginTimeCount(const MsgArgs&);
  void OnRolePosReset(const MsgArgs&);
  void OnSomeBodyWin(const MsgArgs&);
  void OnSpecialAiRoleFail(const MsgArgs&);
  void OnAiRoleFail(const MsgArgs&);
  void OnRestButton(const MsgArgs&);
  void OnPoepleRest(const MsgArgs&);
  void OnGameTimeOver(const MsgArgs&);
  // Notices of the floor rounds, in the countdown text.
  void OnSpecialLevelNewRound(const MsgArgs&);
  void OnSpecialLevelShowResult(const MsgArgs&);
  void OnBeeLevelStart(const MsgArgs&);
  void ShowNotice(const std::string& text, float seconds);

  void AttachTouchControls(engine::Node& window);
  void PadSettings();
  void ShowCounter();
  void ShowOnlyStep(int step);
  void PlaceMarker();
  void OnJump();
  void OnSettings();

  engine::Handle<engine::Text> _tip;
  engine::Handle<engine::Text> _level;
  engine::Handle<engine::Text> _levelSpecial;
  engine::Handle<engine::Text> _countCaption;
  engine::Handle<engine::Text> _count;
  engine::Handle<engine::Node> _jump;
  engine::Handle<engine::Node> _setBtn;
  engine::Handle<engine::Text> _timeCount;
  engine::Handle<engine::Node> _steps[4];  // "3", "2", "1", "go"
  engine::Handle<engine::Node> _mine;
  engine::Handle<engine::Node> _hints[4];  // "new1" .. "new4"
  engine::Handle<engine::Node> _interaction;
  std::string _notice;  // shown in the countdown text until _noticeLeft runs out
  float _noticeLeft = 0.0f;
  bool _memoryChoosing = false;  // a memory sub-round's choosing phase: the notice counts its seconds down
  bool _tagFollow = false;
  static constexpr float kUnsetY = -1e9f;
  float _tipY = kUnsetY;  // the tip's height in the template (under the level line)
};
