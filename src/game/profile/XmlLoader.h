#pragma once
// XmlLoader: one parsed XML table plus the helpers every record parser uses, so that all tables fail the
// same way: a ConfigLoadError naming the file, the line and the attribute.
//
// Rules enforced here (the tables are build data, a fault must stop start-up, never be skipped):
// - comments, processing instructions and text are parsed as nodes, so a non-element child among the
//   records or inside a record fails the load (Elements());
// - required integers must be present and plain decimal ("-" allowed, no "+", no spaces, in range);
// - optional integers keep their default when absent but must be well-formed when present;
// - text attributes read without a presence test read as "" when missing.
#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/profile/ConfigLoadError.h"

class XmlLoader {
 public:
  /// Loads and parses the resource "Configs/" + `path`. Throws ConfigLoadError (missing resource, malformed
  /// XML with the line of the fault, no root element).
  static XmlLoader LoadXml(const std::string& path);
  /// Parses `text` as if it had been read from `file` (same checks as LoadXml).
  static XmlLoader FromText(std::string file, std::string text);

  XmlLoader(XmlLoader&&) noexcept = default;
  XmlLoader& operator=(XmlLoader&&) noexcept = default;
  ~XmlLoader();

  /// The document's root element; valid while this loader lives.
  pugi::xml_node Root() const;
  /// The file the table was read from (for messages).
  const std::string& File() const { return file_; }

  /// The children of `parent` in document order; any child that is not an element fails the load.
  std::vector<pugi::xml_node> Elements(pugi::xml_node parent) const;

  bool Has(pugi::xml_node node, const char* attribute) const;
  int RequiredInt(pugi::xml_node node, const char* attribute) const;
  int OptionalInt(pugi::xml_node node, const char* attribute, int fallback) const;
  int64_t RequiredInt64(pugi::xml_node node, const char* attribute) const;
  int64_t OptionalInt64(pugi::xml_node node, const char* attribute, int64_t fallback) const;
  /// The attribute's text, "" when it is missing.
  std::string Text(pugi::xml_node node, const char* attribute) const;
  /// The element's text as a decimal number with "." as the point (white space around it allowed).
  float ElementFloat(pugi::xml_node element) const;

  /// 1-based line of `node` in the file (0 when unknown).
  int LineOf(pugi::xml_node node) const;
  [[noreturn]] void Fail(pugi::xml_node node, const std::string& attribute, const std::string& reason) const;

  /// Adds `record` under `id`; a second record with the same id fails the load at `node`.
  template <class T>
  void AddUnique(std::map<std::string, T>& map, const std::string& id, T record, pugi::xml_node node,
                 const char* idAttribute) const {
    if (!map.emplace(id, std::move(record)).second) {
      Fail(node, idAttribute, "duplicate id \"" + id + "\"");
    }
  }

 private:
  XmlLoader() = default;
  int LineOfOffset(std::ptrdiff_t offset) const;

  std::string file_;
  std::vector<size_t> lineStarts_;  // byte offset of the start of every line
  std::unique_ptr<pugi::xml_document> doc_;
};
