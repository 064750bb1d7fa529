#include "engine/resources/TemplatePool.h"

#include <nlohmann/json.hpp>

#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/JsonFieldReader.h"
#include "engine/resources/Templates.h"

namespace engine {

using nlohmann::json;

namespace {

// The keys of a component entry that are not fields (as the loader reads them).
constexpr std::string_view kComponentReserved[] = {"type", "enabled", "comment", "fields"};

const json* Key(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

size_t Count(const json* list) {
  return list && list->is_array() ? list->size() : 0;
}

// True when some reference field of the component points somewhere: a woken copy would not get it back.
class ReferenceFinder final : public FieldVisitor {
 public:
  bool found = false;
  void Visit(std::string_view, bool&) override {}
  void Visit(std::string_view, int&) override {}
  void Visit(std::string_view, float&) override {}
  void Visit(std::string_view, std::string&) override {}
  void Visit(std::string_view, Vec2&) override {}
  void Visit(std::string_view, Vec3&) override {}
  void Visit(std::string_view, Vec4&) override {}
  void Visit(std::string_view, std::vector<int>&) override {}
  void Visit(std::string_view, std::vector<float>&) override {}
  void Visit(std::string_view, std::vector<std::string>&) override {}
  void Visit(std::string_view, std::vector<Vec3>&) override {}
  void VisitRef(std::string_view, RefSlot& slot) override {
    if (!slot.current().empty()) found = true;
  }
  using FieldVisitor::Visit;
};

Vec3 ReadVec3(const json& v) {
  return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
}

// The node settings of a template entry, as the loader applies them (the content was checked when the first
// copy was made).
void ApplySettings(const json& j, Node& node) {
  if (const json* tag = Key(j, "tag")) node.SetTag(tag->get_ref<const std::string&>());
  if (const json* layer = Key(j, "layer"))
    node.SetLayer(layer->is_string() ? Layers::NameToLayer(layer->get_ref<const std::string&>())
                                     : layer->get<int>());
  if (const json* active = Key(j, "active")) node.SetActive(active->get<bool>());
  if (const json* t = Key(j, "transform")) {
    Transform& tr = node.GetTransform();
    Vec3 position = tr.LocalPosition();
    Quat rotation = tr.LocalRotation();
    Vec3 scale = tr.LocalScale();
    if (const json* p = Key(*t, "position")) position = ReadVec3(*p);
    if (const json* r = Key(*t, "rotation")) rotation = EulerToQuat(ReadVec3(*r));
    if (const json* s = Key(*t, "scale")) scale = s->is_number() ? Vec3(s->get<float>()) : ReadVec3(*s);
    tr.SetLocalPose(position, rotation, scale);
  }
}

}  // namespace

TemplatePool::TemplatePool() : store_(ResourceStore::Instance()) {}

TemplatePool::~TemplatePool() {
  for (auto& e : entries_)
    for (auto& root : e->spare) Free(std::move(root));
}

Node* TemplatePool::Instantiate(std::string_view path, Node* parent) {
  return parent->GetScene().GetOrAddSystem<TemplatePool>().Make(path, parent);
}

TemplatePool::Entry& TemplatePool::EntryFor(std::string_view path) {
  for (auto& e : entries_)
    if (e->path == path) return *e;
  auto& e = entries_.emplace_back(std::make_unique<Entry>());
  e->path = std::string(path);
  e->spare.reserve(kSpareReserved);
  return *e;
}

size_t TemplatePool::SpareCount(std::string_view path) const {
  for (const auto& e : entries_)
    if (e->path == path) return e->spare.size();
  return 0;
}

bool TemplatePool::Keeps(std::string_view path) const {
  for (const auto& e : entries_)
    if (e->path == path) return e->keeps;
  return false;
}

Node* TemplatePool::Make(std::string_view path, Node* parent) {
  Entry& e = EntryFor(path);
  if (!e.spare.empty()) return Wake(e, parent);
  return Fresh(e, parent);
}

Node* TemplatePool::Fresh(Entry& e, Node* parent) {
  const uint64_t first = Object::NextInstanceId();
  Node* root = Templates::Instantiate(store_, e.path, parent);
  if (!e.checked) {
    e.checked = true;
    e.doc = store_.TryLoadJson(e.path);
    e.file = e.doc ? e.doc->relativeName : e.path;
    e.keeps = e.doc != nullptr;
  }
  // Every copy is checked: a creation hook may make things depending on the scene.
  if (e.keeps) {
    uint64_t id = first;
    size_t k = 0;
    e.keeps =
        Matches(e, e.doc->value, *root, &id, k) && id == Object::NextInstanceId() && k == e.types.size();
  }
  if (e.keeps) root->SetRecycler(&e);
  return root;
}

// The tree against its template: the same nodes and component types, made in pre-order (`id` walks their
// instance ids; null: ids are not checked, only the shape, for a copy coming back). The first fresh copy
// fills `types`.
bool TemplatePool::Matches(Entry& e, const json& j, const Node& node, uint64_t* id, size_t& k) {
  if (!j.is_object() || Key(j, "template") || Key(j, "overrides")) return false;
  if (id && node.InstanceId() != (*id)++) return false;
  const json* components = Key(j, "components");
  const json* children = Key(j, "children");
  if (node.ComponentCount() != Count(components) || node.ChildCount() != Count(children)) return false;
  if (node.ComponentCount() > kMostPerNode || node.ChildCount() > kMostPerNode) return false;
  for (size_t i = 0; i < node.ComponentCount(); ++i, ++k) {
    Component* c = node.ComponentAt(i);
    if (id && c->InstanceId() != (*id)++) return false;
    if (k == e.types.size()) {
      // The first copy: each type must be constructible in place, its component at the start of the storage.
      const auto* info = ComponentRegistry::Find(std::type_index(typeid(*c)));
      if (!info || !info->constructAt || dynamic_cast<void*>(c) != static_cast<void*>(c)) return false;
      ReferenceFinder refs;
      c->VisitFields(refs);
      if (refs.found) return false;
      e.types.push_back(info);
    }
    if (std::type_index(typeid(*c)) != e.types[k]->type) return false;
  }
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (!Matches(e, (*children)[i], *node.Child(i), id, k)) return false;
  return true;
}

void TemplatePool::Entry::Recycle(std::unique_ptr<Node> root) {
  size_t k = 0;
  if (!Matches(*this, doc->value, *root, nullptr, k) || k != types.size()) return;  // deleted as usual
  Retire(*root);
  spare.push_back(std::move(root));
}

// What deleting the tree does, in its order (children, then components, then the node), except that the
// storage stays: components are destructed in place and nodes only read gone.
void TemplatePool::Retire(Node& node) {
  for (auto& child : node.children_) Retire(*child);
  for (auto& c : node.components_) c->~Component();
  node.LifetimeToken()->alive = false;
}

Node* TemplatePool::Wake(Entry& e, Node* parent) {
  std::unique_ptr<Node> root = std::move(e.spare.back());
  e.spare.pop_back();
  Scene& scene = parent->GetScene();
  Node* raw = root.get();
  scene.BeginAwakeBatch();
  size_t k = 0;
  Renew(e, e.doc->value, *raw, parent, k, &root);
  raw->SetRecycler(&e);
  scene.EndAwakeBatch();
  return raw;
}

// The loader's steps for one node, on the retired one: the node made under its parent, its settings, each
// component created, added and given its fields, then each child. As in the loader, the node holds only what
// has been made so far (the rest is retired storage that no hook may see).
void TemplatePool::Renew(Entry& e, const json& j, Node& node, Node* parent, size_t& k,
                         std::unique_ptr<Node>* owned) {
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Component>> components;
  Node::RenewInPlace(&node, parent, children, components);
  if (owned) parent->children_.push_back(std::move(*owned));
  void* storage[kMostPerNode];
  Node* kids[kMostPerNode];
  const size_t componentCount = components.size();
  const size_t childCount = children.size();
  for (size_t i = 0; i < componentCount; ++i) storage[i] = components[i].release();
  for (size_t i = 0; i < childCount; ++i) kids[i] = children[i].release();
  components.clear();
  children.clear();
  node.components_ = std::move(components);  // empty, with its storage
  node.children_ = std::move(children);

  node.name_ = Key(j, "name")->get_ref<const std::string&>();
  ApplySettings(j, node);
  for (size_t i = 0; i < componentCount; ++i, ++k) {
    const json& entry = (*Key(j, "components"))[i];
    Component* c = e.types[k]->constructAt(storage[i]);
    if (const json* enabled = Key(entry, "enabled")) c->SetEnabled(enabled->get<bool>());
    node.components_.emplace_back(c);
    node.ReattachComponent(i);
    JsonFieldReader reader(entry, e.file, e.pointer, kComponentReserved);
    c->VisitFields(reader);
    if (const json* fields = Key(entry, "fields")) {
      JsonFieldReader inner(*fields, e.file, e.pointer, {});
      c->VisitFields(inner);
    }
  }
  for (size_t i = 0; i < childCount; ++i) {
    std::unique_ptr<Node> child(kids[i]);
    Node* raw = child.get();
    Renew(e, (*Key(j, "children"))[i], *raw, &node, k, &child);
  }
}

// A kept tree's components are destructed already: their storage is freed without running them again.
void TemplatePool::Free(std::unique_ptr<Node> root) {
  ReleaseStorage(*root);
  root.reset();
}

void TemplatePool::ReleaseStorage(Node& node) {
  for (auto& child : node.children_) ReleaseStorage(*child);
  for (auto& c : node.components_) ::operator delete(static_cast<void*>(c.release()));
}

}  // namespace engine
