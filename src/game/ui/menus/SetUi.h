#pragma once
// SetUi: the main menu's settings: music on/off, sound effects on/off and the language. Every change is
// saved at once and takes effect at once (the audio player's volumes; "OnChangeLanguage" re-renders the
// labels of every open window). The panel slides in from the left and out again on close.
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

  bool OnBack() override {
    OnClickCloseBtn();
    return true;
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  /// The switch look of a toggle: its knob sits right when on, left when off.
  static void ShowSwitch(engine::Toggle& toggle);

  engine::Handle<UiButton> _closeBtn;
  engine::Handle<engine::Toggle> _musicToggle;
  engine::Handle<engine::Toggle> _audioToggle;
  engine::Handle<engine::Dropdown> _dropdown;
  engine::Handle<engine::Node> _root;
  engine::TweenHandle slide_;
  bool closing_ = false;
};
