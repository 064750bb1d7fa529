#pragma once
// TemplateError: a template that cannot be instantiated as written. The message always reads
//   <file>: <JSON pointer>: <what is wrong>[ (included from <file>: <JSON pointer>)...]
// for example
//   Prefab/Ui/LoadingWindow.json: /children/2/components/0/fillAmount: expected a number, got "x"
// so a content author can jump to the place. Malformed JSON carries "line L, column C" instead of a pointer.
#include <string>

#include "engine/resources/ResourceStore.h"

namespace engine {

class TemplateError : public ResourceError {
 public:
  TemplateError(std::string file, std::string pointer, std::string detail);

  /// The file (resource path with its extension, or the name given for an in-memory template).
  const std::string& File() const { return file_; }
  /// JSON pointer of the offending value inside File() ("" for the whole document).
  const std::string& Pointer() const { return pointer_; }
  /// What is wrong, without the place.
  const std::string& Detail() const { return detail_; }
  /// The nesting chain, outermost last: " (included from A.json: /children/1)".
  const std::string& IncludedFrom() const { return includedFrom_; }

  /// The same error seen through a nested-template entry at `pointer` of `file`.
  TemplateError Through(const std::string& file, const std::string& pointer) const;

 private:
  TemplateError(std::string file, std::string pointer, std::string detail, std::string includedFrom);

  std::string file_;
  std::string pointer_;
  std::string detail_;
  std::string includedFrom_;
};

/// Appends `key` to a JSON pointer, escaping "~" and "/" as the pointer syntax requires.
void AppendPointer(std::string& pointer, std::string_view key);
void AppendPointer(std::string& pointer, size_t index);
/// "/<index>": one array step of a JSON pointer.
std::string IndexStep(size_t index);

}  // namespace engine
