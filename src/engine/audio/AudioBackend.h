#pragma once
// AudioBackend: plays clips on voices. The SDL_mixer backend drives a sound device; the silent backend
// keeps the same bookkeeping (which voice plays, for how long) without a device, so game logic that asks
// "is it playing?" behaves the same headless.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// "sdl_mixer" or "silent".
  virtual std::string Name() const = 0;
  /// Starts `clip` from its beginning; returns a voice id (> 0), or 0 when no voice is free.
  virtual int Play(const AudioClipPtr& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  /// Volume 0..1 of a playing voice.
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  /// Advances time by `seconds` (the silent backend ends finished clips; the mixer needs nothing).
  virtual void Advance(double seconds) = 0;
};

}  // namespace engine
