/*
 * Writes a component's fields into a JSON object as the component visits them, one key per field.
 * Plain values are copied or turned into arrays, while node references become paths relative to
 * the owning node. RelativePath climbs to the nearest common ancestor and then descends by name,
 * and refuses any target whose path would be ambiguous or leave the subtree. A refused reference
 * is written as null and reported through the problem callback, so writing carries on.
 */
#include "engine/resources/JsonFieldWriter.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

using nlohmann::json;

namespace {
json Array(const Vec3& v) {
  return json::array({v.x, v.y, v.z});
}

// The scope node itself counts as inside.
bool IsWithin(const Node& node, const Node& scope) {
  return &node == &scope || node.IsChildOf(&scope);
}
}  // namespace

JsonFieldWriter::JsonFieldWriter(json& out, const Node& from, const Node& scope, ProblemSink problem)
    : out_(out), from_(from), scope_(scope), problem_(std::move(problem)) {
  // An existing object keeps its other keys, so a caller can put its own entries in first; any
  // other value is replaced.
  if (!out_.is_object()) out_ = json::object();
}

void JsonFieldWriter::Visit(std::string_view name, bool& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, int& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, float& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, std::string& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, Vec2& value) {
  out_[std::string(name)] = json::array({value.x, value.y});
}
void JsonFieldWriter::Visit(std::string_view name, Vec3& value) {
  out_[std::string(name)] = Array(value);
}
void JsonFieldWriter::Visit(std::string_view name, Vec4& value) {
  // All four numbers are written, even when alpha is 1.
  out_[std::string(name)] = json::array({value.x, value.y, value.z, value.w});
}
void JsonFieldWriter::Visit(std::string_view name, std::vector<int>& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, std::vector<float>& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, std::vector<std::string>& value) {
  out_[std::string(name)] = value;
}
void JsonFieldWriter::Visit(std::string_view name, std::vector<Vec3>& value) {
  json a = json::array();
  for (const Vec3& v : value) a.push_back(Array(v));
  out_[std::string(name)] = std::move(a);
}

// In a list a refused target still takes its place as null, so the other entries keep their
// positions. A single slot without a target is null as well, but with no problem reported.
void JsonFieldWriter::VisitRef(std::string_view name, RefSlot& slot) {
  const std::vector<Node*> targets = slot.current();
  auto write = [&](const Node* target) -> json {
    std::string why;
    if (auto path = RelativePath(from_, *target, scope_, why)) return *path;
    if (problem_) problem_(std::string(name), why);
    return nullptr;
  };
  if (slot.isList) {
    json a = json::array();
    for (const Node* t : targets) a.push_back(write(t));
    out_[std::string(name)] = std::move(a);
  } else {
    out_[std::string(name)] = targets.empty() ? json(nullptr) : write(targets.front());
  }
}

std::optional<std::string> JsonFieldWriter::RelativePath(const Node& from, const Node& to, const Node& scope,
                                                         std::string& why) {
  if (!IsWithin(to, scope)) {
    why = "target \"" + to.Path() + "\" is outside the subtree being written";
    return std::nullopt;
  }
  // Lowest common ancestor: the first ancestor-or-self of `to` that is also an ancestor-or-self of `from`.
  const Node* common = &to;
  while (common != &from && !from.IsChildOf(common)) common = common->Parent();
  // One ".." per level from the start up to the common ancestor: from S/A/B to S/C the ancestor is
  // S, giving "../../C". If the target is the ancestor itself nothing is added below, and if both
  // nodes are the same the result is ".".
  std::string path;
  for (const Node* n = &from; n != common; n = n->Parent()) path += path.empty() ? ".." : "/..";
  std::vector<const Node*> down;
  // Collected from the target upwards, then reversed, because the path reads from the top down.
  for (const Node* n = &to; n != common; n = n->Parent()) down.push_back(n);
  std::reverse(down.begin(), down.end());
  for (const Node* n : down) {
    const std::string& step = n->Name();
    // Such names would read as another step or split into two.
    if (step.empty() || step == "." || step == ".." || step.find('/') != std::string::npos) {
      why = "node name \"" + step + "\" cannot be written in a path";
      return std::nullopt;
    }
    const Node* parent = n->Parent();
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
      const Node* sibling = parent->Child(i);
      // Only earlier siblings matter: of two children named Item, the first can be written and the
      // second is refused.
      if (sibling == n) break;
      if (sibling->Name() == step) {
        why = '"';
        why += n->Path();
        why += "\" has an earlier sibling of the same name";
        return std::nullopt;
      }
    }
    if (!path.empty()) path += '/';
    path += step;
  }
  return path.empty() ? "." : path;
}

}  // namespace engine
