#pragma once
// SpriteAtlas: sprites by resource path "Atlas/<atlas>/<sprite>". An atlas is two files under the
// resource root, written by tools/texgen:
//   Atlas/<atlas>.png    the sheet
//   Atlas/<atlas>.json   { "size": [w, h], "sprites": { "<name>": { "rect": [x, y, w, h],
//                                                                   "border": [left, bottom, right, top] } }
//                                                                   }
// rect in pixels from the sheet's top-left; border = nine-slice insets in pixels (optional). A path whose
// atlas has no JSON falls back to a single image file at that path ("Atlas/<atlas>/<sprite>.png").
// Missing sprites yield nullptr (one log line per path).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

class TextureCache;

struct Sprite {
  std::shared_ptr<const Bitmap> image;
  Vec4 uv{0, 0, 1, 1};      // u0, v0 (top-left), u1, v1
  Vec2 size{0, 0};          // pixels
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top, pixels
};

class SpriteAtlas {
 public:
  explicit SpriteAtlas(TextureCache& textures) : textures_(textures) {}
  const Sprite* Find(std::string_view resourcePath);

 private:
  struct Sheet {
    std::shared_ptr<const Bitmap> image;
    std::map<std::string, Sprite, std::less<>> sprites;
    bool loaded = false;
  };
  Sheet& LoadSheet(const std::string& atlas);
  TextureCache& textures_;
  std::map<std::string, Sheet, std::less<>> sheets_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> singles_;
};

}  // namespace engine
