/*
 * Creates components from a type name and writes their fields by name. Add asks the component
 * registry for a factory, and Find searches the components a node already has. SetInt and SetRef
 * prepare a OneFieldVisitor with one request, send it through the component's VisitFields and
 * return whether the visitor found a fitting field.
 */
#include "game/match/DynamicComponent.h"

#include <set>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace {

// Visits every field and acts only on the one named; the rest are left as they are.
class OneFieldVisitor final : public engine::FieldVisitor {
 public:
  explicit OneFieldVisitor(std::string_view name) : name_(name) {}
  std::string_view name_;
  bool found = false;
  // Null when no int is to be written, which makes the int overload ignore even a field of the
  // right name.
  const int* intValue = nullptr;
  engine::Node* refTarget = nullptr;
  // Marks a reference request separately from refTarget, so a null target still counts as a
  // request.
  bool wantRef = false;

  void Visit(std::string_view n, int& v) override {
    if (n != name_ || !intValue) return;
    v = *intValue;
    found = true;
  }
  void VisitRef(std::string_view n, engine::RefSlot& slot) override {
    if (n != name_ || !wantRef || slot.isList) return;
    // The slot decides whether the target fits; a refusal leaves `found` false although the name
    // matched.
    found = slot.assign(refTarget);
  }
  // Other field kinds are ignored, so SetInt on a float field reports false instead of converting.
  void Visit(std::string_view, bool&) override {}
  void Visit(std::string_view, float&) override {}
  void Visit(std::string_view, std::string&) override {}
  void Visit(std::string_view, engine::Vec2&) override {}
  void Visit(std::string_view, engine::Vec3&) override {}
  void Visit(std::string_view, engine::Vec4&) override {}
  void Visit(std::string_view, std::vector<int>&) override {}
  void Visit(std::string_view, std::vector<float>&) override {}
  void Visit(std::string_view, std::vector<std::string>&) override {}
  void Visit(std::string_view, std::vector<engine::Vec3>&) override {}
};

}  // namespace

engine::Component* DynamicComponent::Add(engine::Node& node, const std::string& typeName) {
  const engine::ComponentRegistry::TypeInfo* info = engine::ComponentRegistry::Find(typeName);
  if (!info) {
    static std::set<std::string> warned;
    // insert() reports true only for a new name, so ten runners lacking the same type give one
    // warning, which names the first node.
    if (warned.insert(typeName).second)
      engine::Log::Warn("match: component type \"{}\" is not registered; \"{}\" goes without it", typeName,
                        node.Path());
    return nullptr;
  }
  return node.AddComponentObject(info->create());
}

bool DynamicComponent::IsRegistered(const std::string& typeName) {
  return engine::ComponentRegistry::Find(typeName) != nullptr;
}

bool DynamicComponent::SetInt(engine::Component& component, std::string_view field, int value) {
  OneFieldVisitor v(field);
  v.intValue = &value;
  component.VisitFields(v);
  return v.found;
}

bool DynamicComponent::SetRef(engine::Component& component, std::string_view field, engine::Node* target) {
  OneFieldVisitor v(field);
  v.wantRef = true;
  v.refTarget = target;
  component.VisitFields(v);
  return v.found;
}

engine::Component* DynamicComponent::Find(const engine::Node& node, std::string_view typeName) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    // Removed components can still be listed on the node and are passed over. The type name must
    // match exactly; a base type's name finds nothing.
    engine::Component* c = node.ComponentAt(i);
    if (!c->IsRemoved() && c->TypeName() == typeName) return c;
  }
  return nullptr;
}
