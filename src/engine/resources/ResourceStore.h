#pragma once
// ResourceStore: the game's read-only content, addressed by resource paths such as "Prefab/Ui/GameMainUi",
// "Maps/12" or "Audios/Audio/GameJump". A path names a file under the root folder (assets/) without its
// extension; the store tries the known extensions in a fixed order (kExtensions) and takes the first regular
// file that exists, so "Configs/data" finds "Configs/data.json" before a "Configs/data" without extension.
//
// Paths are relative, use "/" only, and never leave the root: "..", ".", empty steps, absolute paths and
// backslashes are rejected with a ResourceError (a content bug, not a missing file).
//
// The game reaches one store for the whole process through Instance() (its Utils functions are static). Its
// root starts as $QV_ASSETS, else "assets" in the working directory; the app shell calls SetRoot() with the
// --assets folder. Parsed JSON is cached per resource path; callers get shared read-only documents and must
// copy what they change. Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A resource problem: an invalid path, a missing or unreadable file, malformed content. The message starts
/// with the file (or resource path) it concerns.
class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ResourceStore {
 public:
  /// Extensions tried, in this order; "" is the path exactly as written.
  static constexpr std::array<std::string_view, 8> kExtensions = {".json", ".xml", ".txt", ".bytes",
                                                                  ".png",  ".wav", ".ogg", ""};

  /// A resolved resource: the file on disk and its name relative to the root (for messages).
  struct File {
    std::filesystem::path path;
    std::string relativeName;  // e.g. "Maps/12.json"
  };

  /// A parsed JSON file, shared by everyone who loads the same resource path.
  struct JsonDocument {
    std::string relativeName;
    nlohmann::json value;
  };

  /// A store rooted at `root` (need not exist yet: lookups then find nothing).
  explicit ResourceStore(std::filesystem::path root);

  /// The process-wide store used by templates and the game.
  static ResourceStore& Instance();

  /// Changes the root folder and empties the cache. Throws ResourceError when `root` is not a directory.
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  /// Throws ResourceError when `path` is empty, absolute, contains a backslash, or has an empty, "." or
  /// ".." step.
  static void ValidatePath(std::string_view path);

  /// The first existing file for `path` (extensions in kExtensions order), or nullopt. Throws on an invalid
  /// path.
  std::optional<File> Resolve(std::string_view path) const;
  /// Same as Resolve but throws ResourceError naming the path and the root when nothing matches.
  File Require(std::string_view path) const;
  bool Exists(std::string_view path) const { return Resolve(path).has_value(); }

  /// The file as UTF-8 text, without a leading byte order mark. Throws when missing or not valid UTF-8
  /// (the message gives the byte offset).
  std::string ReadText(std::string_view path) const;
  std::vector<uint8_t> ReadBytes(std::string_view path) const;

  /// The parsed JSON of `path`, cached. Malformed JSON throws ResourceError with the file, line and column.
  std::shared_ptr<const JsonDocument> LoadJson(std::string_view path);
  /// Same as LoadJson, but nullptr when no file exists for `path` (a cached document needs no file lookup).
  std::shared_ptr<const JsonDocument> TryLoadJson(std::string_view path);
  /// Parses `text` (for messages, `name` stands for the file). Throws as LoadJson does.
  static nlohmann::json ParseJson(std::string_view text, const std::string& name);

  /// Forgets every parsed document (documents already handed out stay valid).
  void ClearCache() { jsonCache_.clear(); }
  size_t CachedCount() const { return jsonCache_.size(); }

 private:
  static std::vector<uint8_t> ReadFile(const File& file);

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const JsonDocument>, std::less<>> jsonCache_;
};

}  // namespace engine
