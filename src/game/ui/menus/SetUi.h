#pragma once
// SetUi: the main menu's settings: music on/off, sound effects on/off and the language. Every change is
// saved at once and takes effect at once (the audio player's volumes; "OnChangeLanguage" re-renders the
// labels of every open window). The panel slides in from the left and out again on close.
//
// Beside those: the 30 fps battery switch, the reduced-motion switch, the best-time ghost switch and the
// controls page (its own panel, "controls", shown in place of the settings panel): one row per action with
// its keys; pressing a row waits for the next key, which becomes the action's first key unless another action
// holds it (a tip says so). The back action on the controls page returns to the settings panel.
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/core/UiButton.h"
#include "game/core/ViewBase.h"

class SetUi : public ViewBase {
 public:
  /// The dropdown's options, index = language index, each in its own language.
  static constexpr const char* LanguageNames[] = {"简体中文", "繁體中文", "English"};

  void OnMusicClick(bool on);
  void OnAudioClick(bool on);
  void OnDropDownChange(int index);
  void OnClickCloseBtn();

  void OnFps30Click(bool on);
  void OnMotionClick(bool on);
  void OnGhostClick(bool on);
  void ShowControls(bool show);
  /// A row of the controls page pressed: wait for its new key (pressed again: stop waiting).
  void OnControlRowClick(const std::string& action);
  /// A key pressed while waiting (the window reads them itself every frame; tests call it directly).
  void OnKeyPressed(engine::Key key);
  const std::string& WaitingAction() const { return _waiting; }
  bool ControlsShown() const;

  bool OnBack() override {
    if (!_waiting.empty()) {
      // A key press (even Escape) while waiting is the new key; only the pad's back stops the waiting.
      if (engine::Input::GetPadButtonDown(engine::PadButton::East)) StopWaiting();
      return true;
    }
    if (ControlsShown()) {
      ShowControls(false);
      return true;
    }
    OnClickCloseBtn();
    return true;
  }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// The switch look of a toggle: its knob sits right when on, left when off.
  static void ShowSwitch(engine::Toggle& toggle);
  void ShowKeys();
  void StopWaiting();

  engine::Handle<UiButton> _closeBtn;
  engine::Handle<engine::Toggle> _musicToggle;
  engine::Handle<engine::Toggle> _audioToggle;
  engine::Handle<engine::Dropdown> _dropdown;
  engine::Handle<engine::Node> _root;
  engine::TweenHandle slide_;
  bool closing_ = false;

  engine::Handle<engine::Toggle> _fps30Toggle;
  engine::Handle<engine::Toggle> _motionToggle;
  engine::Handle<engine::Toggle> _ghostToggle;
  engine::Handle<engine::Node> _controls;
  std::string _waiting;  // action waiting for its new key ("" none)
};
