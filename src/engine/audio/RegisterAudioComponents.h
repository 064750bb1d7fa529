#pragma once
// Registers the audio components with engine::ComponentRegistry ("AudioSource", "AudioListener"). Safe to
// call more than once.
namespace engine {

void RegisterAudioComponents();

}  // namespace engine
