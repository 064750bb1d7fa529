#pragma once
// TextureCache: images by resource path ("Texture/Skins/1000/1000001001" -> <root>/Texture/Skins/1000/
// 1000001001.png). With an empty root the process's ResourceStore resolves the paths. Each path is read once; a missing or unreadable file is remembered as missing (one log
// line) and yields nullptr, so the material draws untextured.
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

  std::shared_ptr<const Bitmap> Get(std::string_view resourcePath);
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
