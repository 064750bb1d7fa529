/*
 * Copies values from a JSON object into a component's fields while the component calls Visit for
 * each of them. The overloads share one path: Find looks up the key and counts the hit, a check or
 * Read helper validates the value, and the field is assigned last, so a thrown error leaves that
 * field as it was. Fields visited before the error keep their new values. VisitRef just checks the
 * form and queues the slot for the caller to resolve. The hit count also tells, after the visit,
 * whether the object held keys nobody asked for.
 */
#include "engine/resources/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/resources/TemplateError.h"

namespace engine {

using nlohmann::json;

JsonFieldReader::JsonFieldReader(const json& fields, const std::string& file, const std::string& pointer,
                                 std::span<const std::string_view> reserved, size_t reservedPresent)
    : fields_(fields), file_(file), pointer_(pointer), reserved_(reserved) {
  // SIZE_MAX means the caller did not count. The number must be exact, because Find's early exit
  // and HasUnknownKeys both rest on it: 5 keys with one reserved leave 4 field keys.
  if (reservedPresent == SIZE_MAX) {
    reservedPresent = 0;
    for (std::string_view r : reserved_)
      if (fields_.contains(r)) ++reservedPresent;
  }
  fieldKeys_ = fields_.size() - reservedPresent;
}

std::string JsonFieldReader::Describe(const json& v) {
  switch (v.type()) {
    case json::value_t::array:
      return "an array of " + std::to_string(v.size());
    case json::value_t::object:
      return "an object";
    case json::value_t::null:
      return "null";
    default: {
      std::string s = v.dump();
      // 37 characters plus the three dots keep the text at 40.
      if (s.size() > 40) s = s.substr(0, 37) + "...";
      return s;
    }
  }
}

bool JsonFieldReader::ParseHexColor(std::string_view text, Vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  float channels[4] = {1, 1, 1, 1};
  // Seven characters give three rounds and nine give four, so a missing alpha stays 1: "#ff8000"
  // becomes 1, 0.502, 0, 1. The result is written after the loop, so a bad digit leaves out
  // untouched.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = hex(text[1 + i * 2]), lo = hex(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Vec4(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

// Each hit raises the count, so a field name must be visited once per reader; a second visit would
// count the same key twice, which could stop the search early and hide an unknown key.
const json* JsonFieldReader::Find(std::string_view name) {
  // Templates set a few fields of components that have many: once every key is used, stop looking.
  if (consumed_ >= fieldKeys_) return nullptr;
  // A field named like one of the entry's own keys ("type") is set through "fields" instead.
  if (std::find(reserved_.begin(), reserved_.end(), name) != reserved_.end()) return nullptr;
  auto it = fields_.find(name);
  if (it == fields_.end()) return nullptr;
  ++consumed_;
  return &*it;
}

// Extends the entry's pointer by the field name and then the given indices, so outer 2 and inner 1
// lead to item 1 inside element 2 of the field.
void JsonFieldReader::Fail(std::string_view name, const std::string& detail, int outer, int inner) const {
  std::string p = pointer_;
  AppendPointer(p, name);
  if (outer >= 0) AppendPointer(p, static_cast<size_t>(outer));
  if (inner >= 0) AppendPointer(p, static_cast<size_t>(inner));
  throw TemplateError(file_, std::move(p), detail);
}

float JsonFieldReader::ReadFloat(std::string_view name, const json& v, int outer, int inner) const {
  if (!v.is_number()) Fail(name, "expected a number, got " + Describe(v), outer, inner);
  const double d = v.get<double>();
  // Checked as a double before narrowing: 1e39 is a fine double but does not fit a float.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    Fail(name, "number out of range: " + Describe(v), outer, inner);
  return static_cast<float>(d);
}

int JsonFieldReader::ReadInt(std::string_view name, const json& v, int outer) const {
  if (!v.is_number()) Fail(name, "expected an integer, got " + Describe(v), outer);
  const double d = v.get<double>();
  // 3.0 passes and 3.5 fails. The range test that follows must come before the cast, since
  // converting an out-of-range double to int is undefined.
  if (v.is_number_float() && std::floor(d) != d) Fail(name, "expected an integer, got " + Describe(v), outer);
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    Fail(name, "integer out of range: " + Describe(v), outer);
  return v.is_number_float() ? static_cast<int>(d) : v.get<int>();
}

Vec3 JsonFieldReader::ReadVec3(std::string_view name, const json& v, int outer) const {
  if (!v.is_array() || v.size() != 3) Fail(name, "expected [x, y, z], got " + Describe(v), outer);
  Vec3 out;
  // A lone vector reports its component as the first index; inside a list the element comes first
  // and the component second. Component 2 is thus name/2 alone, but name/4/2 in element 4.
  for (int k = 0; k < 3; ++k)
    out[k] = ReadFloat(name, v[static_cast<size_t>(k)], outer >= 0 ? outer : k, outer >= 0 ? k : -1);
  return out;
}

void JsonFieldReader::Visit(std::string_view name, bool& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_boolean()) Fail(name, "expected true or false, got " + Describe(*v));
  value = v->get<bool>();
}

void JsonFieldReader::Visit(std::string_view name, int& value) {
  if (const json* v = Find(name)) value = ReadInt(name, *v);
}

void JsonFieldReader::Visit(std::string_view name, float& value) {
  if (const json* v = Find(name)) value = ReadFloat(name, *v);
}

void JsonFieldReader::Visit(std::string_view name, std::string& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_string()) Fail(name, "expected a string, got " + Describe(*v));
  value = v->get<std::string>();
}

void JsonFieldReader::Visit(std::string_view name, Vec2& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_array() || v->size() != 2) Fail(name, "expected [x, y], got " + Describe(*v));
  value = Vec2(ReadFloat(name, (*v)[0], 0), ReadFloat(name, (*v)[1], 1));
}

void JsonFieldReader::Visit(std::string_view name, Vec3& value) {
  if (const json* v = Find(name)) value = ReadVec3(name, *v);
}

void JsonFieldReader::Visit(std::string_view name, Vec4& value) {
  const json* v = Find(name);
  if (!v) return;
  if (v->is_string()) {
    // The parser may write straight into the field because it does so only on success.
    if (!ParseHexColor(v->get_ref<const std::string&>(), value))
      Fail(name, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Describe(*v));
    return;
  }
  if (!v->is_array() || (v->size() != 3 && v->size() != 4))
    Fail(name, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + Describe(*v));
  // Alpha starts at 1, so [1, 0, 0] is opaque red.
  Vec4 out(0, 0, 0, 1);
  for (size_t i = 0; i < v->size(); ++i)
    out[static_cast<int>(i)] = ReadFloat(name, (*v)[i], static_cast<int>(i));
  value = out;
}

void JsonFieldReader::Visit(std::string_view name, std::vector<int>& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array of integers, got " + Describe(*v));
  // Elements go into a local vector that replaces the field once all are valid; a bad element in
  // the middle leaves the old list whole. The other list overloads work the same way.
  std::vector<int> out;
  out.reserve(v->size());
  for (size_t i = 0; i < v->size(); ++i) out.push_back(ReadInt(name, (*v)[i], static_cast<int>(i)));
  value = std::move(out);
}

void JsonFieldReader::Visit(std::string_view name, std::vector<float>& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array of numbers, got " + Describe(*v));
  std::vector<float> out;
  out.reserve(v->size());
  for (size_t i = 0; i < v->size(); ++i) out.push_back(ReadFloat(name, (*v)[i], static_cast<int>(i)));
  value = std::move(out);
}

void JsonFieldReader::Visit(std::string_view name, std::vector<std::string>& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array of strings, got " + Describe(*v));
  std::vector<std::string> out;
  out.reserve(v->size());
  for (size_t i = 0; i < v->size(); ++i) {
    const json& e = (*v)[i];
    // The index goes into the pointer, so the message leads to the element and not just to the
    // list.
    if (!e.is_string()) Fail(name, "expected a string, got " + Describe(e), static_cast<int>(i));
    out.push_back(e.get<std::string>());
  }
  value = std::move(out);
}

void JsonFieldReader::Visit(std::string_view name, std::vector<Vec3>& value) {
  const json* v = Find(name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array of [x, y, z], got " + Describe(*v));
  std::vector<Vec3> out;
  out.reserve(v->size());
  for (size_t i = 0; i < v->size(); ++i) out.push_back(ReadVec3(name, (*v)[i], static_cast<int>(i)));
  value = std::move(out);
}

void JsonFieldReader::VisitRef(std::string_view name, RefSlot& slot) {
  const json* v = Find(name);
  if (!v) return;
  // A list slot needs an array: null may stand for an entry, but not for the whole list.
  if (slot.isList) {
    if (!v->is_array()) Fail(name, "expected an array of reference paths, got " + Describe(*v));
    for (size_t i = 0; i < v->size(); ++i)
      if (!(*v)[i].is_string() && !(*v)[i].is_null())
        Fail(name, "expected a reference path (a string) or null, got " + Describe((*v)[i]),
             static_cast<int>(i));
  } else if (!v->is_string() && !v->is_null()) {
    Fail(name, "expected a reference path (a string) or null, got " + Describe(*v));
  }
  // The slot is moved from only after the checks. The stored pointer refers into the caller's
  // JSON, which must stay alive and unchanged until the references are resolved.
  references_.push_back(Reference{std::move(slot), v});
}

// Meaningful only once the component has visited all its fields; before that, keys still to come
// count as unknown.
bool JsonFieldReader::HasUnknownKeys() const {
  return consumed_ < fieldKeys_;
}

// Needs the complete list of field names, because the reader keeps a count of hits and not which
// keys they were.
const std::string* JsonFieldReader::FirstKeyNotIn(const std::vector<std::string>& fieldNames) const {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(reserved_.begin(), reserved_.end(), key) != reserved_.end()) continue;
    if (std::find(fieldNames.begin(), fieldNames.end(), key) != fieldNames.end()) continue;
    return &key;
  }
  return nullptr;
}

}  // namespace engine
