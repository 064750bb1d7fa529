#pragma once
// GhostList: the spawn points of a ghost-chase arena, as two lists of scene nodes: the computer runners'
// points (children of the node tagged "Point") and the ghosts' points (children of the node tagged
// "GhostPoint"). Points are consumed: whoever takes one removes it, so no two actors share a point.
// A plain process-wide singleton (main thread only), rebuilt whenever an arena loads.
#include <vector>

#include "engine/core/Node.h"

class GhostList {
 public:
  static GhostList& Ins();

  std::vector<engine::Handle<engine::Node>> npcPoint;
  std::vector<engine::Handle<engine::Node>> ghostPoint;

  void SetNpcList(engine::Node* point) { npcPoint.emplace_back(point); }
  void SetGhostList(engine::Node* point) { ghostPoint.emplace_back(point); }
  std::vector<engine::Handle<engine::Node>>& GetNpcList() { return npcPoint; }
  std::vector<engine::Handle<engine::Node>>& GetGhostList() { return ghostPoint; }
  void ClearList() {
    npcPoint.clear();
    ghostPoint.clear();
  }
  /// Empties both lists and fills them with the children of the arena's "GhostPoint" and "Point" nodes
  /// found under `arena` (by tag, inactive nodes included).
  void Rebuild(engine::Node& arena);
  /// Draws a point uniformly from `points` and removes it; nullptr when none is left.
  static engine::Node* Take(std::vector<engine::Handle<engine::Node>>& points);

 private:
  GhostList() = default;
};
