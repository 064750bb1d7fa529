/*
 * Plays clips through SDL_mixer, with converted chunks cached per clip. Callers hold voice ids,
 * not channel numbers: Play gives each sound a new id and records it against its channel, and the
 * other calls look the channel up from the id. An entry of 0 in channelVoice marks a channel
 * without a voice.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace engine {

struct MixerAudioBackend::Impl {
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  // Keyed by address, which a new clip may reuse after the old one is gone; the weak_ptr in the
  // entry tells the two apart.
  std::map<const AudioClip*, Chunk> chunks;
  // channel -> voice id, so a stale voice id never controls a channel reused by a newer sound.
  std::vector<int> channelVoice;
  // Starts at 1 because Play returns 0 for failure.
  int nextVoice = 1;

  Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    auto it = chunks.find(clip.get());
    if (it != chunks.end() && !it->second.clip.expired()) return it->second.chunk;
    if (it != chunks.end()) {
      // The clip this chunk was made from no longer exists, so the entry is dropped and the chunk
      // is loaded afresh.
      Mix_FreeChunk(it->second.chunk);
      chunks.erase(it);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(clip->WavBytes().data(), static_cast<int>(clip->WavBytes().size()));
    // The 1 makes SDL_mixer close rw itself, also when loading fails.
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (!c)
      throw std::runtime_error("audio clip '" + clip->Name() + "': mixer cannot load it: " + Mix_GetError());
    chunks[clip.get()] = Chunk{clip, c};
    return c;
  }
  int ChannelOf(int voice) const {
    for (size_t ch = 0; ch < channelVoice.size(); ++ch)
      if (channelVoice[ch] == voice) return static_cast<int>(ch);
    return -1;
  }
};

MixerAudioBackend::MixerAudioBackend() : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // The message is copied before the clean-up call, which could replace it. The clean-up is done
    // by hand because a destructor does not run for an object whose constructor throws.
    const std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error("no sound device: " + why);
  }
  const int channels = Mix_AllocateChannels(32);
  impl_->channelVoice.assign(static_cast<size_t>(channels), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
  // Order matters: playback halts before the chunks are freed, and the chunks are freed before the
  // mixer and then the audio subsystem close.
  Mix_HaltChannel(-1);
  for (auto& [k, c] : impl_->chunks) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudioBackend::Driver() const {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "?";
}

int MixerAudioBackend::Play(const AudioClipPtr& clip, bool loop, float volume) {
  if (!clip) return 0;
  Mix_Chunk* chunk = impl_->ChunkFor(clip);
  // Channel -1 asks for the first free channel, and a loop count of -1 repeats without end while 0
  // plays once. With every channel busy the result is -1, which becomes voice 0.
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || static_cast<size_t>(ch) >= impl_->channelVoice.size()) return 0;
  // Set after starting, since the channel is not known earlier. Adding 0.5 rounds to the nearest
  // step: 0.7 of 128 is 89.6, which becomes 90.
  Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  const int voice = impl_->nextVoice++;
  impl_->channelVoice[static_cast<size_t>(ch)] = voice;
  return voice;
}

void MixerAudioBackend::Stop(int voice) {
  const int ch = impl_->ChannelOf(voice);
  // An id whose channel was cleared or given to a newer sound is no longer found, so a late Stop
  // does nothing.
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  impl_->channelVoice[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::SetVolume(int voice, float volume) {
  const int ch = impl_->ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

bool MixerAudioBackend::IsPlaying(int voice) const {
  const int ch = impl_->ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioBackend::Advance(double) {
  // Clears the ids of channels that finished by themselves, so those voices are forgotten.
  for (size_t ch = 0; ch < impl_->channelVoice.size(); ++ch)
    if (impl_->channelVoice[ch] != 0 && !Mix_Playing(static_cast<int>(ch))) impl_->channelVoice[ch] = 0;
}

}  // namespace engine
