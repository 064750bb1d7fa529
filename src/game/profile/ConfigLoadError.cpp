/*
 * Builds the message once, as in "file:12: attribute "x": reason", leaving out a line of 0 and an
 * empty attribute.
 */
#include "game/profile/ConfigLoadError.h"

namespace {
std::string Compose(const std::string& file, int line, const std::string& attribute,
                    const std::string& reason) {
  std::string text = file;
  if (line > 0) text += ":" + std::to_string(line);
  text += ": ";
  if (!attribute.empty()) text += "attribute \"" + attribute + "\": ";
  return text + reason;
}
}  // namespace

// The base class is initialised first, so Compose reads file and attribute before they are moved
// into the members.
ConfigLoadError::ConfigLoadError(std::string file, int line, std::string attribute, const std::string& reason)
    : std::runtime_error(Compose(file, line, attribute, reason)),
      file_(std::move(file)),
      line_(line),
      attribute_(std::move(attribute)) {}
