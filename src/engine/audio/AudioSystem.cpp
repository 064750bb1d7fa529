/*
 * Connects the sources of a scene to one backend. Start and StopVoice keep playing_ and each
 * source's voice_ in step, and OnEndOfFrame retires finished voices and forwards volume changes. A
 * process-wide list remembers which system belongs to which scene, so Of needs to search the scene
 * only until a system is found.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<std::pair<const Scene*, AudioSystem*>>& Systems() {
  static std::vector<std::pair<const Scene*, AudioSystem*>> s;
  return s;
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
  // Sources may outlive the system; a voice of 0 makes them treat themselves as stopped.
  for (AudioSource* s : playing_) s->voice_ = 0;
  std::erase_if(Systems(), [this](const auto& p) { return p.second == this; });
}

std::unique_ptr<AudioSystem> AudioSystem::Create(Mode mode) {
  if (mode == Mode::Device) {
    try {
      auto mixer = std::make_unique<MixerAudioBackend>();
      Log::Info("audio: SDL_mixer on driver '{}'", mixer->Driver());
      return std::make_unique<AudioSystem>(std::move(mixer));
    } catch (const std::exception& e) {
      // A device that fails to open is not an error here: control falls through to the silent
      // backend.
      Log::Info("audio: {}; sound is silent", e.what());
    }
  }
  return std::make_unique<AudioSystem>(std::make_unique<SilentAudioBackend>());
}

bool AudioSystem::IsSilent() const {
  return backend_->Name() == "silent";
}

AudioSystem* AudioSystem::Of(const Scene& scene) {
  for (auto& [s, sys] : Systems())
    if (s == &scene) return sys;
  // First use in this scene: find the system the scene owns and remember it.
  if (AudioSystem* sys = scene.GetSystem<AudioSystem>()) {
    Systems().emplace_back(&scene, sys);
    return sys;
  }
  return nullptr;
}

void AudioSystem::Start(AudioSource& source) {
  source.voice_ = backend_->Play(source.clip_, source.loop, source.EffectiveVolume());
  source.appliedVolume_ = source.EffectiveVolume();
  // A voice of 0 means the backend could not start the sound, so the source is not tracked.
  if (source.voice_ != 0 && std::find(playing_.begin(), playing_.end(), &source) == playing_.end())
    playing_.push_back(&source);
}

void AudioSystem::StopVoice(AudioSource& source) {
  if (source.voice_ != 0) backend_->Stop(source.voice_);
  source.voice_ = 0;
  std::erase(playing_, &source);
}

void AudioSystem::OnEndOfFrame(Scene&) {
  // Advancing first lets voices that end in this frame be retired in the loop below.
  backend_->Advance(Time::UnscaledDeltaTime());
  for (auto it = playing_.begin(); it != playing_.end();) {
    AudioSource* s = *it;
    if (!backend_->IsPlaying(s->voice_)) {
      s->voice_ = 0;
      it = playing_.erase(it);
      continue;
    }
    // Recomputed every frame, so a change to the source's volume, its mute flag or the listener
    // gets through, but the backend is called only when the result differs.
    const float v = s->EffectiveVolume();
    if (v != s->appliedVolume_) {
      backend_->SetVolume(s->voice_, v);
      s->appliedVolume_ = v;
    }
    ++it;
  }
}

}  // namespace engine
