/*
 * Resolves a path to a sprite, trying the answers already given, then an atlas sheet parsed on
 * first use, then a single image from the texture cache. Each answer is kept in its own heap slot,
 * so a returned pointer stays valid as long as the SpriteAtlas lives. Misses are kept too, so a
 * file added later is not noticed.
 */
#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

SpriteAtlas::Sheet& SpriteAtlas::LoadSheet(const std::string& atlas) {
  Sheet& sheet = sheets_[atlas];
  if (sheet.loaded) return sheet;
  // Set before any file is touched, so a missing or broken atlas is tried once and afterwards
  // yields its empty sheet.
  sheet.loaded = true;
  const std::filesystem::path root = textures_.AssetRoot().empty()
                                         ? ResourceStore::Instance().Root()
                                         : std::filesystem::path(textures_.AssetRoot());
  const auto json = root / "Atlas" / (atlas + ".json");
  const auto png = root / "Atlas" / (atlas + ".png");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(json, ec) || !std::filesystem::is_regular_file(png, ec)) return sheet;
  try {
    std::ifstream in(json);
    const nlohmann::json j = nlohmann::json::parse(in);
    sheet.image = std::make_shared<const Bitmap>(Bitmap::Load(png.string()));
    const float w = static_cast<float>(sheet.image->Width()), h = static_cast<float>(sheet.image->Height());
    for (const auto& [name, s] : j.at("sprites").items()) {
      const auto& r = s.at("rect");
      Sprite sp;
      sp.image = sheet.image;
      const float x = r.at(0).get<float>(), y = r.at(1).get<float>(), sw = r.at(2).get<float>(),
                  sh = r.at(3).get<float>();
      // Pixels become fractions of the sheet: rect [32, 0, 64, 64] on a 256 x 128 sheet gives
      // (0.125, 0, 0.375, 0.5).
      sp.uv = Vec4(x / w, y / h, (x + sw) / w, (y + sh) / h);
      sp.size = Vec2(sw, sh);
      if (s.contains("border")) {
        const auto& b = s.at("border");
        sp.border =
            Vec4(b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>());
      }
      sheet.sprites.emplace(name, sp);
    }
  } catch (const std::exception& e) {
    Log::Error("sprite atlas '{}': {}", json.string(), e.what());
    // Drops the sprites read before the error, so a half-read atlas offers none and its paths fall
    // back to single images.
    sheet.sprites.clear();
  }
  return sheet;
}

const Sprite* SpriteAtlas::Find(std::string_view path) {
  if (auto it = singles_.find(path); it != singles_.end()) return it->second.get();
  const Sprite* found = nullptr;
  // "Atlas/<atlas>/<sprite>"
  const size_t a = path.find('/');
  const size_t b = a == std::string_view::npos ? a : path.find('/', a + 1);
  if (a != std::string_view::npos && b != std::string_view::npos && path.substr(0, a) == "Atlas") {
    // Everything after the second slash is the sprite name, so "Atlas/ui/btn/ok" looks up "btn/ok"
    // in atlas "ui".
    Sheet& sheet = LoadSheet(std::string(path.substr(a + 1, b - a - 1)));
    if (auto it = sheet.sprites.find(path.substr(b + 1)); it != sheet.sprites.end()) found = &it->second;
  }
  std::unique_ptr<Sprite> single;
  if (!found) {
    if (auto img = textures_.Get(path)) {
      single = std::make_unique<Sprite>();
      single->image = img;
      single->size = Vec2(static_cast<float>(img->Width()), static_cast<float>(img->Height()));
    } else {
      Log::Warn("sprite '{}' not found", path);
    }
  }
  // Remember the answer (including "none") so every frame does not search again.
  auto& slot = singles_[std::string(path)];
  // The copy shares the sheet's bitmap through its pointer. When nothing was found, the slot stays
  // null and Find returns nullptr from then on.
  if (found)
    slot = std::make_unique<Sprite>(*found);
  else
    slot = std::move(single);
  return slot.get();
}

}  // namespace engine
