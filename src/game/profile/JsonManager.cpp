/*
 * Turns text with one JSON object per line into PersonInfo records keyed by ID. JsonData reads the
 * resource and hands its content to Parse, which checks each line's shape and keys and then takes
 * the values through IntField and FloatField. The first fault throws ConfigLoadError with the file
 * and line, and the key where one is concerned. The map is built locally, so a caller gets all the
 * records or none.
 */
#include "game/profile/JsonManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/profile/ConfigLoadError.h"
#include "game/profile/ConfigResource.h"

namespace {

int IntField(const nlohmann::json& o, const char* key, const std::string& file, int line) {
  const auto it = o.find(key);
  if (it == o.end()) throw ConfigLoadError(file, line, key, "missing");
  // The JSON type decides, not the value: 5.0 is parsed as a floating-point number and refused.
  if (!it->is_number_integer()) throw ConfigLoadError(file, line, key, "not an integer: " + it->dump());
  // An unsigned value past the signed range would come back negative from get<int64_t>.
  const bool huge = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
  // A huge value is replaced by 2147483648, one past the limit, so the range check below rejects
  // it; the message still dumps the original number.
  const auto v = huge ? int64_t{INT32_MAX} + 1 : it->get<int64_t>();
  if (v < INT32_MIN || v > INT32_MAX)
    throw ConfigLoadError(file, line, key, "out of the 32-bit range: " + it->dump());
  return static_cast<int>(v);
}

float FloatField(const nlohmann::json& o, const char* key, const std::string& file, int line) {
  const auto it = o.find(key);
  if (it == o.end()) throw ConfigLoadError(file, line, key, "missing");
  if (!it->is_number()) throw ConfigLoadError(file, line, key, "not a number: " + it->dump());
  const double v = it->get<double>();
  // Tested before the cast, because converting a double beyond float's range is undefined; 1e39
  // stops here.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw ConfigLoadError(file, line, key, "out of the range of a decimal number: " + it->dump());
  return static_cast<float>(v);
}

}  // namespace

std::map<int, PersonInfo> JsonManager::Parse(const std::string& file, const std::string& text) {
  std::map<int, PersonInfo> result;
  size_t start = 0;
  int line = 1;
  // Every piece between line feeds is one record, the last one included: an empty line or a trailing line
  // feed is a fault of the content, reported rather than skipped.
  for (;; ++line) {
    const size_t end = text.find('\n', start);
    const std::string_view piece =
        std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    nlohmann::json o;
    try {
      o = nlohmann::json::parse(piece);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large for any type
      throw ConfigLoadError(file, line, "",
                            piece.empty() ? "empty line (records are one per line, with no "
                                            "line feed after the last)"
                                          : std::string("malformed JSON: ") + e.what());
    }
    if (!o.is_object()) throw ConfigLoadError(file, line, "", "not a JSON object: " + o.dump());
    // Running this before the fields are read means a misspelt "Sped" is reported as an unknown
    // key, not as a missing "Speed".
    for (const auto& [key, value] : o.items()) {
      if (key != "ID" && key != "Role" && key != "skin" && key != "Speed" && key != "Mass")
        throw ConfigLoadError(file, line, key, "unknown key");
    }
    PersonInfo p;
    p.ID = IntField(o, "ID", file, line);
    p.Role = IntField(o, "Role", file, line);
    p.skin = IntField(o, "skin", file, line);
    p.Speed = FloatField(o, "Speed", file, line);
    p.Mass = FloatField(o, "Mass", file, line);
    // emplace does not overwrite, so a repeated ID fails here and cannot silently replace the
    // earlier record.
    if (!result.emplace(p.ID, p).second)
      throw ConfigLoadError(file, line, "ID", "duplicate ID " + std::to_string(p.ID));
    // After a trailing line feed `end` is still a position, so the loop runs once more on an empty
    // piece and throws.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

std::map<int, PersonInfo> JsonManager::JsonData() {
  const ConfigResource::Text text = ConfigResource::Read(Path);
  return Parse(text.file, text.content);
}
