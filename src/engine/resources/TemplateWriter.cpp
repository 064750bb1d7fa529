/*
 * Turns a live node subtree into template JSON. Writer goes depth first: WriteNode fills one
 * object for a node, hands each component to a JsonFieldWriter that gathers its fields, and calls
 * itself for the children. A JSON pointer grows along with the recursion, so that Problem can name
 * the place in the output where something could not be written.
 */
#include "engine/resources/TemplateWriter.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/resources/JsonFieldWriter.h"
#include "engine/resources/TemplateError.h"

namespace engine {

using nlohmann::json;

namespace {

class Writer {
 public:
  Writer(const Node& scope, std::vector<std::string>* problems) : scope_(scope), problems_(problems) {}

  json WriteNode(const Node& node, const std::string& pointer) {
    json j = json::object();
    j["name"] = node.Name();
    if (node.Tag() != "Untagged") j["tag"] = node.Tag();
    if (node.Layer() != 0) {
      const std::string& layer = Layers::LayerToName(node.Layer());
      // A layer without a name falls back to its number, which ApplyNodeSettings in Templates.cpp
      // accepts as well.
      j["layer"] = layer.empty() ? json(node.Layer()) : json(layer);
    }
    if (!node.ActiveSelf()) j["active"] = false;
    if (json t = WriteTransform(node.GetTransform()); !t.empty()) j["transform"] = std::move(t);

    json components = json::array();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
      Component* c = node.ComponentAt(i);
      if (c->IsRemoved() || c->IsDestroying()) continue;
      // The lookup uses the dynamic type, so a subclass is not written under the name of its base.
      const auto* info = ComponentRegistry::Find(std::type_index(typeid(*c)));
      // The index counts entries written so far, not the node's slots: if slot 0 is being removed,
      // slot 1 is reported as /components/0, where it lands in the JSON.
      const std::string where = pointer + "/components/" + std::to_string(components.size());
      if (!info) {
        Problem(node, where, "component " + c->TypeName() + " is not registered, so it cannot be written");
        continue;
      }
      json cj = json::object();
      cj["type"] = info->name;
      if (!c->Enabled()) cj["enabled"] = false;
      json fj = json::object();
      JsonFieldWriter fields(fj, node, scope_, [&](const std::string& field, const std::string& why) {
        Problem(node, where + "/" + field, "reference " + info->name + "." + field + ": " + why);
      });
      c->VisitFields(fields);
      // Fields named like the entry's own keys (an image's "type") go under "fields".
      for (auto& [key, value] : fj.items()) {
        if (key == "type" || key == "enabled" || key == "comment" || key == "fields")
          cj["fields"][key] = value;
        else
          cj[key] = value;
      }
      components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);

    json children = json::array();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      const Node* child = node.Child(i);
      if (child->IsDestroying()) continue;
      children.push_back(WriteNode(*child, pointer + "/children/" + std::to_string(children.size())));
    }
    if (!children.empty()) j["children"] = std::move(children);
    return j;
  }

 private:
  static json WriteTransform(const Transform& t) {
    json j = json::object();
    const Vec3 p = t.LocalPosition();
    if (p != Vec3(0)) j["position"] = json::array({p.x, p.y, p.z});
    const Quat q = t.LocalRotation();
    // q and -q are the same rotation, so w near 1 and w near -1 both mean no rotation.
    if (std::abs(std::abs(q.w) - 1.0f) > 1e-7f) {
      const Vec3 e = QuatToEuler(q);
      j["rotation"] = json::array({e.x, e.y, e.z});
    }
    const Vec3 s = t.LocalScale();
    if (s.x == s.y && s.y == s.z) {
      // A uniform scale is written as one number: (2, 2, 2) gives 2 and (1, 1, 1) gives no key,
      // while (1, 2, 1) needs the array.
      if (s.x != 1.0f) j["scale"] = s.x;
    } else {
      j["scale"] = json::array({s.x, s.y, s.z});
    }
    return j;
  }

  void Problem(const Node& node, const std::string& pointer, const std::string& why) {
    std::string text = "\"";
    text += node.Path();
    text += "\": ";
    text += why;
    if (!problems_) throw TemplateError("<written from " + scope_.Path() + ">", pointer, text);
    problems_->push_back(pointer + ": " + text);
  }

  const Node& scope_;
  std::vector<std::string>* problems_;
};

}  // namespace

json TemplateWriter::Write(const Node& root, std::vector<std::string>* problems) {
  Writer w(root, problems);
  return w.WriteNode(root, "");
}

}  // namespace engine
