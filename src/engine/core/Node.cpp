/*
 * Keeps the node tree consistent: who owns whom, which nodes are active and when component hooks
 * run. A parent's child list holds the owning pointers and parent_ is the raw link back, so moving
 * a node has to change both. activeInHierarchy_ caches the node's own flag combined with its
 * parent's state; UpdateActiveInHierarchy refreshes it down the tree after SetActive or SetParent
 * and runs hooks where it changed. Destroy only queues the node with the scene.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Check.h"
#include "engine/core/Scene.h"

namespace engine {

Node::Node(Scene& scene, std::string name) : scene_(scene), transform_(*this), name_(std::move(name)) {}

// The explicit clears set the order: left alone, members die in reverse order of declaration,
// components before children. Handles to this node still answer meanwhile, as the Object
// destructor marks it gone afterwards.
Node::~Node() {
  // Children first, then components; hooks ran before (end-of-frame destruction or scene teardown).
  children_.clear();
  components_.clear();
}

void Node::SetLayer(int layer) {
  if (layer < 0 || layer > 31)
    throw std::out_of_range("layer index must be 0..31, got " + std::to_string(layer));
  if (layer_ == layer) return;
  layer_ = layer;
  for (const auto& c : components_) c->OnLayerChanged();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, because the children's state depends on this node only
  // through this flag.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  const bool batching = scene_.awakeBatchDepth_ > 0;
  if (now) {
    if (!batching) {
      // Indexed, with the size read again each turn, because a hook may add components and so move
      // the list's storage.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->removed_) continue;
        c->RunAwake();
        // Awake may have deactivated this node again.
        if (!activeInHierarchy_) return;
        c->RunEnable();
      }
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      c->RunDisable();
      if (auto* b = dynamic_cast<Behaviour*>(c)) scene_.Scheduler().StopAll(b);
    }
  }
  // Passes the member, not `now`: an enable hook of the last component may have switched this node
  // off again, and the children must then stay inactive.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

bool Node::IsDestroying() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->destroying_) return true;
  return false;
}

void Node::Destroy(Node* node) {
  if (!node) return;
  node->scene_.QueueDestroy(node);
}

void Node::MarkDestroying() {
  destroying_ = true;
}

// Empty steps are skipped, so "/back//Text" equals "back/Text" and an empty path returns this
// node. There is no backtracking: if the first child named "back" lacks "Text", a second "back" is
// not tried.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  size_t pos = 0;
  while (current && pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string_view step =
        path.substr(pos, slash == std::string_view::npos ? std::string_view::npos : slash - pos);
    if (!step.empty()) {
      const Node* next = nullptr;
      for (const auto& c : current->children_)
        if (c->name_ == step) {
          next = c.get();
          break;
        }
      current = next;
    }
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->FindDeep(name)) return n;
  }
  return nullptr;
}

std::string Node::Path() const {
  if (!parent_) return name_;
  if (!parent_->parent_) return name_;  // top level (the parent is the scene's hidden root)
  return parent_->Path() + "/" + name_;
}

Node* Node::CreateChild(std::string name) {
  return scene_.CreateNode(std::move(name), this);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  Node* target = parent ? parent : &scene_.Root();
  if (target == parent_) return;
  QV_CHECK(target != this && !target->IsChildOf(this),
           "cannot parent node '{}' under itself or its own descendant", name_);
  QV_CHECK(&target->scene_ == &scene_, "cannot move node '{}' to another scene", name_);
  // The world pose has to be read while the old parent chain is still in place.
  Vec3 worldPos = transform_.Position();
  Quat worldRot = transform_.Rotation();
  Vec3 worldScale = transform_.LossyScale();
  // The watch counts of the old ancestors go with the subtree to the new ones.
  const int watched = transform_.WatchedBelow();
  // Parent() follows the current link, so the subtraction must come before parent_ changes and the
  // matching addition after it.
  if (watched)
    for (Transform* t = transform_.Parent(); t; t = t->Parent()) t->watched_ -= watched;
  std::unique_ptr<Node> self = parent_->DetachChild(this);
  parent_ = target;
  target->children_.push_back(std::move(self));
  if (watched)
    for (Transform* t = transform_.Parent(); t; t = t->Parent()) t->watched_ += watched;
  if (worldPositionStays) {
    Transform* p = transform_.Parent();
    Vec3 ps = p ? p->LossyScale() : Vec3(1);
    // A parent scale of 0 on an axis is replaced by 1 to avoid dividing by zero. Otherwise a world
    // scale of 6 under a parent scale of 2 gives a local 3.
    Vec3 safe(ps.x == 0 ? 1 : ps.x, ps.y == 0 ? 1 : ps.y, ps.z == 0 ? 1 : ps.z);
    Vec3 localPos = p ? p->InverseTransformPoint(worldPos) : worldPos;
    Quat localRot = p ? glm::inverse(p->Rotation()) * worldRot : worldRot;
    transform_.SetLocalPose(localPos, localRot, worldScale / safe);
  } else {
    transform_.Invalidate();
  }
  UpdateActiveInHierarchy(target->activeInHierarchy_);
}

size_t Node::SiblingCount() const {
  return parent_ ? parent_->children_.size() : 1;
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index is the final position: moving A to 2 in A B C D leaves B C D after the erase, then
// gives B C A D.
void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int current = SiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (current == index) return;
  std::unique_ptr<Node> self = std::move(list[current]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(self));
}

// Hands ownership to the caller and leaves the child's parent_ as it was, so a caller that keeps
// the node must set it.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it)
    if (it->get() == child) {
      std::unique_ptr<Node> owned = std::move(*it);
      children_.erase(it);
      return owned;
    }
  QV_CHECK(false, "node '{}' is not a child of '{}'", child->name_, name_);
  return nullptr;
}

void Node::RemoveChild(Node* child) {
  DetachChild(child).reset();
}

void Node::RenewInPlace(Node* node, Node* parent, std::vector<std::unique_ptr<Node>>& children,
                        std::vector<std::unique_ptr<Component>>& components) {
  children = std::move(node->children_);
  components = std::move(node->components_);
  std::string name = std::move(node->name_);
  Scene& scene = node->scene_;
  // The lists were moved out first, so this destructor deletes no child or component. It also
  // marks the old lifetime as ended: handles to the former node read as gone, although the new one
  // has the same address.
  node->~Node();
  new (node) Node(scene, std::move(name));
  node->parent_ = parent;
  node->activeInHierarchy_ = parent->activeInHierarchy_;
}

void Node::ReattachComponent(size_t index) {
  Component* raw = components_[index].get();
  raw->node_ = this;
  scene_.OnComponentAdded(*raw);
}

Component* Node::AddComponentObject(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->node_ = this;
  // Stored before the scene is told, so that code run from there already finds the component on
  // its node.
  components_.push_back(std::move(component));
  scene_.OnComponentAdded(*raw);
  return raw;
}

void Node::RemoveComponent(Component* component) {
  for (auto it = components_.begin(); it != components_.end(); ++it)
    if (it->get() == component) {
      components_.erase(it);
      return;
    }
}

}  // namespace engine
