#pragma once
// Bitmap: pixels in memory, rows from top to bottom, 8 bits per channel (1 = coverage/grey, 4 = RGBA).
// Textures, atlases, the font's glyph sheet and screenshots are Bitmaps. `Version()` grows on every change
// made through Touch(), so the GL backend knows when to upload again.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, int channels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Channels() const { return channels_; }
  bool Empty() const { return pixels_.empty(); }
  std::vector<uint8_t>& Pixels() { return pixels_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_ * channels_; }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_ * channels_; }
  /// Unique per Bitmap object (texture cache key).
  uint64_t Id() const { return id_; }
  uint64_t Version() const { return version_; }
  /// Marks the pixels as changed.
  void Touch() { ++version_; }

  /// Loads a PNG (or any format stb_image reads) as RGBA. Throws naming the file when it cannot be read.
  static Bitmap Load(const std::string& path);
  /// Writes a PNG; throws naming the file on failure.
  void WritePng(const std::string& path) const;
  /// Flips the rows (GL reads bottom-up).
  void FlipVertically();

 private:
  int width_ = 0, height_ = 0, channels_ = 4;
  std::vector<uint8_t> pixels_;
  uint64_t id_ = NextId();
  uint64_t version_ = 1;
  static uint64_t NextId();
};

}  // namespace engine
