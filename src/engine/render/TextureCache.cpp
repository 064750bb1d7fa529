/*
 * Turns resource paths into decoded bitmaps and keeps the results in a map keyed by the path
 * exactly as the caller wrote it. Get looks in the map first, then has Resolve find a file and
 * loads it; GetForDrawing wraps Get and swaps a null result for the shared placeholder. Cached
 * results depend on the root, so changing the root empties the map.
 */
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

TextureCache::TextureCache(std::string assetRoot) : root_(std::move(assetRoot)) {}

void TextureCache::SetAssetRoot(std::string root) {
  root_ = std::move(root);
  images_.clear();
}

std::string TextureCache::Resolve(std::string_view resourcePath) const {
  namespace fs = std::filesystem;
  if (root_.empty()) {
    try {
      const auto file = ResourceStore::Instance().Resolve(resourcePath);
      return file ? file->path.string() : std::string();
    } catch (const ResourceError& e) {
      Log::Warn("texture path '{}': {}", resourcePath, e.what());
      return {};
    }
  }
  const fs::path base = fs::path(root_) / std::string(resourcePath);
  // The first existing file wins, so a .png hides a .jpg of the same name. The empty suffix serves
  // paths that already carry their extension.
  for (const char* ext : {".png", ".jpg", ".tga", ""}) {
    fs::path p = base;
    p += ext;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::shared_ptr<const Bitmap> TextureCache::Get(std::string_view resourcePath) {
  if (resourcePath.empty()) return nullptr;
  if (auto it = images_.find(resourcePath); it != images_.end()) return it->second;
  std::shared_ptr<const Bitmap> img;
  const std::string file = Resolve(resourcePath);
  if (file.empty()) {
    Log::Warn("texture '{}' not found under '{}'", resourcePath,
              root_.empty() ? ResourceStore::Instance().Root().string() : root_);
  } else {
    try {
      img = std::make_shared<const Bitmap>(Bitmap::Load(file));
    } catch (const std::exception& e) {
      Log::Warn("texture '{}': {}", resourcePath, e.what());
    }
  }
  // A null is stored as well; the lookup above then returns it without searching or logging again
  // until Clear or SetAssetRoot.
  images_.emplace(std::string(resourcePath), img);
  return img;
}

std::shared_ptr<const Bitmap> TextureCache::GetForDrawing(std::string_view resourcePath) {
  if (resourcePath.empty()) return nullptr;
  if (auto img = Get(resourcePath)) return img;
  return Placeholder();
}

std::shared_ptr<const Bitmap> TextureCache::Placeholder() {
  static const std::shared_ptr<const Bitmap> placeholder = [] {
    auto b = std::make_shared<Bitmap>(16, 16, 4);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint8_t* p = b->Row(y) + x * 4;
        // Integer division groups pixels in fours: x=5, y=0 gives 1+0, odd, so black; x=5, y=4
        // gives 1+1, even, so magenta.
        const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
        p[0] = magenta ? 255 : 0;
        p[1] = 0;
        p[2] = magenta ? 255 : 0;
        p[3] = 255;
      }
    return std::shared_ptr<const Bitmap>(std::move(b));
  }();
  return placeholder;
}

}  // namespace engine
