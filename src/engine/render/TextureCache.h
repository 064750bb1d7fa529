#pragma once
// TextureCache: images by resource path ("Texture/Skins/1000/1000001001" -> <root>/Texture/Skins/1000/
// 1000001001.png). With an empty root the process's ResourceStore resolves the paths. Each path is read once;
// a missing or unreadable file is remembered as missing (one log line naming it) and yields nullptr from Get.
// What draws asks GetForDrawing instead, which gives the missing image a loud placeholder (a magenta and
// black check), so a lost texture shows on screen instead of passing as a plain colour.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace engine {

class TextureCache {
 public:
  /// `assetRoot`: the resource store's folder (assets/).
  explicit TextureCache(std::string assetRoot);
  const std::string& AssetRoot() const { return root_; }
  void SetAssetRoot(std::string root);

  /// The image, or nullptr when the file is missing or damaged.
  std::shared_ptr<const Bitmap> Get(std::string_view resourcePath);
  /// The image, or the placeholder when the file is missing or damaged (nullptr only for an empty path).
  std::shared_ptr<const Bitmap> GetForDrawing(std::string_view resourcePath);
  /// The missing-image placeholder: 16 x 16 RGBA, magenta and black squares of 4 pixels.
  static std::shared_ptr<const Bitmap> Placeholder();
  /// The file a resource path resolves to ("" when none of the known extensions exists).
  std::string Resolve(std::string_view resourcePath) const;
  void Clear() { images_.clear(); }

  /// Default root: "" (the process's ResourceStore).
  static std::string DefaultAssetRoot() { return {}; }

 private:
  std::string root_;
  std::map<std::string, std::shared_ptr<const Bitmap>, std::less<>> images_;
};

}  // namespace engine
