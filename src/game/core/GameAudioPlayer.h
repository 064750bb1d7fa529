#pragma once
// GameAudioPlayer: the game's sound player on the scene's audio node, reached through Ins once it woke.
// Three sources set in the scene: Audio (effects), Music (background music, looping) and UiAudio
// (interface sounds). A new sound on a source cuts off the one it was playing.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/core/MonoBase.h"

class GameAudioPlayer : public MonoBase {
 public:
  /// The player of the running scene (nullptr before its creation hook and after its removal).
  static GameAudioPlayer* Ins;

  engine::Handle<engine::AudioSource> Audio;
  engine::Handle<engine::AudioSource> Music;
  engine::Handle<engine::AudioSource> UiAudio;

  void PlayAudio(std::string_view name);
  void PlayUi(std::string_view name);
  /// Loops; a name already playing restarts from the beginning.
  void PlayMusic(std::string_view name);
  /// Music volume (0 or 1 from the settings).
  void SetMusicVal(float val);
  /// Effects and interface volume.
  void SetAudioVal(float val);

  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
