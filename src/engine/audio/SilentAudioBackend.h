#pragma once
// SilentAudioBackend: no device. Voices "play" for their clip's length on the time given to Advance (the
// frame clock, so headless runs stay deterministic); looping voices play until stopped.
#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
 public:
  std::string Name() const override { return "silent"; }
  int Play(const AudioClipPtr& clip, bool loop, float volume) override;
  void Stop(int voice) override { voices_.erase(voice); }
  void SetVolume(int, float) override {}
  bool IsPlaying(int voice) const override { return voices_.count(voice) != 0; }
  void Advance(double seconds) override;

 private:
  struct Voice {
    double remaining = 0;
    bool loop = false;
  };
  std::map<int, Voice> voices_;
  int next_ = 1;
};

}  // namespace engine
