/*
 * Keeps a table of voices that Advance counts down; a voice is playing exactly as long as its
 * entry exists.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

int SilentAudioBackend::Play(const AudioClipPtr& clip, bool loop, float) {
  // Ids start at 1, so 0 can only mean that no voice was started.
  if (!clip) return 0;
  const int id = next_++;
  voices_[id] = Voice{clip->Length(), loop};
  return id;
}

void SilentAudioBackend::Advance(double seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (!v.loop) v.remaining -= seconds;
    if (!v.loop && v.remaining <= 0)
      it = voices_.erase(it);
    else
      ++it;
  }
}

}  // namespace engine
