#pragma once
// TemplatePool: copies of templates that are made and destroyed all the time (falling rocks, cannon balls)
// without building them from JSON each time. A destroyed copy is kept; the next copy of its template is
// that tree woken again, and it is indistinguishable from a fresh Templates::Instantiate: its nodes and
// components are constructed anew in their old storage, in the order a fresh copy creates them (so they take
// new instance ids and lifetimes, and handles to the old copy read gone), get the template's settings and
// fields, join the behaviour tick order at its end and the parent's children at the end, and wake in one
// awake batch (so physics registers them in a fresh copy's order, making new Bullet objects). Every hook
// runs as for a fresh copy: Awake, OnEnable and Start when woken; OnDisable and OnDestroy, then the
// destructors, when destroyed, at the same point of the frame.
//
// Only plain templates are kept: no nested template instances, no references set, and nothing created
// outside the tree while it is made (a creation hook that makes nodes elsewhere). A copy whose tree was
// changed (a component or a child added or removed) is deleted as usual. Other templates are simply
// instantiated fresh every time.
//
// One pool per scene, as an engine system (`TemplatePool::Instantiate` finds or adds it).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/NodeRecycler.h"
#include "engine/resources/ResourceStore.h"

namespace engine {

class Node;

class TemplatePool final : public EngineSystem {
 public:
  /// Copies come from `store` (ResourceStore::Instance() by default).
  TemplatePool();
  explicit TemplatePool(ResourceStore& store) : store_(store) {}
  TemplatePool(const TemplatePool&) = delete;
  TemplatePool& operator=(const TemplatePool&) = delete;
  ~TemplatePool() override;

  /// Templates::Instantiate(path, parent) through the pool of parent's scene.
  static Node* Instantiate(std::string_view path, Node* parent);
  /// A copy of the template at resource path `path` as the last child of `parent` (see the top).
  Node* Make(std::string_view path, Node* parent);

  /// Destroyed copies of `path` kept for reuse.
  size_t SpareCount(std::string_view path) const;
  /// Whether copies of `path` are kept at all (known once one was made).
  bool Keeps(std::string_view path) const;

 private:
  // Components and children one node of a kept template may have (a woken node's are put back one by one).
  static constexpr size_t kMostPerNode = 32;
  // Room for the copies of one template kept at once (more grow the list; a dropper's rocks are a handful).
  static constexpr size_t kSpareReserved = 16;
  struct Entry final : NodeRecycler {
    std::string path;
    std::string file;     // the template's file name, for the field reader's messages
    std::string pointer;  // (empty: the content was read without error when the first copy was made)
    std::shared_ptr<const ResourceStore::JsonDocument> doc;
    bool checked = false;
    bool keeps = false;
    // Component types of the tree, in creation order.
    std::vector<const ComponentRegistry::TypeInfo*> types;
    std::vector<std::unique_ptr<Node>> spare;
    void Recycle(std::unique_ptr<Node> root) override;
  };

  Entry& EntryFor(std::string_view path);
  Node* Fresh(Entry& e, Node* parent);
  Node* Wake(Entry& e, Node* parent);
  static bool Matches(Entry& e, const nlohmann::json& j, const Node& node, uint64_t* id, size_t& k);
  static void Retire(Node& node);
  static void Renew(Entry& e, const nlohmann::json& j, Node& node, Node* parent, size_t& k,
                    std::unique_ptr<Node>* owned);
  static void ReleaseStorage(Node& node);
  static void Free(std::unique_ptr<Node> root);

  ResourceStore& store_;
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
