/*
 * Builds node trees from template JSON, with one Instantiator per call. BuildNode creates a node
 * and recurses into its children; BuildInstance loads another file, builds it the same way and
 * then lays the entry's own settings, components, children and overrides on top. References are
 * only queued in refs_ while the tree grows, and ResolveReferences assigns them once the nodes
 * exist. pointer_ follows the place being read in the current file, so a step that extends it must
 * cut it back. If building or resolving throws, Run removes the partial tree before passing the
 * error on.
 */
#include "engine/resources/Templates.h"

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <typeindex>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/resources/JsonFieldReader.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateError.h"

namespace engine {

using nlohmann::json;

namespace {

// Keys of a node entry; an instance entry ("template") also takes "overrides".
constexpr std::string_view kNodeKeys[] = {"name",       "tag",      "layer",    "active",    "transform",
                                          "components", "children", "template", "overrides", "comment"};
// These are indexes into kNodeKeys, so both lists must keep the same order. "comment" stands last
// in the array and has no enumerator: Scan accepts it and nothing reads it.
enum NodeKey : size_t {
  kName,
  kTag,
  kLayer,
  kActive,
  kTransform,
  kComponents,
  kChildren,
  kTemplate,
  kOverrides
};
// Unlike a node or an override, a transform takes no "comment" key.
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
enum TransformKey : size_t { kPosition, kRotation, kScale };
constexpr std::string_view kOverrideKeys[] = {"path",   "type",   "index",  "enabled",
                                              "active", "fields", "comment"};
// Paired with kOverrideKeys by position: "fields" is entry 5 there and kOFields is 5 here.
enum OverrideKey : size_t { kOPath, kOType, kOIndex, kOEnabled, kOActive, kOFields };
// BuildComponents handles these itself; other keys of a component entry are taken as field names.
constexpr std::string_view kComponentReserved[] = {"type", "enabled", "comment", "fields"};

// Lists the field names of a component for "unknown field" messages.
class FieldNameCollector final : public FieldVisitor {
 public:
  // Names in the order VisitFields visits them. ReadFields uses the list both to find the unknown
  // key and to print the known ones.
  std::vector<std::string> list;
  void Add(std::string_view n) { list.emplace_back(n); }
  void Visit(std::string_view n, bool&) override { Add(n); }
  void Visit(std::string_view n, int&) override { Add(n); }
  void Visit(std::string_view n, float&) override { Add(n); }
  void Visit(std::string_view n, std::string&) override { Add(n); }
  void Visit(std::string_view n, Vec2&) override { Add(n); }
  void Visit(std::string_view n, Vec3&) override { Add(n); }
  void Visit(std::string_view n, Vec4&) override { Add(n); }
  void Visit(std::string_view n, std::vector<int>&) override { Add(n); }
  void Visit(std::string_view n, std::vector<float>&) override { Add(n); }
  void Visit(std::string_view n, std::vector<std::string>&) override { Add(n); }
  void Visit(std::string_view n, std::vector<Vec3>&) override { Add(n); }
  void VisitRef(std::string_view n, RefSlot&) override { Add(n); }
  using FieldVisitor::Visit;
};

// The registered name of the component type a reference slot wants (slots carry the mangled C++ name), else
// its readable C++ name.
std::string ReadableTypeName(const std::string& mangled) {
  for (const std::string& name : ComponentRegistry::Names())
    if (const auto* info = ComponentRegistry::Find(name); info && mangled == info->type.name())
      return info->name;
  int status = 0;
  // The demangled text is allocated with malloc, so it is copied into out and then released with
  // free. On failure d is null, which free accepts, and the mangled name is returned.
  char* d = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : mangled;
  std::free(d);
  return out;
}

// The store's read and parse errors start with the file name ("Maps/1.json: line 3, column 5: ..."); split
// it off so the TemplateError carries it as its file.
TemplateError AsTemplateError(const ResourceError& e) {
  const std::string what = e.what();
  const size_t colon = what.find(": ");
  if (colon == std::string::npos) return TemplateError("<resources>", "", what);
  return TemplateError(what.substr(0, colon), "", what.substr(colon + 2));
}

// One template file taking part in an instantiation.
struct FileContext {
  std::string file;                // name in messages, e.g. "Prefab/Widgets/Button.json"
  std::string resourcePath;        // "" for in-memory templates
  Node* root = nullptr;            // root node of this file's instance, once created
  const json* document = nullptr;  // the file's JSON, for locating values in messages
  // Null for the file or value the call started from. Following it outward gives the nesting chain
  // used by the cycle check and by FailAt.
  const FileContext* includer = nullptr;
  std::string includePointer;  // where in `includer` this file was instantiated
};

// A reference read from a component but not yet assigned, because its path may name a node that is
// built later. `from` is the node where relative paths start; `context` is the file that wrote the
// value, whose root limits how far the path may climb.
struct PendingReference {
  JsonFieldReader::Reference ref;
  Node* from = nullptr;
  const FileContext* context = nullptr;
};

// Serves a single Run: contexts_, docs_, refs_ and first_ fill up during the build and are not
// reset.
class Instantiator {
 public:
  explicit Instantiator(ResourceStore& store) : store_(store) {}

  // `value` must stay alive and in place until Run returns, since the top context and the pending
  // references keep pointers into it. Returns the root of the new tree, already attached under
  // `parent`.
  Node* Run(const json& value, std::string file, std::string resourcePath, Node* parent) {
    if (!parent)
      throw std::invalid_argument("Templates::Instantiate: parent is null (use &scene.Root() for top level)");
    Scene& scene = parent->GetScene();
    FileContext& top = contexts_.emplace_back();
    top.file = std::move(file);
    top.resourcePath = std::move(resourcePath);
    top.document = &value;
    // The batch stays open while nodes, fields and references are being set, so creation hooks
    // meet a finished tree.
    scene.BeginAwakeBatch();
    Node* root = nullptr;
    try {
      root = BuildNode(value, top, parent);
      ResolveReferences();
    } catch (...) {
      // The other new nodes all hang below first_, so destroying it removes everything built so
      // far. The flush comes before EndAwakeBatch so that the half-built tree is gone when the
      // batch closes. first_ is null if the error came before a node was created.
      if (first_) {
        Node::Destroy(first_);
        scene.FlushDestroyed();
      }
      scene.EndAwakeBatch();
      throw;
    }
    // Outside the try: a creation hook that throws is a runtime fault of that component, not of the content,
    // and the complete tree stays.
    scene.EndAwakeBatch();
    return root;
  }

 private:
  // For errors found while reading: the position is pointer_ plus `suffix`. Only the current file
  // is named here; the catch blocks in BuildInstance add the including files as the exception
  // passes through them.
  [[noreturn]] void Fail(const FileContext& ctx, std::string_view suffix, const std::string& detail) const {
    std::string p = pointer_;
    p += suffix;
    throw TemplateError(ctx.file, std::move(p), detail);
  }

  // Errors found after the tree is built carry the nesting chain of the file that wrote the value.
  [[noreturn]] static void FailAt(const FileContext& ctx, const std::string& pointer,
                                  const std::string& detail) {
    TemplateError e(ctx.file, pointer, detail);
    // By now the BuildInstance calls have returned, so their catch blocks cannot add the including
    // files. The loop does it instead, from the nearest includer outward, and stops at the file
    // that has none.
    for (const FileContext* c = &ctx; c->includer; c = c->includer)
      e = e.Through(c->includer->file, c->includePointer);
    throw e;
  }

  // One pass over an object: each allowed key's value lands in its slot; any other key is an error (a typo
  // silently ignored would be a field silently left at its default).
  template <size_t N>
  std::array<const json*, N> Scan(const json& j, const FileContext& ctx, const std::string_view (&allowed)[N],
                                  const char* what) const {
    // Slot i belongs to allowed[i], and an absent key leaves its slot null, which callers take as
    // "not set". A key whose value is JSON null still gets a pointer, so it goes on to the
    // caller's type check.
    std::array<const json*, N> slots{};
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      size_t i = 0;
      while (i < N && allowed[i] != k) ++i;
      if (i == N) {
        std::string suffix;
        AppendPointer(suffix, k);
        std::string list;
        for (auto a : allowed) {
          if (!list.empty()) list += ", ";
          list += a;
        }
        Fail(ctx, suffix, "unknown key \"" + k + "\" in " + what + " (allowed: " + list + ")");
      }
      slots[i] = &it.value();
    }
    return slots;
  }

  // Builds the node described by `j` under `parent`, either as a plain node or, through
  // BuildInstance, from another file. pointer_ must already name `j` inside ctx.file.
  Node* BuildNode(const json& j, FileContext& ctx, Node* parent) {
    // Counts open BuildNode calls. The destructor lowers the count on return and on a throw alike.
    struct Level {
      int& depth;
      explicit Level(int& d) : depth(++d) {}
      ~Level() { --depth; }
    } level(depth_);
    // The top node is level 1, so exactly MaxNestingDepth levels are allowed. An instance entry
    // takes two levels, one for itself and one for the root of its template: an entry at level 3
    // has its template's root at level 4 and that root's children at level 5.
    if (depth_ > Templates::MaxNestingDepth)
      Fail(ctx, "",
           "nodes nested deeper than " + std::to_string(Templates::MaxNestingDepth) +
               " levels (counting through template instances)");
    if (!j.is_object()) Fail(ctx, "", "expected a node object, got " + JsonFieldReader::Describe(j));
    const auto keys = Scan(j, ctx, kNodeKeys, "a node");
    // This comes before the "name" check because an instance entry may leave the name out and keep
    // the one from its template.
    if (keys[kTemplate]) return BuildInstance(keys, ctx, parent);
    if (keys[kOverrides])
      Fail(ctx, "/overrides", "only a template instance (an entry with \"template\") takes overrides");
    const json* name = keys[kName];
    if (!name) Fail(ctx, "", "missing \"name\"");
    if (!name->is_string()) Fail(ctx, "/name", "expected a string, got " + JsonFieldReader::Describe(*name));
    Node* node = parent->GetScene().CreateNode(name->get<std::string>(), parent);
    // Recorded as soon as the node exists, so that Run can remove it if one of the next steps
    // throws.
    if (!first_) first_ = node;
    // Parents are created before their children, so the first node made for a file is its root. It
    // is set here, ahead of the children, and later nodes of the same file leave it alone.
    if (!ctx.root) ctx.root = node;
    ApplyNodeSettings(keys, ctx, *node);
    if (keys[kComponents]) BuildComponents(*keys[kComponents], ctx, *node);
    if (keys[kChildren]) BuildChildren(*keys[kChildren], ctx, *node);
    return node;
  }

  // Order matters: the inner file is built first, then this entry's settings replace what it set,
  // components and children are added to its root, and overrides come last. An override path can
  // therefore also reach children that this entry adds.
  Node* BuildInstance(const std::array<const json*, std::size(kNodeKeys)>& keys, FileContext& ctx,
                      Node* parent) {
    const json& t = *keys[kTemplate];
    if (!t.is_string())
      Fail(ctx, "/template", "expected a resource path string, got " + JsonFieldReader::Describe(t));
    const std::string& path = t.get_ref<const std::string&>();
    try {
      ResourceStore::ValidatePath(path);
    } catch (const ResourceError& e) {
      Fail(ctx, "/template", e.what());
    }
    // Only the chain of including files is searched, so the same template may appear many times
    // side by side. If A includes B and B includes A again, the context is B, its includer A
    // matches, and the message reads "A -> B -> A".
    for (const FileContext* c = &ctx; c; c = c->includer)
      if (c->resourcePath == path) {
        std::string chain = path;
        for (const FileContext* d = &ctx; d; d = d->includer)
          chain = (d->resourcePath.empty() ? d->file : d->resourcePath) + " -> " + chain;
        Fail(ctx, "/template", "nesting cycle: " + chain);
      }
    std::shared_ptr<const ResourceStore::JsonDocument> doc;
    try {
      doc = LoadDocument(path);
    } catch (const TemplateError& e) {
      // The error names the file that failed to parse; Through adds the place in this file that
      // asked for it.
      throw e.Through(ctx.file, pointer_.empty() ? "/" : pointer_);
    }
    if (!doc) Fail(ctx, "/template", "no template \"" + path + "\" under the resource root");

    // `ctx` is itself an element of contexts_ and is used again below, so growing the container
    // must not move its elements; a deque's emplace_back keeps them in place.
    FileContext& inner = contexts_.emplace_back();
    inner.file = doc->relativeName;
    inner.resourcePath = path;
    inner.document = &doc->value;
    inner.includer = &ctx;
    inner.includePointer = pointer_;
    std::string saved;
    // The inner file's positions start from its own root, so pointer_ is emptied for it and the
    // outer position waits in `saved`. The catch below has to use `saved`, because pointer_ then
    // still holds a position inside the inner file.
    saved.swap(pointer_);
    Node* root = nullptr;
    try {
      root = BuildNode(doc->value, inner, parent);
    } catch (const TemplateError& e) {
      throw e.Through(ctx.file, saved.empty() ? "/" : saved);
    }
    pointer_.swap(saved);
    if (!ctx.root) ctx.root = root;  // this file's root is itself an instance (a variant of another template)

    // Optional here: without it the root keeps the name its template gave it.
    if (const json* name = keys[kName]) {
      if (!name->is_string())
        Fail(ctx, "/name", "expected a string, got " + JsonFieldReader::Describe(*name));
      root->SetName(name->get<std::string>());
    }
    ApplyNodeSettings(keys, ctx, *root);
    if (keys[kComponents]) BuildComponents(*keys[kComponents], ctx, *root);
    if (keys[kChildren]) BuildChildren(*keys[kChildren], ctx, *root);
    if (keys[kOverrides]) ApplyOverrides(*keys[kOverrides], ctx, *root, inner.file);
    return root;
  }

  // Null when no file exists; malformed JSON becomes a TemplateError naming the file, line and column.
  std::shared_ptr<const ResourceStore::JsonDocument> LoadDocument(const std::string& path) {
    std::shared_ptr<const ResourceStore::JsonDocument> doc;
    try {
      doc = store_.TryLoadJson(path);
    } catch (const ResourceError& e) {
      throw AsTemplateError(e);
    }
    // FileContext::document and the pending references hold raw pointers into the document, while
    // the caller's `doc` goes away when BuildInstance returns.
    if (doc) docs_.push_back(doc);
    return doc;
  }

  // Shared by plain nodes and instance entries. A key that is absent leaves the node as it is, so
  // an instance keeps its template's tag, layer, active flag and pose unless the entry names them.
  void ApplyNodeSettings(const std::array<const json*, std::size(kNodeKeys)>& keys, const FileContext& ctx,
                         Node& node) {
    if (const json* tag = keys[kTag]) {
      if (!tag->is_string()) Fail(ctx, "/tag", "expected a string, got " + JsonFieldReader::Describe(*tag));
      const std::string& s = tag->get_ref<const std::string&>();
      if (!Layers::IsTag(s))
        Fail(ctx, "/tag", "unknown tag \"" + s + "\" (tags are listed in Settings/TagsAndLayers)");
      node.SetTag(s);
    }
    if (const json* layer = keys[kLayer]) {
      int index = -1;
      // A layer is given by name or by whole number; a number written as 3.0 is not an integer to
      // the JSON library and is refused.
      if (layer->is_string()) {
        index = Layers::NameToLayer(layer->get_ref<const std::string&>());
        if (index < 0) Fail(ctx, "/layer", "unknown layer " + JsonFieldReader::Describe(*layer));
      } else if (layer->is_number_integer()) {
        index = layer->get<int>();
        if (index < 0 || index >= Layers::kCount)
          Fail(ctx, "/layer", "layer index must be 0..31, got " + layer->dump());
      } else {
        Fail(ctx, "/layer", "expected a layer name, got " + JsonFieldReader::Describe(*layer));
      }
      node.SetLayer(index);
    }
    if (const json* active = keys[kActive]) {
      if (!active->is_boolean())
        Fail(ctx, "/active", "expected true or false, got " + JsonFieldReader::Describe(*active));
      node.SetActive(active->get<bool>());
    }
    if (const json* t = keys[kTransform]) ApplyTransform(*t, ctx, node);
  }

  // `key` only serves the error position; the "/transform/" part is added here, so pointer_ must
  // still name the node.
  Vec3 ReadVec3(const json& v, const FileContext& ctx, const char* key) const {
    if (!v.is_array() || v.size() != 3)
      Fail(ctx, std::string("/transform/").append(key),
           "expected [x, y, z], got " + JsonFieldReader::Describe(v));
    Vec3 out;
    for (size_t i = 0; i < 3; ++i) {
      if (!v[i].is_number())
        Fail(ctx, std::string("/transform/").append(key) + IndexStep(i),
             "expected a number, got " + JsonFieldReader::Describe(v[i]));
      out[static_cast<int>(i)] = v[i].get<float>();
    }
    return out;
  }

  // Keys left out keep the node's current value (the template root's pose for an instance entry).
  void ApplyTransform(const json& t, const FileContext& ctx, Node& node) {
    if (!t.is_object()) Fail(ctx, "/transform", "expected an object, got " + JsonFieldReader::Describe(t));
    // Scan puts only the bad key after pointer_, so the "/transform" step has to be there during
    // the call. The 10 characters are removed straight after, because the errors further down
    // bring "/transform" in their own suffix.
    pointer_ += "/transform";
    const auto keys = Scan(t, ctx, kTransformKeys, "a transform");
    pointer_.resize(pointer_.size() - 10);
    Transform& tr = node.GetTransform();
    // Starting from the current pose lets a partial transform work: {"position": [1, 2, 3]} on an
    // instance whose root has scale 2 moves it and keeps the scale.
    Vec3 position = tr.LocalPosition();
    Quat rotation = tr.LocalRotation();
    Vec3 scale = tr.LocalScale();
    if (const json* p = keys[kPosition]) position = ReadVec3(*p, ctx, "position");
    if (const json* r = keys[kRotation]) rotation = EulerToQuat(ReadVec3(*r, ctx, "rotation"));
    // A single number scales all three axes, so 2 means (2, 2, 2). TemplateWriter writes uniform
    // scales in this form.
    if (const json* s = keys[kScale]) {
      if (s->is_number())
        scale = Vec3(s->get<float>());
      else if (s->is_array())
        scale = ReadVec3(*s, ctx, "scale");
      else
        Fail(ctx, "/transform/scale", "expected a number or [x, y, z], got " + JsonFieldReader::Describe(*s));
    }
    tr.SetLocalPose(position, rotation, scale);
  }

  void BuildChildren(const json& children, FileContext& ctx, Node& node) {
    if (!children.is_array())
      Fail(ctx, "/children", "expected an array of nodes, got " + JsonFieldReader::Describe(children));
    // Cutting back to `mark` after each child keeps the steps from piling up: the third child of
    // the top node is read at /children/2, and its own first child at /children/2/children/0. A
    // throw skips the cut, which does no harm as the whole run then ends.
    const size_t mark = pointer_.size();
    for (size_t i = 0; i < children.size(); ++i) {
      pointer_ += "/children/";
      pointer_ += std::to_string(i);
      BuildNode(children[i], ctx, &node);
      pointer_.resize(mark);
    }
  }

  // Adds the listed components to `node` after those it already has, so on an instance entry they
  // join the template's own.
  void BuildComponents(const json& list, const FileContext& ctx, Node& node) {
    if (!list.is_array())
      Fail(ctx, "/components", "expected an array of components, got " + JsonFieldReader::Describe(list));
    const size_t mark = pointer_.size();
    for (size_t i = 0; i < list.size(); ++i) {
      pointer_ += "/components/";
      pointer_ += std::to_string(i);
      const json& c = list[i];
      if (!c.is_object()) Fail(ctx, "", "expected a component object, got " + JsonFieldReader::Describe(c));
      // The reserved keys in one pass; the rest are fields.
      const json* type = nullptr;
      const json* enabled = nullptr;
      const json* fields = nullptr;
      // How many reserved keys this entry really has, as some of them are optional. {"type": "A",
      // "enabled": false, "speed": 3} gives 2: "speed" takes the `continue` and is left for
      // ReadFields.
      size_t reserved = 0;
      for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& k = it.key();
        if (k == std::string_view("type"))
          type = &it.value();
        else if (k == std::string_view("enabled"))
          enabled = &it.value();
        else if (k == std::string_view("fields"))
          fields = &it.value();
        else if (k != std::string_view("comment"))
          continue;
        // "comment" arrives here too: it matches none of the branches, so it is counted while its
        // value is ignored.
        ++reserved;
      }
      if (!type) Fail(ctx, "", "missing \"type\"");
      if (!type->is_string())
        Fail(ctx, "/type", "expected a type name, got " + JsonFieldReader::Describe(*type));
      const auto* info = FindType(type->get_ref<const std::string&>());
      if (!info) Fail(ctx, "/type", "unknown component type " + JsonFieldReader::Describe(*type));
      std::unique_ptr<Component> owned = info->create();
      if (enabled) {
        if (!enabled->is_boolean())
          Fail(ctx, "/enabled", "expected true or false, got " + JsonFieldReader::Describe(*enabled));
        owned->SetEnabled(enabled->get<bool>());
      }
      // The component must be on its node before its fields are read, because ReadFields stores
      // component.GetNode() as the starting point of its references.
      Component* component = node.AddComponentObject(std::move(owned));
      ReadFields(c, ctx, *component, *info, kComponentReserved, reserved);
      // "fields" sets fields whose names are reserved keys of a component entry (an Image's "type").
      if (fields) {
        if (!fields->is_object())
          Fail(ctx, "/fields", "expected an object of fields, got " + JsonFieldReader::Describe(*fields));
        const size_t inner = pointer_.size();
        pointer_ += "/fields";
        // A second pass over the same component, now with nothing reserved, so a "type" key in
        // this object is an ordinary field.
        ReadFields(*fields, ctx, *component, *info, {}, 0);
        pointer_.resize(inner);
      }
      pointer_.resize(mark);
    }
  }

  // Templates repeat a handful of types many times; a short list of the types seen saves the registry
  // lookups.
  const ComponentRegistry::TypeInfo* FindType(const std::string& name) {
    for (const auto* info : seenTypes_)
      if (info->name == name) return info;
    const auto* info = ComponentRegistry::Find(name);
    // The list is searched from the front, so it stops growing at 16 entries; further types go to
    // the registry each time. Names that are not found are not remembered.
    if (info && seenTypes_.size() < 16) seenTypes_.push_back(info);
    return info;
  }

  // The component drives the reading: VisitFields offers its fields one by one and the reader
  // fills them from `fields`. Plain values are set at once, while references are moved to refs_
  // for the end of the run. pointer_ must name the `fields` object during the call.
  void ReadFields(const json& fields, const FileContext& ctx, Component& component,
                  const ComponentRegistry::TypeInfo& info, std::span<const std::string_view> reserved,
                  size_t reservedPresent = SIZE_MAX) {
    JsonFieldReader reader(fields, ctx.file, pointer_, reserved, reservedPresent);
    component.VisitFields(reader);
    if (reader.HasUnknownKeys()) {
      FieldNameCollector names;
      // Runs only on the way to an error: a throwaway component of the same type lists its field
      // names.
      info.create()->VisitFields(names);
      const std::string* unknown = reader.FirstKeyNotIn(names.list);
      // Each key is a known field name here, so the fault cannot be reported as an unknown field.
      if (!unknown) Fail(ctx, "", "a field of " + info.name + " is set twice");
      std::string suffix;
      AppendPointer(suffix, *unknown);
      std::string list;
      for (const auto& n : names.list) {
        if (!list.empty()) list += ", ";
        list += n;
      }
      Fail(ctx, suffix,
           "unknown field \"" + *unknown + "\" of " + info.name +
               " (its fields: " + (list.empty() ? "none" : list) + ")");
    }
    for (auto& r : reader.References())
      refs_.push_back(PendingReference{std::move(r), component.GetNode(), &ctx});
  }

  // Changes nodes inside an instance that is already built. Entries apply in list order, so a
  // later one wins where two set the same thing.
  void ApplyOverrides(const json& list, const FileContext& ctx, Node& instanceRoot,
                      const std::string& innerFile) {
    if (!list.is_array())
      Fail(ctx, "/overrides", "expected an array, got " + JsonFieldReader::Describe(list));
    const size_t mark = pointer_.size();
    for (size_t i = 0; i < list.size(); ++i) {
      pointer_ += "/overrides/";
      pointer_ += std::to_string(i);
      const json& o = list[i];
      if (!o.is_object()) Fail(ctx, "", "expected an override object, got " + JsonFieldReader::Describe(o));
      const auto keys = Scan(o, ctx, kOverrideKeys, "an override");
      const json* path = keys[kOPath];
      if (!path) Fail(ctx, "", "missing \"path\" (\".\" is the instance root)");
      if (!path->is_string())
        Fail(ctx, "/path", "expected a path string, got " + JsonFieldReader::Describe(*path));
      std::string error;
      // The instance root is both the start and the limit of the walk, so "." and "/" both name it
      // and ".." from there fails.
      Node* target = ResolvePath(path->get_ref<const std::string&>(), &instanceRoot, &instanceRoot, error);
      if (!target) Fail(ctx, "/path", error + " in " + innerFile);
      if (const json* active = keys[kOActive]) {
        if (!active->is_boolean())
          Fail(ctx, "/active", "expected true or false, got " + JsonFieldReader::Describe(*active));
        target->SetActive(active->get<bool>());
      }
      if (const json* type = keys[kOType]) {
        ApplyComponentOverride(keys, *type, ctx, *target);
      } else {
        // Without a "type" there is no component to apply these keys to, so they are refused
        // rather than dropped unnoticed.
        for (size_t k : {kOFields, kOEnabled, kOIndex})
          if (keys[k]) {
            const std::string key(kOverrideKeys[k]);
            Fail(ctx, "/" + key, "\"" + key + "\" needs a component \"type\"");
          }
      }
      pointer_.resize(mark);
    }
  }

  // Picks a component of `target` by type and "index" and changes only what the entry names. The
  // index counts components of that type alone and is 0 when left out.
  void ApplyComponentOverride(const std::array<const json*, std::size(kOverrideKeys)>& keys, const json& type,
                              const FileContext& ctx, Node& target) {
    if (!type.is_string()) Fail(ctx, "/type", "expected a type name, got " + JsonFieldReader::Describe(type));
    const auto* info = FindType(type.get_ref<const std::string&>());
    if (!info) Fail(ctx, "/type", "unknown component type " + JsonFieldReader::Describe(type));
    int index = 0;
    if (const json* idx = keys[kOIndex]) {
      if (!idx->is_number_integer() || idx->get<int>() < 0)
        Fail(ctx, "/index", "expected an index >= 0, got " + JsonFieldReader::Describe(*idx));
      index = idx->get<int>();
    }
    Component* component = nullptr;
    // The types must match exactly, so a subclass does not count. With components A, B, B and
    // index 1 for B, slot 0 is passed over, slot 1 is seen as number 0 and slot 2 as number 1,
    // which is the match.
    for (size_t k = 0, seen = 0; k < target.ComponentCount(); ++k) {
      Component* c = target.ComponentAt(k);
      if (std::type_index(typeid(*c)) != info->type) continue;
      if (static_cast<int>(seen++) == index) {
        component = c;
        break;
      }
    }
    if (!component)
      Fail(ctx, "/type",
           "node \"" + target.Name() + "\" has no " + info->name +
               (index ? " number " + std::to_string(index) : std::string()) + " component");
    if (const json* enabled = keys[kOEnabled]) {
      if (!enabled->is_boolean())
        Fail(ctx, "/enabled", "expected true or false, got " + JsonFieldReader::Describe(*enabled));
      component->SetEnabled(enabled->get<bool>());
    }
    if (const json* fields = keys[kOFields]) {
      if (!fields->is_object())
        Fail(ctx, "/fields", "expected an object of fields, got " + JsonFieldReader::Describe(*fields));
      pointer_ += "/fields";
      ReadFields(*fields, ctx, *component, *info, {});
      // 7 is the length of "/fields".
      pointer_.resize(pointer_.size() - 7);
    }
  }

  // Walks `path` from `from` ("/..." from `fileRoot`); never above `fileRoot`. Null with `error` set on
  // failure.
  static Node* ResolvePath(std::string_view path, Node* from, Node* fileRoot, std::string& error) {
    const std::string quoted = std::string("\"").append(path) + "\"";
    Node* current = from;
    if (path.starts_with('/')) {
      current = fileRoot;
      path.remove_prefix(1);
      if (path.empty()) return current;
    } else if (path.empty()) {
      error = "empty path (\".\" is the node itself)";
      return nullptr;
    }
    size_t pos = 0;
    while (true) {
      const size_t slash = path.find('/', pos);
      const std::string_view step =
          path.substr(pos, slash == std::string_view::npos ? path.npos : slash - pos);
      // Catches doubled and trailing slashes: "A/" gives the step "A" and then an empty one.
      if (step.empty()) {
        error = "path " + quoted + " has an empty step";
        return nullptr;
      }
      // The limit is tested before moving up, so the parent that the tree was attached to cannot
      // be reached from a template.
      if (step == "..") {
        if (current == fileRoot) {
          error = "path " + quoted + " goes above the template root \"" + fileRoot->Name() + "\"";
          return nullptr;
        }
        current = current->Parent();
      } else if (step != ".") {
        Node* next = nullptr;
        // Among children with the same name the first one wins, so the later ones cannot be
        // reached by name.
        for (size_t i = 0; i < current->ChildCount(); ++i)
          if (current->Child(i)->Name() == step) {
            next = current->Child(i);
            break;
          }
        if (!next) {
          error =
              "path " + quoted + ": no child \"" + std::string(step) + "\" under \"" + current->Name() + "\"";
          return nullptr;
        }
        current = next;
      }
      if (slash == std::string_view::npos) return current;
      pos = slash + 1;
    }
  }

  // JSON pointer of `target` inside `root`, found by address: references keep no pointer text, as only a
  // failing one needs it.
  static bool LocatePointer(const json& root, const json* target, std::string& out) {
    // The comparison is by address, so `target` must be an element of this very document; an equal
    // value elsewhere does not match.
    if (&root == target) return true;
    const size_t mark = out.size();
    if (root.is_object()) {
      for (auto it = root.begin(); it != root.end(); ++it) {
        AppendPointer(out, it.key());
        if (LocatePointer(it.value(), target, out)) return true;
        // Drops the step of a branch that did not hold the target. If nothing matches, `out` ends
        // as it began.
        out.resize(mark);
      }
    } else if (root.is_array()) {
      for (size_t i = 0; i < root.size(); ++i) {
        AppendPointer(out, i);
        if (LocatePointer(root[i], target, out)) return true;
        out.resize(mark);
      }
    }
    return false;
  }

  // Searches the whole document for the value, a cost paid only when a reference fails. For a
  // list, `value` is the single bad entry, so the position includes its index.
  [[noreturn]] static void FailReference(const PendingReference& p, const json& value,
                                         const std::string& detail) {
    std::string pointer;
    LocatePointer(*p.context->document, &value, pointer);
    FailAt(*p.context, pointer, detail);
  }

  // Resolves one path and hands the node to the slot. A value that is not a string hands over
  // null. The slot's assign answers false when the node lacks the wanted component.
  static void Assign(const PendingReference& p, const json& value) {
    Node* target = nullptr;
    if (value.is_string()) {
      std::string error;
      target = ResolvePath(value.get_ref<const std::string&>(), p.from, p.context->root, error);
      if (!target) FailReference(p, value, "unresolved reference: " + error);
    }
    if (!p.ref.slot.assign(target))
      FailReference(p, value,
                    "reference " + value.dump() + ": node \"" + target->Name() + "\" has no " +
                        ReadableTypeName(p.ref.slot.targetType) + " component");
  }

  // Goes in the order of reading. An inner file's references are queued before those of the entry
  // that includes it, so when both set the same field the outer one is assigned last and stays.
  // The inner one must still resolve, even if it is replaced.
  void ResolveReferences() const {
    for (const PendingReference& p : refs_) {
      const json& v = *p.ref.value;
      if (!p.ref.slot.isList) {
        Assign(p, v);
        continue;
      }
      // Entries are assigned one at a time, so what an earlier reference put in the list has to go
      // first. An empty array just leaves the list empty.
      p.ref.slot.clear();
      for (size_t i = 0; i < v.size(); ++i) Assign(p, v[i]);
    }
  }

  ResourceStore& store_;
  std::deque<FileContext> contexts_;  // stable addresses: pending references point at them
  std::vector<std::shared_ptr<const ResourceStore::JsonDocument>>
      docs_;  // pending references point into them
  std::vector<PendingReference> refs_;
  std::string pointer_;    // JSON pointer of the value being read, inside the current file
  int depth_ = 0;          // BuildNode calls open right now
  Node* first_ = nullptr;  // the root of the whole new tree, once created
  std::vector<const ComponentRegistry::TypeInfo*> seenTypes_;
};

}  // namespace

Node* Templates::Instantiate(std::string_view path, Node* parent) {
  return Instantiate(ResourceStore::Instance(), path, parent);
}

// The new tree becomes a child of the scene's root node.
Node* Templates::Instantiate(std::string_view path, Scene& scene) {
  return Instantiate(path, &scene.Root());
}

Node* Templates::InstantiateValue(const json& value, Node* parent, std::string_view sourceName) {
  return InstantiateValue(ResourceStore::Instance(), value, parent, sourceName);
}

// Loads the top file and runs the build. Store errors are turned into TemplateError here, because
// BuildInstance does that only for nested files.
Node* Templates::Instantiate(ResourceStore& store, std::string_view path, Node* parent) {
  try {
    ResourceStore::ValidatePath(path);
  } catch (const ResourceError& e) {
    throw TemplateError(std::string(path), "", e.what());
  }
  std::shared_ptr<const ResourceStore::JsonDocument> doc;
  try {
    doc = store.TryLoadJson(path);
  } catch (const ResourceError& e) {
    throw AsTemplateError(e);
  }
  // A null document means that no file was found; malformed JSON has already thrown above.
  if (!doc)
    throw TemplateError(std::string(path), "",
                        "no template under the resource root '" + store.Root().string() + "'");
  Instantiator in(store);
  // `doc` is held by this frame during Run, which keeps the top document alive for the pointers
  // into it.
  return in.Run(doc->value, doc->relativeName, std::string(path), parent);
}

// Builds from JSON in memory. The store is still needed for "template" entries inside the value,
// and sourceName stands in for the file name in messages and nesting chains.
Node* Templates::InstantiateValue(ResourceStore& store, const json& value, Node* parent,
                                  std::string_view sourceName) {
  Instantiator in(store);
  return in.Run(value, std::string(sourceName), std::string(), parent);
}

}  // namespace engine
