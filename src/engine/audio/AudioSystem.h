#pragma once
// AudioSystem: the scene's sound. Chosen once at start-up: Create(Mode::Device) opens SDL_mixer on the
// default device and falls back to the silent backend (one log line) when there is no device;
// Create(Mode::Silent) never opens one. Each frame's end it advances the backend by the unscaled frame time
// and pushes volume changes of the playing sources.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;
class Scene;

class AudioSystem final : public EngineSystem {
 public:
  enum class Mode { Device, Silent };
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;
  static std::unique_ptr<AudioSystem> Create(Mode mode);

  AudioBackend& Backend() { return *backend_; }
  bool IsSilent() const;

  void OnEndOfFrame(Scene& scene) override;

  /// The system of the scene a source lives in, or nullptr.
  static AudioSystem* Of(const Scene& scene);

 private:
  friend class AudioSource;
  void Start(AudioSource& source);
  void StopVoice(AudioSource& source);
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> playing_;
};

}  // namespace engine
