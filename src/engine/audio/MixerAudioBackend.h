#pragma once
// MixerAudioBackend: SDL_mixer on the default sound device (44.1 kHz stereo, 32 voices). Each voice is a
// mixer channel; clips are converted to the device format once and kept while any clip object lives.
// SDL headers stay in the .cpp.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  /// Opens the device; throws with SDL's reason when there is none.
  MixerAudioBackend();
  ~MixerAudioBackend() override;

  std::string Name() const override { return "sdl_mixer"; }
  int Play(const AudioClipPtr& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Advance(double seconds) override;
  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy" ...).
  std::string Driver() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
