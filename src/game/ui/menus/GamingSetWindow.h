#pragma once
// GamingSetWindow: the settings of a running round (the round goes on behind it): resume, restart the
// round for strength, or leave to the main menu, each change of round behind a confirmation. It closes by
// itself when the round is won or the player is eliminated.
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class GamingSetWindow : public ViewBase {
 public:
  static constexpr const char* StrengthWindowPath = "Prefab/Ui/StrengthWindow";

  void OnClickReplay();
  void OnClickExit();
  void OnGameWin(const MsgArgs& args);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void ConfirmReplay();
  void ConfirmExit();
  /// Where the shared dialogs go: the UI root, or this window's parent when none is known.
  engine::Node* DialogParent() const;

  engine::Handle<engine::Node> _rootTrans;
  engine::Handle<UiButton> _closeBtn;
  engine::Handle<UiButton> _exitBtn;
  engine::Handle<UiButton> _replayBtn;
  engine::TweenHandle pop_;
};
