/*
 * Collects an arena's spawn points by tag and hands them out at random, each once. Rebuild() has
 * to run for an arena before Take() can draw from its lists.
 */
#include "game/modes/GhostList.h"

#include "engine/core/Random.h"

GhostList& GhostList::Ins() {
  static GhostList list;
  return list;
}

namespace {

// Depth-first search that tests the node itself first; the first match wins and later nodes with
// the same tag are ignored.
engine::Node* FindTagged(engine::Node& n, std::string_view tag) {
  if (n.CompareTag(tag)) return &n;
  for (size_t i = 0; i < n.ChildCount(); ++i)
    if (engine::Node* found = FindTagged(*n.Child(i), tag)) return found;
  return nullptr;
}

}  // namespace

// An arena without one of the tagged nodes leaves that list empty, and Take() then returns
// nullptr.
void GhostList::Rebuild(engine::Node& arena) {
  ClearList();
  if (engine::Node* ghosts = FindTagged(arena, "GhostPoint"))
    for (size_t i = 0; i < ghosts->ChildCount(); ++i) SetGhostList(ghosts->Child(i));
  if (engine::Node* runners = FindTagged(arena, "Point"))
    for (size_t i = 0; i < runners->ChildCount(); ++i) SetNpcList(runners->Child(i));
}

engine::Node* GhostList::Take(std::vector<engine::Handle<engine::Node>>& points) {
  // Points of a cleared arena are gone: drop them first so the draw is over the live ones.
  std::erase_if(points, [](const engine::Handle<engine::Node>& p) { return !p; });
  if (points.empty()) return nullptr;
  // The upper bound must be exclusive, as the result indexes the vector directly: 3 points give 0,
  // 1 or 2.
  const int i = engine::Random::Range(0, static_cast<int>(points.size()));
  engine::Node* point = points[static_cast<size_t>(i)].Get();
  points.erase(points.begin() + i);
  return point;
}
