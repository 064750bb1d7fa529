/*
 * Loads clips by name and plays them on the sources wired in the scene. Callers go through Ins,
 * which Awake sets and OnDestroy clears; a source that is not set makes its calls do nothing.
 */
#include "game/core/GameAudioPlayer.h"

#include "engine/core/FieldVisitor.h"
#include "game/core/Utils.h"

GameAudioPlayer* GameAudioPlayer::Ins = nullptr;

namespace {
void PlayOn(engine::AudioSource* source, std::string_view name, bool music) {
  if (!source) return;
  source->SetClip(Utils::LoadAudio(name, music));
  source->Play();
}
}  // namespace

void GameAudioPlayer::Awake() {
  Ins = this;
}

void GameAudioPlayer::OnDestroy() {
  MonoBase::OnDestroy();
  // If another player has woken since and taken Ins, removing this one must not clear the pointer
  // to it.
  if (Ins == this) Ins = nullptr;
}

void GameAudioPlayer::PlayAudio(std::string_view name) {
  PlayOn(Audio.Get(), name, false);
}

void GameAudioPlayer::PlayUi(std::string_view name) {
  PlayOn(UiAudio.Get(), name, false);
}

void GameAudioPlayer::PlayMusic(std::string_view name) {
  if (engine::AudioSource* music = Music.Get()) {
    music->SetClip(Utils::LoadAudio(name, true));
    // Set on each call, so music repeats whatever the source's own loop setting was.
    music->loop = true;
    music->Play();
  }
}

void GameAudioPlayer::SetMusicVal(float val) {
  if (auto* m = Music.Get()) m->SetVolume(val);
}

void GameAudioPlayer::SetAudioVal(float val) {
  if (auto* a = Audio.Get()) a->SetVolume(val);
  if (auto* u = UiAudio.Get()) u->SetVolume(val);
}

void GameAudioPlayer::VisitFields(engine::FieldVisitor& v) {
  MonoBase::VisitFields(v);
  v.Visit("Audio", Audio);
  v.Visit("Music", Music);
  v.Visit("UiAudio", UiAudio);
}
