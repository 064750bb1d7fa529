#pragma once
// TemplateWriter: writes a node subtree as template JSON (names, tags, layers, active flags, local poses,
// components and their fields through VisitFields, references as relative paths), for tools, generators and
// the console's dump. Values equal to the defaults (tag "Untagged", layer 0, active, identity pose, enabled)
// are left out. Instantiating the result gives the same tree.
//
// What cannot be written faithfully (an unregistered component type, a reference leaving the subtree or
// whose path would be ambiguous) is an error: with `problems` null, Write throws TemplateError naming the
// node and field; otherwise each problem is appended as text, the field is written as null and writing goes
// on (good enough for a dump).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Node;

class TemplateWriter {
 public:
  static nlohmann::json Write(const Node& root, std::vector<std::string>* problems = nullptr);
};

}  // namespace engine
