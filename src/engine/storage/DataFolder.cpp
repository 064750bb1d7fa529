/*
 * Picks the folder for the game's files: a given override first, then XDG_DATA_HOME, then HOME; it
 * only builds the path and creates nothing on disk.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {

std::filesystem::path DataFolder::Default() {
  return Default(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DataFolder::Default(const char* xdgDataHome, const char* home) {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
    return std::filesystem::path(xdgDataHome) / "quorvale";
  if (home && *home && std::filesystem::path(home).is_absolute())
    return std::filesystem::path(home) / ".local" / "share" / "quorvale";
  throw std::runtime_error(
      "data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path; pass --data-dir FOLDER");
}

std::filesystem::path DataFolder::Resolve(std::string_view overrideDir) {
  // An override is taken as given, so a relative one is allowed here, while the environment values
  // must be absolute.
  if (!overrideDir.empty()) return std::filesystem::path(std::string(overrideDir));
  return Default();
}

}  // namespace engine
