/*
 * Parses a table with pugixml and reads typed values from its nodes, turning every rejected value
 * into an error that carries a position. FromText records where each line starts before parsing;
 * later, Fail takes a node's byte offset and LineOfOffset maps it back to a line. Optional readers
 * delegate to the required ones once the attribute is known to exist, so both follow the same
 * number rules.
 */
#include "game/profile/XmlLoader.h"

#include <charconv>
#include <cstring>

#include "game/profile/ConfigResource.h"

namespace {

// Comments and processing instructions become nodes so that Elements() can refuse them; without these
// flags pugixml would drop them silently and a commented-out record would pass unnoticed.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// Wording for the error raised by Elements; ordinary elements never reach it.
const char* NodeKind(pugi::xml_node_type type) {
  switch (type) {
    case pugi::node_pcdata:
      return "text";
    case pugi::node_cdata:
      return "CDATA section";
    case pugi::node_comment:
      return "comment";
    case pugi::node_pi:
      return "processing instruction";
    case pugi::node_declaration:
      return "declaration";
    case pugi::node_doctype:
      return "doctype";
    default:
      return "non-element node";
  }
}

// Succeeds only when the whole text is consumed: "12 " and "1.5" stop early, "" is refused up
// front, and a value too large for T comes back as an error code. The type of `out` sets the
// range, so 3000001001 fails as int but parses as int64_t.
template <class T>
bool ParseDecimal(const char* text, T& out) {
  const char* end = text + std::strlen(text);
  if (text == end || *text == '+') return false;
  const auto [ptr, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

XmlLoader::~XmlLoader() = default;

XmlLoader XmlLoader::LoadXml(const std::string& path) {
  ConfigResource::Text text = ConfigResource::Read("Configs/" + path);
  return FromText(std::move(text.file), std::move(text.content));
}

XmlLoader XmlLoader::FromText(std::string file, std::string text) {
  XmlLoader loader;
  loader.file_ = std::move(file);
  loader.lineStarts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') loader.lineStarts_.push_back(i + 1);
  }
  // Kept on the heap so that moving the loader leaves the document in place and node handles stay
  // valid.
  loader.doc_ = std::make_unique<pugi::xml_document>();
  // load_buffer works on its own copy, so `text` may go away when this function returns.
  const pugi::xml_parse_result result =
      loader.doc_->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) {
    throw ConfigLoadError(loader.file_, loader.LineOfOffset(result.offset), "",
                          std::string("malformed XML: ") + result.description());
  }
  if (!loader.doc_->document_element()) {
    throw ConfigLoadError(loader.file_, 0, "", "no root element");
  }
  return loader;
}

pugi::xml_node XmlLoader::Root() const {
  return doc_->document_element();
}

// Indentation between records does not trip the check, because parse_default discards text made
// only of white space.
std::vector<pugi::xml_node> XmlLoader::Elements(pugi::xml_node parent) const {
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) {
      Fail(child, "",
           std::string(NodeKind(child.type())) + " inside <" + parent.name() +
               ">: only elements may appear here");
    }
    elements.push_back(child);
  }
  return elements;
}

bool XmlLoader::Has(pugi::xml_node node, const char* attribute) const {
  return static_cast<bool>(node.attribute(attribute));
}

int XmlLoader::RequiredInt(pugi::xml_node node, const char* attribute) const {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) Fail(node, attribute, "required integer is missing");
  int value = 0;
  if (!ParseDecimal(a.value(), value)) {
    Fail(node, attribute, std::string("\"") + a.value() + "\" is not a 32-bit decimal integer");
  }
  return value;
}

// An attribute that is present but empty is not treated as absent: it goes to RequiredInt and
// fails.
int XmlLoader::OptionalInt(pugi::xml_node node, const char* attribute, int fallback) const {
  return Has(node, attribute) ? RequiredInt(node, attribute) : fallback;
}

int64_t XmlLoader::RequiredInt64(pugi::xml_node node, const char* attribute) const {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) Fail(node, attribute, "required integer is missing");
  int64_t value = 0;
  if (!ParseDecimal(a.value(), value)) {
    Fail(node, attribute, std::string("\"") + a.value() + "\" is not a 64-bit decimal integer");
  }
  return value;
}

int64_t XmlLoader::OptionalInt64(pugi::xml_node node, const char* attribute, int64_t fallback) const {
  return Has(node, attribute) ? RequiredInt64(node, attribute) : fallback;
}

// pugixml gives an empty handle for a missing attribute, and its value is "". Callers that must
// tell missing from empty need Has.
std::string XmlLoader::Text(pugi::xml_node node, const char* attribute) const {
  return node.attribute(attribute).value();
}

// Trims, then parses the element's first text child. " 1.5 " has first = 1 and last = 3, leaving
// "1.5". Empty text fails, and so does an exponent: in "1e3" the fixed format stops at the "e".
float XmlLoader::ElementFloat(pugi::xml_node element) const {
  std::string text = element.child_value();
  const size_t first = text.find_first_not_of(" \t\r\n");
  const size_t last = text.find_last_not_of(" \t\r\n");
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  float value = 0;
  // Taken after trimming, since assigning to `text` would invalidate earlier pointers.
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
  if (text.empty() || *begin == '+' || ec != std::errc() || ptr != end) {
    Fail(element, element.name(), "\"" + text + "\" is not a decimal number");
  }
  return value;
}

int XmlLoader::LineOfOffset(std::ptrdiff_t offset) const {
  if (offset < 0) return 0;
  // lineStarts_ is sorted; the line is the number of line starts at or before the offset.
  size_t lo = 0;
  size_t hi = lineStarts_.size();
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (lineStarts_[mid] <= static_cast<size_t>(offset))
      lo = mid;
    else
      hi = mid;
  }
  return static_cast<int>(lo) + 1;
}

int XmlLoader::LineOf(pugi::xml_node node) const {
  return LineOfOffset(node.offset_debug());
}

// Only elements get the "<name>: " prefix, as comments and text have no tag name to show.
void XmlLoader::Fail(pugi::xml_node node, const std::string& attribute, const std::string& reason) const {
  std::string where;
  if (node.type() == pugi::node_element) where = "<" + std::string(node.name()) + ">: ";
  throw ConfigLoadError(file_, LineOf(node), attribute, where + reason);
}
