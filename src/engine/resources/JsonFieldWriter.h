#pragma once
// JsonFieldWriter: the inverse of JsonFieldReader. Writes a component's fields into a JSON object in the
// forms the reader accepts (colours and other Vec4 as [r, g, b, a], rotations as Euler degrees). Reference
// fields are written as paths relative to the component's node; a target outside `scope` (the subtree being
// written) or one whose path would be ambiguous (an earlier sibling with the same name) cannot be written:
// it becomes null and the reason is reported to `problem`.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
 public:
  using ProblemSink = std::function<void(const std::string& field, const std::string& why)>;

  /// Writes into `out` (made an object). `from` is the node of the component being written; references
  /// must stay inside `scope`.
  JsonFieldWriter(nlohmann::json& out, const Node& from, const Node& scope, ProblemSink problem);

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
  void VisitRef(std::string_view name, RefSlot& slot) override;
  using FieldVisitor::Visit;

  /// Path from `from` to `to` in the reference syntax ("." , "Child", "../Sibling"), or nullopt with `why`
  /// set when `to` is outside `scope` or not reachable by names.
  static std::optional<std::string> RelativePath(const Node& from, const Node& to, const Node& scope,
                                                 std::string& why);

 private:
  nlohmann::json& out_;
  const Node& from_;
  const Node& scope_;
  ProblemSink problem_;
};

}  // namespace engine
