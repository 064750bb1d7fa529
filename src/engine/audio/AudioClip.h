#pragma once
// AudioClip: a decoded sound: 16-bit PCM samples, interleaved when stereo. Loaded from WAV files (PCM,
// 8 or 16 bit, mono or stereo, any rate); the original bytes are kept for the mixer, which converts them
// to the device format once. Shared read-only between sources (std::shared_ptr<const AudioClip>).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Parses a WAV file's bytes; throws naming `name` and the problem (not RIFF/WAVE, not PCM, truncated).
  static std::shared_ptr<const AudioClip> FromWav(std::string name, std::vector<uint8_t> bytes);
  static std::shared_ptr<const AudioClip> LoadWav(const std::string& file);
  /// The clip at a resource path ("Audios/Audio/GameJump", "Audios/Music/GameMain") through the process's
  /// ResourceStore, cached. A missing or unreadable clip yields nullptr (and one log line per path).
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
  /// Forgets the cached clips (the store's root changed).
  static void ClearCache();

  const std::string& Name() const { return name_; }
  int SampleRate() const { return rate_; }
  int Channels() const { return channels_; }
  /// Frames (one sample per channel).
  size_t FrameCount() const { return frames_; }
  /// Seconds.
  double Length() const { return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0; }
  const std::vector<int16_t>& Samples() const { return samples_; }
  const std::vector<uint8_t>& WavBytes() const { return wav_; }

 private:
  std::string name_;
  int rate_ = 0;
  int channels_ = 0;
  size_t frames_ = 0;
  std::vector<int16_t> samples_;
  std::vector<uint8_t> wav_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
