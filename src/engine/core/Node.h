#pragma once
// Node: an object of the scene graph. It has a name, a tag, a layer, an active flag, an ordered list of
// children, a Transform and the components attached to it. Nodes are owned by their parent (top-level
// nodes by the scene's root); code that keeps a node across frames keeps a Handle<Node>.
//
// Destroy() takes effect at the end of the frame: until then the node is still among its parent's
// children and its components still run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class NodeRecycler;
class Scene;
class TemplatePool;

class Node final : public Object {
 public:
  ~Node() override;

  Scene& GetScene() const { return scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer index 0..31 (see Layers for the names).
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs the creation hook of components never woken, then the enable hooks; deactivation runs
  /// the disable hooks and stops the timed sequences of the subtree's behaviours.
  void SetActive(bool active);

  /// True once Destroy() was called on this node or an ancestor (the node still exists this frame).
  bool IsDestroying() const;
  /// Destroys the node and its subtree at the end of the frame.
  static void Destroy(Node* node);
  /// When this node itself is destroyed (not as part of an ancestor), the tree goes to `recycler` instead of
  /// being deleted; nullptr (the default) deletes it.
  void SetRecycler(NodeRecycler* recycler) { recycler_ = recycler; }

  // Hierarchy.
  /// The parent. Top-level nodes have the scene's root node (Scene::Root()) as parent; only that root has
  /// none.
  Node* Parent() const { return parent_; }
  /// True only for the scene's root node.
  bool IsRoot() const { return parent_ == nullptr; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const { return children_.at(index).get(); }
  /// Finds a descendant by a child path such as "back/title1/Text" (each step a direct child's name; the
  /// first child with that name is taken). Returns nullptr when a step is missing.
  Node* Find(std::string_view path) const;
  /// First descendant (depth first, any depth) with the given name.
  Node* FindDeep(std::string_view name) const;
  /// Path from the top-level node down to this one, names joined by "/".
  std::string Path() const;
  /// Moves the node under `parent` (nullptr: top level). With `worldPositionStays` the world pose is kept,
  /// otherwise the local pose is kept.
  void SetParent(Node* parent, bool worldPositionStays = true);
  bool IsChildOf(const Node* ancestor) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Creates a new child at the end of the list (active, at the local origin).
  Node* CreateChild(std::string name);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// Takes ownership of an already constructed component (used by the template loader and registry).
  Component* AddComponentObject(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// GetComponentsInChildren appended to `out` (a caller's reused list: no list is built on the way).
  template <class T>
  void CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t index) const { return components_.at(index).get(); }

 private:
  friend class Scene;
  friend class Component;
  friend class TemplatePool;
  Node(Scene& scene, std::string name);
  /// Makes `node` (retired: its removal hooks ran) a fresh node again in place, as the scene's CreateNode
  /// makes one under `parent`: a new instance id and lifetime, default settings, a fresh transform, no
  /// children and no components. Its child and component lists (whose entries the caller puts back) are
  /// handed out with their storage; its name keeps its storage.
  static void RenewInPlace(Node* node, Node* parent, std::vector<std::unique_ptr<Node>>& children,
                           std::vector<std::unique_ptr<Component>>& components);
  /// Hands an already stored component (constructed anew in its storage) to the scene, as
  /// AddComponentObject does with a new one.
  void ReattachComponent(size_t index);
  size_t SiblingCount() const;
  void UpdateActiveInHierarchy(bool parentActive);
  void MarkDestroying();
  void RemoveChild(Node* child);
  std::unique_ptr<Node> DetachChild(Node* child);
  void RemoveComponent(Component* component);

  Scene& scene_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  Node* parent_ = nullptr;
  NodeRecycler* recycler_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AddComponentObject(std::move(owned));
  return raw;
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsRemoved()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsRemoved()) out.push_back(t);
  return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void Node::CollectComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsRemoved()) out.push_back(t);
  for (const auto& child : children_) child->CollectComponentsInChildren(out, includeInactive);
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}
}  // namespace engine
