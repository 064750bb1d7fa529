/*
 * Looks each name up before adding its type, so a second call finds both entries and never reaches
 * Register.
 */
#include "engine/audio/RegisterAudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() {
  if (!ComponentRegistry::Find("AudioSource")) ComponentRegistry::Register<AudioSource>("AudioSource");
  if (!ComponentRegistry::Find("AudioListener")) ComponentRegistry::Register<AudioListener>("AudioListener");
}

}  // namespace engine
