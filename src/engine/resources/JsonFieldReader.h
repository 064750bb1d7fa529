#pragma once
// JsonFieldReader: sets a component's fields from a JSON object through the component's VisitFields, the
// same description the console's dump and the template writer use. Value forms:
//   bool: true/false          int and enums: integers (3 or 3.0)      float: any number
//   string: "text"            Vec2/Vec3: [x, y] / [x, y, z]           Quat: Euler degrees [x, y, z]
//   Vec4 and colours: [r, g, b], [r, g, b, a] (alpha 1 when left out), "#rrggbb" or "#rrggbbaa"
//   vectors: arrays of the element form
//   references: a path string (see Templates.h), null for none; lists: arrays of those
// A field missing from the object keeps its current value. References are not resolved here: they are
// collected, because their targets may not exist yet.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class JsonFieldReader final : public FieldVisitor {
 public:
  /// A reference field found in the object, to be resolved once the whole tree exists.
  struct Reference {
    RefSlot slot;
    const nlohmann::json* value = nullptr;  // points into `fields`; a string, null or (lists) an array
  };

  /// `fields` (an object, outliving the reader) is read; errors throw TemplateError with `file` and a JSON
  /// pointer under `pointer`. Keys in `reserved` belong to the caller and are not fields.
  /// `reservedPresent` is how many keys of `reserved` the object has, when the caller already counted them.
  JsonFieldReader(const nlohmann::json& fields, const std::string& file, const std::string& pointer,
                  std::span<const std::string_view> reserved, size_t reservedPresent = SIZE_MAX);

  void Visit(std::string_view name, bool& value) override;
  void Visit(std::string_view name, int& value) override;
  void Visit(std::string_view name, float& value) override;
  void Visit(std::string_view name, std::string& value) override;
  void Visit(std::string_view name, Vec2& value) override;
  void Visit(std::string_view name, Vec3& value) override;
  void Visit(std::string_view name, Vec4& value) override;
  void Visit(std::string_view name, std::vector<int>& value) override;
  void Visit(std::string_view name, std::vector<float>& value) override;
  void Visit(std::string_view name, std::vector<std::string>& value) override;
  void Visit(std::string_view name, std::vector<Vec3>& value) override;
  /// Takes the slot over (moves from it) when the field is present.
  void VisitRef(std::string_view name, RefSlot& slot) override;
  using FieldVisitor::Visit;

  /// True when some key of the object was neither visited nor reserved (counted, so it is cheap).
  bool HasUnknownKeys() const;
  /// The first key that is neither among `fieldNames` nor reserved, or nullptr (the slow path for messages).
  const std::string* FirstKeyNotIn(const std::vector<std::string>& fieldNames) const;
  std::vector<Reference>& References() { return references_; }

  /// Short description of a JSON value for messages: `"x"`, `3`, `an array of 2`, `null`...
  static std::string Describe(const nlohmann::json& value);
  /// Parses "#rrggbb" or "#rrggbbaa"; false on any other text.
  static bool ParseHexColor(std::string_view text, Vec4& out);

 private:
  const nlohmann::json* Find(std::string_view name);
  [[noreturn]] void Fail(std::string_view name, const std::string& detail, int outer = -1,
                         int inner = -1) const;
  // `outer` and `inner` (-1: none) are array indices below the field, for messages; the pointer text is only
  // made when something fails.
  float ReadFloat(std::string_view name, const nlohmann::json& v, int outer = -1, int inner = -1) const;
  int ReadInt(std::string_view name, const nlohmann::json& v, int outer = -1) const;
  Vec3 ReadVec3(std::string_view name, const nlohmann::json& v, int outer = -1) const;

  const nlohmann::json& fields_;
  const std::string& file_;
  const std::string& pointer_;
  std::span<const std::string_view> reserved_;
  size_t consumed_ = 0;
  size_t fieldKeys_ = 0;  // keys of the object that are fields (not reserved)
  std::vector<Reference> references_;
};

}  // namespace engine
