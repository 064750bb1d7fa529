/*
 * Creates, loads, flips and saves pixel buffers. Load decodes through stb_image into a fresh RGBA
 * bitmap, and WritePng hands the rows to stb_image_write as they lie, so rows read from GL must go
 * through FlipVertically first.
 */
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace engine {

// Atomic, so that bitmaps created on different threads draw different numbers.
uint64_t Bitmap::NextId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Bitmap::Bitmap(int width, int height, int channels)
    : width_(width),
      height_(height),
      channels_(channels),
      pixels_(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * channels, 0) {
  // Runs after the buffer was sized, which is why negative sizes are raised to 0 there first.
  if (width <= 0 || height <= 0 || (channels != 1 && channels != 4))
    throw std::invalid_argument("Bitmap: bad size " + std::to_string(width) + "x" + std::to_string(height) +
                                "x" + std::to_string(channels));
}

Bitmap Bitmap::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb convert to RGBA; n merely receives the file's own channel count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    throw std::runtime_error("cannot read image '" + path + "': " + (why ? why : "unknown error"));
  }
  Bitmap img(w, h, 4);
  std::copy(data, data + static_cast<size_t>(w) * h * 4, img.pixels_.begin());
  stbi_image_free(data);
  return img;
}

void Bitmap::WritePng(const std::string& path) const {
  if (Empty()) throw std::runtime_error("cannot write an empty image to '" + path + "'");
  const std::filesystem::path p(path);
  if (p.has_parent_path()) {
    std::error_code ec;
    // An error is ignored here because the write below then fails and throws.
    std::filesystem::create_directories(p.parent_path(), ec);
  }
  if (!stbi_write_png(path.c_str(), width_, height_, channels_, pixels_.data(), width_ * channels_))
    throw std::runtime_error("cannot write PNG '" + path + "'");
}

void Bitmap::FlipVertically() {
  const size_t stride = static_cast<size_t>(width_) * channels_;
  std::vector<uint8_t> tmp(stride);
  // With 5 rows this swaps 0 with 4 and 1 with 3; row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = Row(y);
    uint8_t* b = Row(height_ - 1 - y);
    std::copy(a, a + stride, tmp.begin());
    std::copy(b, b + stride, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  Touch();
}

}  // namespace engine
