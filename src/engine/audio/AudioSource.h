#pragma once
// AudioSource: plays one clip at a time on its node, through the scene's AudioSystem. Play() restarts the
// clip from the beginning (a new sound cuts off the previous one of the same source); disabling the source
// stops it. Volume 0..1; mute silences without losing the volume. Template fields: "Clip" (resource path),
// "Loop", "Volume", "Mute", "PlayOnAwake".
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  const AudioClipPtr& Clip() const { return clip_; }
  /// Sets the clip (null: none). Does not start it.
  void SetClip(AudioClipPtr clip);
  /// Loads the clip from a resource path ("Audios/Audio/GameJump").
  void SetClipPath(const std::string& resourcePath);
  float Volume() const { return volume_; }
  /// Clamped to 0..1; applies to a playing sound at once.
  void SetVolume(float volume);

  void Play();
  void Stop();
  bool IsPlaying() const;
  /// Volume the device hears: volume x listener volume, 0 when muted.
  float EffectiveVolume() const;
  /// Voice id in the backend while playing (0: none).
  int Voice() const { return voice_; }

  void VisitFields(FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioClipPtr clip_;
  std::string clipPath_;
  float volume_ = 1.0f;
  int voice_ = 0;
  float appliedVolume_ = -1.0f;
};

}  // namespace engine
