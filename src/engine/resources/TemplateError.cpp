/*
 * Builds template error messages and the JSON pointers they quote. The parts are kept beside the
 * finished message, so that Through can compose a new error with one more nesting level and leave
 * the original unchanged.
 */
#include "engine/resources/TemplateError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& pointer, const std::string& detail,
                    const std::string& includedFrom) {
  std::string m = file;
  m += ": ";
  if (!pointer.empty()) {
    m += pointer;
    m += ": ";
  }
  m += detail;
  m += includedFrom;
  return m;
}
}  // namespace

TemplateError::TemplateError(std::string file, std::string pointer, std::string detail)
    : TemplateError(std::move(file), std::move(pointer), std::move(detail), std::string()) {}

// The base is initialised first, so Compose reads the strings before the members below move them
// away.
TemplateError::TemplateError(std::string file, std::string pointer, std::string detail,
                             std::string includedFrom)
    : ResourceError(Compose(file, pointer, detail, includedFrom)),
      file_(std::move(file)),
      pointer_(std::move(pointer)),
      detail_(std::move(detail)),
      includedFrom_(std::move(includedFrom)) {}

TemplateError TemplateError::Through(const std::string& file, const std::string& pointer) const {
  // Added at the end, so the outermost file comes last. An empty pointer is shown as "/".
  return TemplateError(
      file_, pointer_, detail_,
      includedFrom_ + " (included from " + file + ": " + (pointer.empty() ? "/" : pointer) + ")");
}

void AppendPointer(std::string& pointer, std::string_view key) {
  pointer += '/';
  // Escaping in a single pass keeps the added '~' from being escaped again: "a/b~c" becomes
  // "/a~1b~0c".
  for (char c : key) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
}

void AppendPointer(std::string& pointer, size_t index) {
  pointer += '/';
  pointer += std::to_string(index);
}

std::string IndexStep(size_t index) {
  std::string s;
  AppendPointer(s, index);
  return s;
}

}  // namespace engine
