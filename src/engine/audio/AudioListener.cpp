/*
 * Keeps a process-wide list of enabled listeners, in the order they were enabled, from which
 * MasterVolume takes the first one in the given scene. The list holds raw pointers, so both
 * disabling and destruction remove the entry.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
  static std::vector<AudioListener*> l;
  return l;
}
}  // namespace

AudioListener::~AudioListener() {
  std::erase(Listeners(), this);
}

float AudioListener::MasterVolume(const Scene& scene) {
  // Clamped on reading because volume is a public field that can be set to any number.
  for (const AudioListener* l : Listeners())
    if (l->GetNode() && &l->GetScene() == &scene) return std::clamp(l->volume, 0.0f, 1.0f);
  return 1.0f;
}

void AudioListener::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("Volume", volume);
}

void AudioListener::OnEnable() {
  if (std::find(Listeners().begin(), Listeners().end(), this) == Listeners().end())
    Listeners().push_back(this);
}
void AudioListener::OnDisable() {
  std::erase(Listeners(), this);
}

}  // namespace engine
