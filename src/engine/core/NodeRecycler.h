#pragma once
// NodeRecycler: takes a destroyed node tree back instead of letting it be deleted (TemplatePool keeps copies
// of a template this way, to wake them again as fresh ones). Set on a tree's root with Node::SetRecycler.
#include <memory>

namespace engine {

class Node;

class NodeRecycler {
 public:
  virtual ~NodeRecycler() = default;
  /// Called at the end-of-frame destruction of the root, right where it would have been deleted: its
  /// removal hooks have run and it has left its parent. The recycler owns it from here (and may delete it).
  virtual void Recycle(std::unique_ptr<Node> root) = 0;
};

}  // namespace engine
