/*
 * Drives the settings panel and the controls page that takes its place. Awake finds and wires the
 * controls, Start shows the stored values and slides the panel in, and from then on each listener
 * saves its change and redraws its switch. Key rebinding hangs on `_waiting`: a row press sets it,
 * Update polls the keys while it is set, and a successful bind clears it. `closing_` is set once
 * and blocks both a second close and a page change during the slide out.
 */
#include "game/ui/menus/SetUi.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GamePlayerSettings.h"
#include "game/ui/common/CommonWindows.h"

namespace {

using Key = GameLocalSave::Key;
constexpr float kKnobOffset = 54.0f;
// Both the start of the slide in and the end of the slide out; the open panel rests at x 0.
constexpr float kHiddenX = -1000.0f;
constexpr float kSlideSeconds = 0.2f;

}  // namespace

void SetUi::Awake() {
  engine::Node* self = GetNode();
  _closeBtn = WindowParts::Get<UiButton>(self, "root/btns/close");
  _musicToggle = WindowParts::Get<engine::Toggle>(self, "root/btns/music");
  _audioToggle = WindowParts::Get<engine::Toggle>(self, "root/btns/audio");
  _dropdown = WindowParts::Get<engine::Dropdown>(self, "root/Dropdown");
  _root = self->Find("root");

  if (UiButton* close = _closeBtn.Get()) close->onClick.AddListener([this] { OnClickCloseBtn(); });
  if (engine::Toggle* music = _musicToggle.Get())
    music->onValueChanged.AddListener([this](bool on) { OnMusicClick(on); });
  if (engine::Toggle* audio = _audioToggle.Get())
    audio->onValueChanged.AddListener([this](bool on) { OnAudioClick(on); });
  if (engine::Dropdown* dropdown = _dropdown.Get()) {
    dropdown->ClearOptions();
    dropdown->AddOptions({std::begin(LanguageNames), std::end(LanguageNames)});
    // Set before wiring: showing the stored language is not a change of language.
    dropdown->SetValueWithoutNotify(GameLocalSave::GetLanguage(Key::GameLanguage));
    dropdown->onValueChanged.AddListener([this](int index) { OnDropDownChange(index); });
  }
  // Hidden until Start has moved it off to the left, so that it is not seen at its template
  // position first.
  if (engine::Node* root = _root.Get()) root->SetActive(false);

  _fps30Toggle = WindowParts::Get<engine::Toggle>(self, "root/btns/fps30");
  _motionToggle = WindowParts::Get<engine::Toggle>(self, "root/btns/motion");
  _ghostToggle = WindowParts::Get<engine::Toggle>(self, "root/btns/ghost");
  _controls = self->Find("controls");
  if (engine::Toggle* t = _fps30Toggle.Get())
    t->onValueChanged.AddListener([this](bool on) { OnFps30Click(on); });
  if (engine::Toggle* t = _motionToggle.Get())
    t->onValueChanged.AddListener([this](bool on) { OnMotionClick(on); });
  if (engine::Toggle* t = _ghostToggle.Get())
    t->onValueChanged.AddListener([this](bool on) { OnGhostClick(on); });
  if (auto* b = WindowParts::Get<UiButton>(self, "root/btns/controls"))
    b->onClick.AddListener([this] { ShowControls(true); });
  if (engine::Node* page = _controls.Get()) {
    if (auto* b = WindowParts::Get<UiButton>(self, "controls/close"))
      b->onClick.AddListener([this] { ShowControls(false); });
    if (auto* b = WindowParts::Get<UiButton>(self, "controls/defaults"))
      b->onClick.AddListener([this] {
        // Must come before the reset: a row still waiting would take the next key and overwrite
        // the default just restored.
        StopWaiting();
        GamePlayerSettings::ResetKeys();
        ShowKeys();
      });
    for (const auto& a : GamePlayerSettings::RebindableActions()) {
      // Rows are found by action name. Each listener keeps its own copy of the name, because it
      // runs long after this loop has ended.
      const std::string action(a.name);
      if (auto* b = WindowParts::Get<UiButton>(self, "controls/rows/" + action))
        b->onClick.AddListener([this, action] { OnControlRowClick(action); });
    }
    page->SetActive(false);
  }
}

void SetUi::Start() {
  if (engine::Node* root = _root.Get()) {
    // Placed at x -1000 before it is activated, then moved to 0 in 0.2 seconds. The tween changes
    // x alone, so y stays at 57.
    root->GetTransform().SetLocalPosition(engine::Vec3(kHiddenX, 57, 0));
    root->SetActive(true);
    slide_ = engine::Tweens::LocalMoveX(root, 0.0f, kSlideSeconds);
  }
  // Without notifying: reading the settings must not write them back or restart the music.
  if (engine::Toggle* music = _musicToggle.Get()) {
    // A stored 1 means on and any other value off. As no listener is notified here, the switch
    // look has to be refreshed by hand.
    music->SetIsOnWithoutNotify(GameLocalSave::GetMusicAudio(Key::MusicSet) == 1);
    ShowSwitch(*music);
  }
  if (engine::Toggle* audio = _audioToggle.Get()) {
    audio->SetIsOnWithoutNotify(GameLocalSave::GetMusicAudio(Key::AudioSet) == 1);
    ShowSwitch(*audio);
  }
  if (engine::Toggle* t = _fps30Toggle.Get()) {
    t->SetIsOnWithoutNotify(GamePlayerSettings::Fps30());
    ShowSwitch(*t);
  }
  if (engine::Toggle* t = _motionToggle.Get()) {
    t->SetIsOnWithoutNotify(GamePlayerSettings::ReducedMotion());
    ShowSwitch(*t);
  }
  if (engine::Toggle* t = _ghostToggle.Get()) {
    t->SetIsOnWithoutNotify(GamePlayerSettings::BestTimeGhost());
    ShowSwitch(*t);
  }
}

void SetUi::Update() {
  if (_waiting.empty()) return;
  // Takes the first key in enum order that went down this frame and stops. If keys 5 and 9 go down
  // together, 5 is tried and 9 is ignored.
  for (size_t i = 0; i < static_cast<size_t>(engine::Key::Count); ++i) {
    if (engine::Input::GetKeyDown(static_cast<engine::Key>(i))) {
      OnKeyPressed(static_cast<engine::Key>(i));
      return;
    }
  }
}

void SetUi::OnFps30Click(bool on) {
  GamePlayerSettings::SetFps30(on);
  if (engine::Toggle* t = _fps30Toggle.Get()) ShowSwitch(*t);
}

void SetUi::OnMotionClick(bool on) {
  GamePlayerSettings::SetReducedMotion(on);
  if (engine::Toggle* t = _motionToggle.Get()) ShowSwitch(*t);
}

void SetUi::OnGhostClick(bool on) {
  GamePlayerSettings::SetBestTimeGhost(on);
  if (engine::Toggle* t = _ghostToggle.Get()) ShowSwitch(*t);
}

bool SetUi::ControlsShown() const {
  const engine::Node* page = _controls.Get();
  return page && page->ActiveSelf();
}

void SetUi::ShowControls(bool show) {
  engine::Node* page = _controls.Get();
  engine::Node* root = _root.Get();
  // Both panels are needed, since hiding one without the other to show would leave the window
  // empty. During the slide out the swap is refused, so the moving panel stays as it is.
  if (!page || !root || closing_) return;
  // Ends a pending rebind before the swap; otherwise a key pressed back on the settings panel
  // would still be bound.
  StopWaiting();
  page->SetActive(show);
  root->SetActive(!show);
  if (show) ShowKeys();
}

void SetUi::OnControlRowClick(const std::string& action) {
  // One action at most is waiting. Pressing row B while A waits moves the wait to B, and the
  // redraw gives A its key text back.
  _waiting = _waiting == action ? std::string() : action;
  ShowKeys();
}

void SetUi::OnKeyPressed(engine::Key key) {
  if (_waiting.empty()) return;
  std::string holder;
  const auto result = GamePlayerSettings::RebindKey(_waiting, key, &holder);
  if (result != GamePlayerSettings::Rebind::Bound) {
    // Refused: the row keeps waiting for another key.
    CommonWindows::ShowTip(GetNode()->Parent(), "该按键已被其他操作占用", 1.0f);
    return;
  }
  // Cleared before the redraw, because ShowKeys picks the prompt by comparing with `_waiting`; in
  // the other order the row would go on asking for a key.
  _waiting.clear();
  ShowKeys();
}

void SetUi::StopWaiting() {
  if (_waiting.empty()) return;
  _waiting.clear();
  ShowKeys();
}

void SetUi::ShowKeys() {
  engine::Node* page = _controls.Get();
  if (!page) return;
  // Redraws all rows from the current bindings instead of patching one, so a bind, a reset and a
  // cancelled wait can share it. A row without a label is skipped.
  for (const auto& a : GamePlayerSettings::RebindableActions()) {
    engine::Node* row = page->Find("rows/" + std::string(a.name) + "/chip/keys");
    auto* label = row ? row->GetComponent<engine::Text>() : nullptr;
    if (!label) continue;
    label->SetText(a.name == _waiting ? GameLanguageModel::Ins().GetRealLanguage("请按下新按键")
                                      : GamePlayerSettings::KeysText(a.name));
  }
}

void SetUi::OnMusicClick(bool on) {
  GameLocalSave::SetMusicAudio(Key::MusicSet, on ? 1 : 0);
  // Without an audio player the choice is still saved and just the volume change is left out.
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->SetMusicVal(on ? 1.0f : 0.0f);
  if (engine::Toggle* music = _musicToggle.Get()) ShowSwitch(*music);
}

void SetUi::OnAudioClick(bool on) {
  GameLocalSave::SetMusicAudio(Key::AudioSet, on ? 1 : 0);
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->SetAudioVal(on ? 1.0f : 0.0f);
  if (engine::Toggle* audio = _audioToggle.Get()) ShowSwitch(*audio);
}

void SetUi::OnDropDownChange(int index) {
  // Picking the stored language again neither writes nor broadcasts. For a real change the save is
  // written first, so a handler of OnChangeLanguage that reads it gets the new index.
  if (index == GameLocalSave::GetLanguage(Key::GameLanguage)) return;
  GameLocalSave::SetLanguage(Key::GameLanguage, index);
  ExecuteMsg(MSG::OnChangeLanguage);
}

void SetUi::OnClickCloseBtn() {
  if (closing_) return;
  closing_ = true;
  engine::Node* root = _root.Get();
  // With no panel to slide there is no tween whose completion could close the window, so it closes
  // at once.
  if (!root) {
    CloseView();
    return;
  }
  // A close within the first 0.2 seconds finds the slide in still running; left alive, it would
  // pull x towards 0 against the slide out.
  slide_.Kill();
  slide_ = engine::Tweens::LocalMoveX(root, kHiddenX, kSlideSeconds).OnComplete([this] { CloseView(); });
}

void SetUi::ShowSwitch(engine::Toggle& toggle) {
  if (engine::Node* knob = toggle.GetNode()->Find("switch/knob")) {
    engine::Vec3 p = knob->GetTransform().LocalPosition();
    // On puts the knob at x 54, off at -54; y and z keep their template values.
    p.x = toggle.IsOn() ? kKnobOffset : -kKnobOffset;
    knob->GetTransform().SetLocalPosition(p);
  }
  if (engine::Node* off = toggle.GetNode()->Find("icon/off")) off->SetActive(!toggle.IsOn());
}

void SetUi::OnDestroy() {
  ViewBase::OnDestroy();
  // The slide out's completion callback captures `this`, so it must not outlive the window.
  slide_.Kill();
}
