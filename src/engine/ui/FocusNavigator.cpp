/*
 * Turns pad input into a focus on clickable UI nodes and a click on the chosen one. OnInput
 * decides whether the focus shows, then hands d-pad presses to Move and the south button to
 * Confirm; both build a new draw list and run Refresh before acting. Refresh asks Candidates what
 * a tap could reach and replaces a focused_ that is not among them. Hiding the focus clears
 * showing_ but keeps focused_, so it can come back on the same node.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {

/// The window a node belongs to: its ancestor just below a root canvas (nullptr: not under a canvas).
Node* WindowOf(Node* node, const Canvas* canvas) {
  if (!canvas) return nullptr;
  Node* canvasNode = canvas->GetNode();
  for (Node* n = node; n && !n->IsRoot(); n = n->Parent())
    if (n->Parent() == canvasNode) return n;
  return nullptr;
}

// Axis-aligned box around the item's corners, cut to its clip rectangle so that the centre tested
// later lies in the part left by the clip.
UiRect Bounds(const UiDrawItem& item) {
  Vec2 lo = item.corners[0], hi = item.corners[0];
  for (const Vec2& c : item.corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  UiRect r = UiRect::FromMinMax(lo, hi);
  if (item.clipped) r = r.Intersect(item.clipRect);
  return r;
}

UiRect Union(const UiRect& a, const UiRect& b) {
  return UiRect::FromMinMax(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

// A click handler without a Selectable has nothing to disable it, so it counts as interactable.
bool Interactable(const Node& node) {
  const auto* sel = UiRoles::First<engine::Selectable>(node, UiRoles::kSelectable);
  return !sel || sel->IsInteractable();
}

}  // namespace

void FocusNavigator::IgnoreWindow(Node* window) {
  // Handles that no longer resolve are dropped here, so the list does not grow as windows come and
  // go.
  std::erase_if(ignored_, [](const Handle<Node>& h) { return !h; });
  if (window) ignored_.emplace_back(window);
}

Node* FocusNavigator::Focused() const {
  return showing_ ? focused_.Get() : nullptr;
}

std::vector<FocusNavigator::Selectable> FocusNavigator::Candidates(const UiDrawList& list) const {
  struct Found {
    Node* node;
    Node* window;
    UiRect rect;
  };
  std::vector<Found> found;
  for (const UiDrawItem& item : list.Items()) {
    if (!item.raycastable) continue;
    Node* handler = EventSystem::ClickHandlerAbove(item.node);
    if (!handler || handler->IsDestroying() || !Interactable(*handler)) continue;
    const UiRect r = Bounds(item);
    if (r.width < 1.0f || r.height < 1.0f) continue;
    // Several graphics can lead to one handler, such as a button's background and label. They
    // share one entry whose rectangle grows, and the entry keeps its first place in draw order.
    auto it = std::find_if(found.begin(), found.end(), [&](const Found& f) { return f.node == handler; });
    if (it != found.end()) {
      it->rect = Union(it->rect, r);
    } else {
      found.push_back({handler, WindowOf(handler, item.canvas), r});
    }
  }
  // What a tap at the centre would reach: covered or clipped-away selectables are out of play.
  std::erase_if(found, [&](const Found& f) {
    const UiDrawItem* hit = list.Raycast(f.rect.Center());
    return !hit || EventSystem::ClickHandlerAbove(hit->node) != f.node;
  });
  auto ignored = [&](Node* window) {
    for (const Handle<Node>& h : ignored_)
      if (h.Get() == window) return true;
    return false;
  };
  // Windows that leave part of the screen to the ones beneath (a tab bar over a menu) share the pad: every
  // selectable a tap could reach is in play. A window that reads the pad itself keeps it while it is on top.
  std::vector<Selectable> out;
  // The last entry found stands for the topmost window. If that window is ignored the result is
  // empty, which also makes Refresh drop the focus.
  if (found.empty() || ignored(found.back().window)) return out;
  for (const Found& f : found)
    if (!ignored(f.window)) out.push_back({f.node, f.rect});
  return out;
}

std::optional<size_t> FocusNavigator::Neighbour(const std::vector<Selectable>& all, const UiRect& from,
                                                Direction dir) {
  const Vec2 d = dir == Direction::Up     ? Vec2(0, 1)
                 : dir == Direction::Down ? Vec2(0, -1)
                 : dir == Direction::Left ? Vec2(-1, 0)
                                          : Vec2(1, 0);
  const Vec2 c = from.Center();
  std::optional<size_t> best;
  bool bestInCone = false;
  float bestScore = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    // With Right pressed, an offset of (100, 20) scores 100 + 2 * 20 = 140 and beats (60, 50) at
    // 160. An offset of (10, 20) scores just 50 but lies outside the cone, so it loses to both.
    const Vec2 v = all[i].rect.Center() - c;
    const float along = glm::dot(v, d);
    // This also rules out the starting node, whose own offset is zero.
    if (along < 1.0f) continue;
    const float side = std::fabs(v.x * d.y - v.y * d.x);
    // Within 45 degrees of the pressed direction first: "left" should not land on something mostly below.
    const bool inCone = side <= along;
    const float score = along + 2.0f * side;
    if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
      best = i;
      bestInCone = inCone;
      bestScore = score;
    }
  }
  return best;
}

// Callers must take the focused node after this call, since it may have changed. Ties in area go
// to the earlier candidate, and with no candidates the focus stays empty.
std::vector<FocusNavigator::Selectable> FocusNavigator::Refresh(const UiDrawList& list) {
  std::vector<Selectable> all = Candidates(list);
  Node* f = focused_.Get();
  const bool still =
      f && std::any_of(all.begin(), all.end(), [&](const Selectable& s) { return s.node == f; });
  if (!still) {
    focused_.Reset();
    float area = -1;
    for (const Selectable& s : all)
      if (s.rect.width * s.rect.height > area) {
        area = s.rect.width * s.rect.height;
        focused_ = Handle<Node>(s.node);
      }
  }
  return all;
}

// Reads the given list without refreshing the focus. `out` is written only when a matching graphic
// is found.
bool FocusNavigator::FocusRect(const UiDrawList& list, UiRect& out) const {
  Node* f = Focused();
  if (!f) return false;
  bool any = false;
  for (const UiDrawItem& item : list.Items()) {
    if (!item.raycastable || EventSystem::ClickHandlerAbove(item.node) != f) continue;
    const UiRect r = Bounds(item);
    out = any ? Union(out, r) : r;
    any = true;
  }
  return any;
}

Node* FocusNavigator::Move(Scene& scene, Direction dir) {
  // Read before showing_ is set below, or a direct call on a hidden focus would move it at once.
  const bool appeared = !showing_ || appeared_;
  appeared_ = false;
  showing_ = true;
  const UiDrawList list = UiDrawList::Build(scene);
  // Kept from before Refresh so that a replaced focus can be told apart from one that stayed.
  Node* before = focused_.Get();
  const std::vector<Selectable> all = Refresh(list);
  // The first press after the focus appeared (or jumped to a new window) only shows where it is.
  if (appeared || !before || before != focused_.Get()) return focused_.Get();
  // The search starts from the rectangle in the new list. With no neighbour ahead the focus stays
  // where it is.
  for (const Selectable& s : all)
    if (s.node == before) {
      if (auto n = Neighbour(all, s.rect, dir)) focused_ = Handle<Node>(all[*n].node);
      break;
    }
  return focused_.Get();
}

bool FocusNavigator::Confirm(Scene& scene) {
  showing_ = true;
  const UiDrawList list = UiDrawList::Build(scene);
  const std::vector<Selectable> all = Refresh(list);
  Node* f = focused_.Get();
  if (!f) return false;
  // The loop looks up the rectangle, whose centre becomes the click position; Candidates holds one
  // entry per node.
  for (const Selectable& s : all)
    if (s.node == f) EventSystem::Click(f, s.rect.Center(), -1);
  return true;
}

void FocusNavigator::OnInput(Scene& scene) {
  // Hiding comes first, so a frame with both touch and pad use ends with the focus showing, marked
  // as just appeared.
  if (Input::PointerOrKeyUsedThisFrame()) showing_ = false;
  if (Input::PadUsedThisFrame() && !showing_) showing_ = appeared_ = true;
  if (!showing_) return;
  struct Press {
    PadButton button;
    Direction dir;
  };
  static constexpr Press kDirs[] = {{PadButton::DpadUp, Direction::Up},
                                    {PadButton::DpadDown, Direction::Down},
                                    {PadButton::DpadLeft, Direction::Left},
                                    {PadButton::DpadRight, Direction::Right}};
  // Two directions pressed in one frame give two Move calls. The first clears appeared_, so the
  // second can already move the focus.
  for (const Press& p : kDirs)
    if (Input::GetPadButtonDown(p.button)) Move(scene, p.dir);
  // Cleared even without a d-pad press; otherwise a focus shown by another button would swallow
  // the first direction pressed in a later frame.
  appeared_ = false;
  if (Input::GetPadButtonDown(PadButton::South)) {
    Confirm(scene);
  } else {
    // Windows come and go: keep the frame on something that is there.
    const UiDrawList list = UiDrawList::Build(scene);
    Refresh(list);
  }
}

}  // namespace engine
