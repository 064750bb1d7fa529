/*
 * Turns live nodes into indented text. Scene and Subtree both hand one string stream to the
 * recursive DumpNode, which writes a node's line, then its components, then descends into the
 * children in order. Field text comes from Fields, which passes a FieldPrinter to the component's
 * own VisitFields, so a dump shows just what the component reports there. Nothing is kept between
 * calls.
 */
#include "engine/platform/SceneDump.h"

#include <fmt/format.h>

#include <sstream>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Visit receives the fields by mutable reference, but a dump must not change the scene, so the
// overloads here only read and append to `out`.
class FieldPrinter final : public FieldVisitor {
 public:
  std::string out;
  // The space goes in front of each pair but the first, so the result has no separator at either
  // end: "Radius=0.55 Opacity=0.6".
  void Put(std::string_view name, const std::string& value) {
    if (!out.empty()) out += ' ';
    out += std::string(name) + "=" + value;
  }
  static std::string Num(float v) { return fmt::format("{:g}", v); }
  // Reads n floats in a row from p. The vector overloads pass the address of x and rely on the
  // other components following it in memory.
  static std::string V(const float* p, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + Num(p[i]);
    return s + ")";
  }
  void Visit(std::string_view n, bool& v) override { Put(n, v ? "true" : "false"); }
  void Visit(std::string_view n, int& v) override { Put(n, std::to_string(v)); }
  void Visit(std::string_view n, float& v) override { Put(n, Num(v)); }
  void Visit(std::string_view n, std::string& v) override { Put(n, "\"" + v + "\""); }
  void Visit(std::string_view n, Vec2& v) override { Put(n, V(&v.x, 2)); }
  void Visit(std::string_view n, Vec3& v) override { Put(n, V(&v.x, 3)); }
  void Visit(std::string_view n, Vec4& v) override { Put(n, V(&v.x, 4)); }
  void Visit(std::string_view n, std::vector<int>& v) override {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
    Put(n, s + "]");
  }
  void Visit(std::string_view n, std::vector<float>& v) override {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + Num(v[i]);
    Put(n, s + "]");
  }
  void Visit(std::string_view n, std::vector<std::string>& v) override {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ",\"" : "\"") + v[i] + "\"";
    Put(n, s + "]");
  }
  void Visit(std::string_view n, std::vector<Vec3>& v) override {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + V(&v[i].x, 3);
    Put(n, s + "]");
  }
  // `current` may be unset, which counts as no nodes. A list then prints "[]" and a single
  // reference prints "none".
  void VisitRef(std::string_view n, RefSlot& slot) override {
    std::vector<Node*> nodes = slot.current ? slot.current() : std::vector<Node*>{};
    std::string s = slot.isList ? "[" : "";
    for (size_t i = 0; i < nodes.size(); ++i) s += (i ? "," : "") + nodes[i]->Path();
    if (!slot.isList && nodes.empty()) s = "none";
    Put(n, slot.isList ? s + "]" : s);
  }
};

void DumpNode(const Node& node, int depth, const SceneDumpOptions& o, std::ostringstream& s) {
  // Returning here drops the whole subtree. The test uses the state inherited from the parents,
  // while the "[inactive]" mark shows the node's own flag, so a child of an inactive parent can be
  // listed without the mark.
  if (!o.inactive && !node.ActiveInHierarchy()) return;
  // Two spaces per level: a node at depth 2 starts after four spaces and its components after six.
  s << std::string(static_cast<size_t>(depth) * 2, ' ') << node.Name()
    << (node.ActiveSelf() ? "" : " [inactive]");
  if (node.Tag() != "Untagged") s << " tag=" << node.Tag();
  if (node.Layer() != 0) s << " layer=" << Layers::LayerToName(node.Layer());
  s << "\n";
  if (o.components) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
      Component* c = node.ComponentAt(i);
      s << std::string(static_cast<size_t>(depth) * 2 + 2, ' ') << "+ " << c->TypeName()
        << (c->Enabled() ? "" : " [disabled]");
      if (o.fields) {
        std::string f = SceneDump::Fields(*c);
        if (!f.empty()) s << " " << f;
      }
      s << "\n";
    }
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) DumpNode(*node.Child(i), depth + 1, o, s);
}

}  // namespace

std::string SceneDump::Fields(Component& component) {
  FieldPrinter p;
  component.VisitFields(p);
  return p.out;
}

// Depth counts from the given node, wherever it sits in the scene. If that node is inactive and
// inactive ones are left out, the result is empty.
std::string SceneDump::Subtree(const Node& node, const SceneDumpOptions& options) {
  std::ostringstream s;
  DumpNode(node, 0, options, s);
  return s.str();
}

std::string SceneDump::Scene(const engine::Scene& scene, const SceneDumpOptions& options) {
  std::ostringstream s;
  for (size_t i = 0; i < scene.TopLevelCount(); ++i) DumpNode(*scene.TopLevel(i), 0, options, s);
  return s.str();
}

}  // namespace engine
