/*
 * Parses WAV bytes into 16-bit samples and caches clips by resource path. FromWav does all the
 * parsing and throws on bad input; LoadWav feeds it from a plain file, uncached, while Load feeds
 * it from the ResourceStore and turns failures into a logged null. The cache is one map shared by
 * the whole process, with no locking of its own.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

namespace {
uint32_t U32(const uint8_t* p) {
  // Bytes are combined in little-endian order whatever the host's order. The top byte is cast
  // first because shifting a promoted int by 24 could run into its sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> bytes) {
  // A separate copy, because name is moved into the clip below while fail still needs it for later
  // errors.
  const std::string label = name;
  auto fail = [&label](const std::string& why) -> std::runtime_error {
    return std::runtime_error("audio clip '" + label + "': " + why);
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw fail("not a RIFF/WAVE file");
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  int bits = 0;
  bool haveFormat = false;
  size_t pos = 12;
  // Each chunk is a 4-byte tag, a 4-byte size and then the body, so body fields start at chunk +
  // 8. Chunks other than format and data are stepped over.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = U32(chunk + 4);
    if (pos + 8 + size > bytes.size()) throw fail("chunk at byte " + std::to_string(pos) + " is truncated");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) throw fail("format chunk too short");
      const uint16_t format = U16(chunk + 8);
      if (format != 1) throw fail("format " + std::to_string(format) + " is not PCM");
      clip->channels_ = U16(chunk + 10);
      clip->rate_ = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
      if (clip->channels_ < 1 || clip->channels_ > 2)
        throw fail(std::to_string(clip->channels_) + " channels");
      if (bits != 8 && bits != 16) throw fail(std::to_string(bits) + "-bit samples");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The sample width and channel count must be known before the data can be decoded.
      if (!haveFormat) throw fail("data before the format chunk");
      const uint8_t* d = chunk + 8;
      const size_t count = bits == 16 ? size / 2 : size;
      clip->samples_.resize(count);
      // 8-bit WAV samples are unsigned around 128, so they are recentred and scaled: 0 becomes
      // -32768, 128 becomes 0 and 255 becomes 32512.
      for (size_t i = 0; i < count; ++i)
        clip->samples_[i] =
            bits == 16 ? static_cast<int16_t>(U16(d + 2 * i)) : static_cast<int16_t>((d[i] - 128) << 8);
      // For example, 176400 bytes of 16-bit stereo are 88200 samples and 44100 frames, one second
      // at 44100 Hz.
      clip->frames_ = count / static_cast<size_t>(clip->channels_);
    }
    // Chunk bodies are padded to an even length and the size field leaves the pad out: a size of 5
    // advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (!haveFormat) throw fail("no format chunk");
  // Moved only after the loop, since the chunk pointers look into this buffer.
  clip->wav_ = std::move(bytes);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("audio clip '" + file + "': cannot open the file");
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWav(file, std::move(bytes));
}

namespace {
// The transparent comparator lets Load look up a string_view without building a string.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::shared_ptr<const AudioClip> clip;
  try {
    const auto file = ResourceStore::Instance().Resolve(resourcePath);
    if (!file)
      Log::Warn("audio clip '{}' not found under '{}'", resourcePath,
                ResourceStore::Instance().Root().string());
    else
      clip = FromWav(std::string(resourcePath), ResourceStore::Instance().ReadBytes(resourcePath));
  } catch (const std::exception& e) {
    Log::Warn("audio clip '{}': {}", resourcePath, e.what());
  }
  // A null result is stored too, so a failed path is neither read nor logged again until
  // ClearCache.
  cache.emplace(std::string(resourcePath), clip);
  return clip;
}

void AudioClip::ClearCache() {
  // Only the cache's references go; clips still held by others stay alive through their
  // shared_ptr.
  Cache().clear();
}

}  // namespace engine
