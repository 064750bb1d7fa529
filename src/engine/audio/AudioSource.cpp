/*
 * Holds a source's clip and settings and asks the scene's AudioSystem to start and stop its voice.
 * The AudioSystem writes voice_ and appliedVolume_; here voice_ is only read, with 0 meaning
 * nothing plays.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSource::~AudioSource() {
  // The system keeps a raw pointer to each playing source, so the source must be taken off its
  // list before it goes.
  if (voice_ != 0 && GetNode())
    if (AudioSystem* sys = AudioSystem::Of(GetScene())) sys->StopVoice(*this);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  clip_ = std::move(clip);
  clipPath_ = clip_ ? clip_->Name() : std::string();
}

void AudioSource::SetClipPath(const std::string& resourcePath) {
  clip_ = resourcePath.empty() ? nullptr : AudioClip::Load(resourcePath);
  clipPath_ = resourcePath;
}

void AudioSource::SetVolume(float volume) {
  // Only stores the value; AudioSystem::OnEndOfFrame passes it to a playing voice.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  // A source at 0.5 under a listener at 0.5 plays at 0.25.
  return volume_ * (GetNode() ? AudioListener::MasterVolume(GetScene()) : 1.0f);
}

void AudioSource::Play() {
  if (!GetNode()) return;
  AudioSystem* sys = AudioSystem::Of(GetScene());
  if (!sys) {
    static bool warned = false;
    if (!warned) Log::Warn("AudioSource::Play on '{}': the scene has no AudioSystem", GetNode()->Path());
    warned = true;
    return;
  }
  // Stopping comes before the clip check, so Play without a clip still ends the previous sound.
  sys->StopVoice(*this);
  if (!clip_) return;
  sys->Start(*this);
}

void AudioSource::Stop() {
  if (voice_ == 0 || !GetNode()) return;
  if (AudioSystem* sys = AudioSystem::Of(GetScene())) sys->StopVoice(*this);
}

bool AudioSource::IsPlaying() const {
  if (voice_ == 0 || !GetNode()) return false;
  AudioSystem* sys = AudioSystem::Of(GetScene());
  return sys && sys->Backend().IsPlaying(voice_);
}

void AudioSource::Awake() {
  if (!clip_ && !clipPath_.empty()) clip_ = AudioClip::Load(clipPath_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  const std::string before = clipPath_;
  v.Visit("Clip", clipPath_);
  // Comparing with the old path keeps the current clip when the visitor leaves the path alone.
  // Before Awake a new path is only remembered, and Awake loads it.
  if (clipPath_ != before) clip_ = clipPath_.empty() || !IsAwake() ? nullptr : AudioClip::Load(clipPath_);
  v.Visit("Loop", loop);
  v.Visit("Volume", volume_);
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  v.Visit("Mute", mute);
  v.Visit("PlayOnAwake", playOnAwake);
}

}  // namespace engine
