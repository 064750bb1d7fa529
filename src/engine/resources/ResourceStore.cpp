/*
 * Turns resource paths into files under a root folder and hands them out as raw bytes, checked
 * UTF-8 text or parsed JSON. A lookup runs through ValidatePath and Resolve before ReadFile opens
 * anything; JSON then goes through ParseJson into a cache keyed by resource path alone, so a
 * change of root has to empty it. Bytes and text are not cached and come from disk on each call. A
 * missing file is an empty result from Resolve and TryLoadJson, but a ResourceError from Require
 * and the readers built on it.
 */
#include "engine/resources/ResourceStore.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::filesystem::path DefaultRoot() {
  // A variable that is set but empty counts as unset. The folder is not checked here, unlike in
  // SetRoot.
  if (const char* env = std::getenv("QV_ASSETS"); env && *env) return env;
  return "assets";
}

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values above U+10FFFF
// included), or npos.
size_t FindInvalidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return i;
    }
    // A sequence cut off by the end of the text is reported at its lead byte; this test also keeps
    // s[i + k] below within bounds.
    if (i + len > s.size()) return i;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // so it is rejected as overlong.
    const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += len;
  }
  return std::string_view::npos;
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 3, column 5: "; our
// prefix already names the place.
std::string StripParsePrefix(const std::string& what) {
  std::string s = what;
  if (auto p = s.find("] "); p != std::string::npos && s.starts_with("[json.exception.")) s = s.substr(p + 2);
  if (s.starts_with("parse error at line ")) {
    if (auto p = s.find(": "); p != std::string::npos) s = s.substr(p + 2);
  } else if (s.starts_with("parse error")) {
    if (auto p = s.find(": "); p != std::string::npos) s = s.substr(p + 2);
  }
  return s;
}

}  // namespace

ResourceStore::ResourceStore(std::filesystem::path root) : root_(std::move(root)) {}

ResourceStore& ResourceStore::Instance() {
  // Built on the first call, so the environment variable is read once; later root changes go
  // through SetRoot.
  static ResourceStore store(DefaultRoot());
  return store;
}

void ResourceStore::SetRoot(std::filesystem::path root) {
  std::error_code ec;
  // Checked before anything is assigned, so a failed call leaves the old root and its cache in
  // place.
  if (!std::filesystem::is_directory(root, ec))
    throw ResourceError("resource root '" + root.string() + "' is not a directory");
  root_ = std::move(root);
  ClearCache();
}

void ResourceStore::ValidatePath(std::string_view path) {
  auto fail = [&](const char* why) {
    throw ResourceError("invalid resource path \"" + std::string(path) + "\": " + why);
  };
  if (path.empty()) fail("empty");
  if (path.front() == '/') fail("absolute paths are not allowed");
  if (path.find('\\') != std::string_view::npos) fail("use '/' between steps, not '\\'");
  if (path.find('\0') != std::string_view::npos) fail("contains a NUL character");
  size_t pos = 0;
  while (true) {
    const size_t slash = path.find('/', pos);
    // When the path ends in '/', pos equals its size and substr gives an empty step, so "Maps/" is
    // refused just as "Maps//12" is.
    const std::string_view step = path.substr(pos, slash == std::string_view::npos ? path.npos : slash - pos);
    if (step.empty()) fail("empty step");
    if (step == "..") fail("\"..\" would leave the resource root");
    if (step == ".") fail("\".\" steps are not allowed");
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
}

std::optional<ResourceStore::File> ResourceStore::Resolve(std::string_view path) const {
  ValidatePath(path);
  std::string name(path);
  const size_t base = name.size();
  for (std::string_view ext : kExtensions) {
    // Cuts off the extension tried before: "Maps/12.json" goes back to "Maps/12" and then becomes
    // "Maps/12.xml". Extensions are added, never swapped, so a dot already in the path stays.
    name.resize(base);
    name += ext;
    std::filesystem::path candidate = root_ / name;
    std::error_code ec;
    // With the error_code overload a failed file query does not throw; it counts as no match and
    // the next extension is tried.
    if (std::filesystem::is_regular_file(candidate, ec)) return File{std::move(candidate), name};
  }
  return std::nullopt;
}

ResourceStore::File ResourceStore::Require(std::string_view path) const {
  if (auto f = Resolve(path)) return *f;
  throw ResourceError(std::string(path) + ": no such resource under '" + root_.string() +
                      "' (tried .json, .xml, .txt, .bytes, .png, .wav, .ogg and no extension)");
}

std::vector<uint8_t> ResourceStore::ReadFile(const File& file) {
  std::ifstream in(file.path, std::ios::binary);
  if (!in) throw ResourceError(file.relativeName + ": cannot open '" + file.path.string() + "'");
  // The extra parentheses keep this from being parsed as a function declaration. Stream buffer
  // iterators do not skip whitespace, so the bytes arrive unaltered.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ResourceError(file.relativeName + ": read error");
  return bytes;
}

std::vector<uint8_t> ResourceStore::ReadBytes(std::string_view path) const {
  return ReadFile(Require(path));
}

std::string ResourceStore::ReadText(std::string_view path) const {
  const File file = Require(path);
  const std::vector<uint8_t> bytes = ReadFile(file);
  std::string text(bytes.begin(), bytes.end());
  if (text.starts_with(kBom)) text.erase(0, kBom.size());
  if (size_t bad = FindInvalidUtf8(text); bad != std::string::npos) {
    // Counts from the start of the file, not of the stripped text: after a 3-byte mark, a bad byte
    // at 5 is reported as 8.
    const size_t offset = bad + (bytes.size() - text.size());
    throw ResourceError(file.relativeName + ": not valid UTF-8 text (byte " + std::to_string(offset) + ")");
  }
  return text;
}

nlohmann::json ResourceStore::ParseJson(std::string_view text, const std::string& name) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is 1-based and points just past the offending character.
    const size_t end = std::min(e.byte == 0 ? size_t{0} : e.byte - 1, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    throw ResourceError(name + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": malformed JSON: " + StripParsePrefix(e.what()));
  }
}

std::shared_ptr<const ResourceStore::JsonDocument> ResourceStore::LoadJson(std::string_view path) {
  if (auto doc = TryLoadJson(path)) return doc;
  // Repeats the failed lookup only for the error it raises.
  Require(path);  // throws the "no such resource" message
  return nullptr;
}

std::shared_ptr<const ResourceStore::JsonDocument> ResourceStore::TryLoadJson(std::string_view path) {
  // Searched before the path is validated, which is enough because only paths that passed Resolve
  // are ever inserted. A hit ignores later changes to the file until the cache is cleared.
  if (auto it = jsonCache_.find(path); it != jsonCache_.end()) return it->second;
  const std::optional<File> found = Resolve(path);
  if (!found) return nullptr;
  const File& file = *found;
  const std::vector<uint8_t> bytes = ReadFile(file);
  auto doc = std::make_shared<JsonDocument>();
  doc->relativeName = file.relativeName;
  doc->value = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                         file.relativeName);
  std::shared_ptr<const JsonDocument> shared = std::move(doc);
  // Reached only after a successful parse: missing files and malformed JSON are not remembered, so
  // the next call tries the disk again.
  jsonCache_.emplace(std::string(path), shared);
  return shared;
}

}  // namespace engine
