#include "game/ui/menus/SetUi.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameAudioPlayer.h"
#include "game/core/MSG.h"
#include "game/core/WindowParts.h"
#include "game/profile/GameLocalSave.h"

namespace {

using Key = GameLocalSave::Key;
constexpr float kKnobOffset = 54.0f;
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
  if (engine::Node* root = _root.Get()) root->SetActive(false);
}

void SetUi::Start() {
  if (engine::Node* root = _root.Get()) {
    root->GetTransform().SetLocalPosition(engine::Vec3(kHiddenX, 57, 0));
    root->SetActive(true);
    slide_ = engine::Tweens::LocalMoveX(root, 0.0f, kSlideSeconds);
  }
  // Without notifying: reading the settings must not write them back or restart the music.
  if (engine::Toggle* music = _musicToggle.Get()) {
    music->SetIsOnWithoutNotify(GameLocalSave::GetMusicAudio(Key::MusicSet) == 1);
    ShowSwitch(*music);
  }
  if (engine::Toggle* audio = _audioToggle.Get()) {
    audio->SetIsOnWithoutNotify(GameLocalSave::GetMusicAudio(Key::AudioSet) == 1);
    ShowSwitch(*audio);
  }
}

void SetUi::OnMusicClick(bool on) {
  GameLocalSave::SetMusicAudio(Key::MusicSet, on ? 1 : 0);
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->SetMusicVal(on ? 1.0f : 0.0f);
  if (engine::Toggle* music = _musicToggle.Get()) ShowSwitch(*music);
}

void SetUi::OnAudioClick(bool on) {
  GameLocalSave::SetMusicAudio(Key::AudioSet, on ? 1 : 0);
  if (GameAudioPlayer::Ins) GameAudioPlayer::Ins->SetAudioVal(on ? 1.0f : 0.0f);
  if (engine::Toggle* audio = _audioToggle.Get()) ShowSwitch(*audio);
}

void SetUi::OnDropDownChange(int index) {
  if (index == GameLocalSave::GetLanguage(Key::GameLanguage)) return;
  GameLocalSave::SetLanguage(Key::GameLanguage, index);
  ExecuteMsg(MSG::OnChangeLanguage);
}

void SetUi::OnClickCloseBtn() {
  if (closing_) return;
  closing_ = true;
  engine::Node* root = _root.Get();
  if (!root) {
    CloseView();
    return;
  }
  slide_.Kill();
  slide_ = engine::Tweens::LocalMoveX(root, kHiddenX, kSlideSeconds).OnComplete([this] { CloseView(); });
}

void SetUi::ShowSwitch(engine::Toggle& toggle) {
  if (engine::Node* knob = toggle.GetNode()->Find("switch/knob")) {
    engine::Vec3 p = knob->GetTransform().LocalPosition();
    p.x = toggle.IsOn() ? kKnobOffset : -kKnobOffset;
    knob->GetTransform().SetLocalPosition(p);
  }
  if (engine::Node* off = toggle.GetNode()->Find("icon/off")) off->SetActive(!toggle.IsOn());
}

void SetUi::OnDestroy() {
  ViewBase::OnDestroy();
  slide_.Kill();
}
