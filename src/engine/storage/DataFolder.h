#pragma once
// DataFolder: where the game keeps what it writes (the save store, the log, analytics.jsonl).
// The default follows the XDG base directories: $XDG_DATA_HOME/quorvale when XDG_DATA_HOME is set to an
// absolute path, else ~/.local/share/quorvale. The app's --data-dir option overrides it.
#include <filesystem>
#include <string_view>

namespace engine {

class DataFolder {
 public:
  /// The default folder from the process environment. Throws std::runtime_error when neither
  /// XDG_DATA_HOME nor HOME gives an absolute path (pass --data-dir then).
  static std::filesystem::path Default();
  /// The same rule on given values (nullptr or "" for an unset variable).
  static std::filesystem::path Default(const char* xdgDataHome, const char* home);
  /// `overrideDir` when not empty, else Default().
  static std::filesystem::path Resolve(std::string_view overrideDir);
};

}  // namespace engine
