#pragma once
// ConfigLoadError: a shipped table (an XML table, the text table or the name list) could not be read. The
// tables belong to the build, so there is no fallback: start-up stops with this message, which names the
// file, the line (1-based; 0 when the whole file is at fault) and the attribute or field concerned.
#include <stdexcept>
#include <string>

class ConfigLoadError : public std::runtime_error {
 public:
  /// `attribute` may be empty (the fault is not tied to one attribute, e.g. malformed XML).
  ConfigLoadError(std::string file, int line, std::string attribute, const std::string& reason);

  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  const std::string& Attribute() const { return attribute_; }

 private:
  std::string file_;
  int line_;
  std::string attribute_;
};
