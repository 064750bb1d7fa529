#pragma once
// Templates: builds node trees from JSON templates (the format is described for content authors in
// docs/templates.md). In short, a node is
//   {"name": "Start", "tag": "Untagged", "layer": "UI", "active": true,
//    "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": 1},
//    "components": [{"type": "Text", "enabled": true, "text": "开始"}],
//    "children": [ ... ]}
// and a child may be an instance of another template, with its own name, pose and field overrides:
//   {"template": "Prefab/Widgets/Button", "name": "Start", "transform": {"position": [0, -200, 0]},
//    "overrides": [{"path": "Label", "type": "Text", "fields": {"text": "开始"}}]}
//
// References between components are path strings resolved once the whole tree exists: "Child/Grandchild"
// and "../Sibling" from the node of the component that holds the field, "." for that node, "/" for the root
// of the template file that contains the reference and "/Child/Grandchild" below it. Paths never leave the
// template they are written in.
//
// Instantiation is all or nothing: every component is created, every field set and every reference resolved
// inside one awake batch, so no creation hook runs before the tree is complete (hooks of nodes inactive in
// the hierarchy run at their first activation). On any error the partial tree is destroyed before the
// TemplateError (TemplateError.h) leaves, naming the file and the JSON pointer of the offending value.
// Failing removes the partial tree with Scene::FlushDestroyed, which also carries out destruction already
// requested this frame.
//
// Nesting is limited to MaxNestingDepth nodes.
//
// Parsed files are cached by the ResourceStore; every call creates fresh nodes and components.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class Node;
class ResourceStore;
class Scene;

class Templates {
 public:
  /// Nodes one instantiation nests at most, counting through template instances (the deepest window of
  /// the game has 13). Deeper content is refused with a TemplateError: the walks over the node tree (the
  /// loader's, the scene's, the UI's drawing) recurse per level and must never run out of stack.
  static constexpr int MaxNestingDepth = 64;
  /// Instantiates the template at resource path `path` (e.g. "Prefab/Ui/GameMainUi") as the last child of
  /// `parent` (not null; `&scene.Root()` makes it top level), keeping the template's local pose. Returns the
  /// new root node, owned by `parent`. Uses ResourceStore::Instance().
  static Node* Instantiate(std::string_view path, Node* parent);
  /// The same at the top level of `scene`.
  static Node* Instantiate(std::string_view path, Scene& scene);
  /// Instantiates an already parsed template (tests, generators). `sourceName` stands for the file in
  /// messages; nested templates load from ResourceStore::Instance().
  static Node* InstantiateValue(const nlohmann::json& value, Node* parent,
                                std::string_view sourceName = "<memory>");

  /// The same with an explicit store.
  static Node* Instantiate(ResourceStore& store, std::string_view path, Node* parent);
  static Node* InstantiateValue(ResourceStore& store, const nlohmann::json& value, Node* parent,
                                std::string_view sourceName = "<memory>");
};

}  // namespace engine
