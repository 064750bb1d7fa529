/*
 * Turns touches and scroll input into handler calls on UI nodes. OnInput walks the frame's
 * touches, and ProcessTouch keeps one PointerEventData per finger in pointers_ from Press through
 * Move to Release. A raycast over a freshly built draw list finds the node hit, and the search
 * then climbs to the nearest node with a matching handler. Handlers may destroy or disable things,
 * so the record holds handles and Execute checks each target again before calling it.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRoles.h"

namespace engine {

namespace {

template <class I>
constexpr uint32_t RoleOf() {
  if constexpr (std::is_same_v<I, IPointerDownHandler>) return UiRoles::kPointerDown;
  if constexpr (std::is_same_v<I, IPointerUpHandler>) return UiRoles::kPointerUp;
  if constexpr (std::is_same_v<I, IPointerClickHandler>) return UiRoles::kPointerClick;
  if constexpr (std::is_same_v<I, IBeginDragHandler>) return UiRoles::kBeginDrag;
  if constexpr (std::is_same_v<I, IDragHandler>) return UiRoles::kDrag;
  if constexpr (std::is_same_v<I, IEndDragHandler>) return UiRoles::kEndDrag;
  if constexpr (std::is_same_v<I, IScrollHandler>) return UiRoles::kScroll;
}

template <class I>
std::vector<I*> HandlersOn(const Node& node) {
  std::vector<I*> out;
  if (!node.ActiveInHierarchy()) return out;
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    Component* c = node.ComponentAt(i);
    // The role test comes first, so the dynamic_cast runs just for components that claim the role.
    if (c->IsRemoved() || !c->IsActiveAndEnabled() || !(UiRoles::Of(*c) & RoleOf<I>())) continue;
    if (I* h = dynamic_cast<I*>(c)) out.push_back(h);
  }
  return out;
}

/// The nearest node from `start` up that handles I.
template <class I>
Node* FindHandler(Node* start) {
  for (Node* n = start; n && !n->IsRoot(); n = n->Parent())
    if (!HandlersOn<I>(*n).empty()) return n;
  return nullptr;
}

/// Calls every I on `node`; returns whether there was one. The record is copied so a handler that
/// destroys things cannot pull it from under the others.
template <class I, class Fn>
bool Execute(Node* node, const PointerEventData& data, const char* what, Fn&& call) {
  if (!node) return false;
  const Handle<Node> alive(node);
  // Targets are collected as handles before the first call, so a component destroyed by an earlier
  // handler reads as null and is skipped.
  std::vector<Handle<Component>> targets;
  for (I* h : HandlersOn<I>(*node)) targets.emplace_back(dynamic_cast<Component*>(h));
  const PointerEventData copy = data;
  for (const Handle<Component>& t : targets) {
    Component* c = t.Get();
    if (!c || !alive || !c->IsActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<I*>(c), copy);
    } catch (const std::exception& e) {
      Log::Error("{} of {} on '{}' failed: {}", what, c->TypeName(), node->Path(), e.what());
    }
  }
  return !targets.empty();
}

/// Like Execute on the nearest handler from `start` up; returns the node that handled it.
template <class I, class Fn>
Node* ExecuteHierarchy(Node* start, const PointerEventData& data, const char* what, Fn&& call) {
  Node* n = FindHandler<I>(start);
  if (n) Execute<I>(n, data, what, call);
  return n;
}

void CallDown(IPointerDownHandler& h, const PointerEventData& e) {
  h.OnPointerDown(e);
}
void CallUp(IPointerUpHandler& h, const PointerEventData& e) {
  h.OnPointerUp(e);
}
void CallClick(IPointerClickHandler& h, const PointerEventData& e) {
  h.OnPointerClick(e);
}
void CallBeginDrag(IBeginDragHandler& h, const PointerEventData& e) {
  h.OnBeginDrag(e);
}
void CallDrag(IDragHandler& h, const PointerEventData& e) {
  h.OnDrag(e);
}
void CallEndDrag(IEndDragHandler& h, const PointerEventData& e) {
  h.OnEndDrag(e);
}
void CallScroll(IScrollHandler& h, const PointerEventData& e) {
  h.OnScroll(e);
}

}  // namespace

Node* EventSystem::RaycastNode(Scene& scene, Vec2 screen) {
  const UiDrawList list = UiDrawList::Build(scene);
  const UiDrawItem* hit = list.Raycast(screen);
  return hit ? hit->node : nullptr;
}

Node* EventSystem::ClickHandlerAbove(Node* start) {
  return FindHandler<IPointerClickHandler>(start);
}

void EventSystem::Click(Node* target, Vec2 position, int pointerId) {
  if (!target) return;
  const Handle<Node> alive(target);
  // Builds its own record and leaves pointers_ alone. There is no raycast and no climb to a
  // parent, so `target` itself must carry the handlers.
  PointerEventData p;
  p.pointerId = pointerId;
  p.position = p.pressPosition = position;
  p.pointerCurrentRaycast = p.rawPointerPress = p.pointerPress = alive;
  p.eligibleForClick = true;
  Execute<IPointerDownHandler>(target, p, "OnPointerDown", CallDown);
  if (!alive) return;
  Execute<IPointerUpHandler>(target, p, "OnPointerUp", CallUp);
  if (!alive) return;
  Execute<IPointerClickHandler>(target, p, "OnPointerClick", CallClick);
}

void EventSystem::OnInput(Scene& scene) {
  if (callsInputBeginFrame) Input::BeginFrame();
  // Copied: a handler may inject input or reload, which must not disturb this frame's walk.
  const std::vector<Touch> touches = Input::Touches();
  for (const Touch& t : touches) ProcessTouch(scene, t);
  if (Input::ScrollDelta() != Vec2(0)) ProcessScroll(scene, Input::ScrollPosition(), Input::ScrollDelta());
  // Fingers that vanished without an end (Input::Reset) are released without a click.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool present = false;
    for (const Touch& t : touches) present = present || t.fingerId == it->first;
    if (present) {
      ++it;
      continue;
    }
    PointerEventData p = it->second;
    it = pointers_.erase(it);
    Release(scene, p, true);
  }
}

Node* EventSystem::ProcessScroll(Scene& scene, Vec2 position, Vec2 delta) {
  PointerEventData data;
  data.position = position;
  data.scrollDelta = delta;
  Node* over = RaycastNode(scene, position);
  data.pointerCurrentRaycast = Handle<Node>(over);
  return ExecuteHierarchy<IScrollHandler>(over, data, "OnScroll", CallScroll);
}

void EventSystem::ProcessTouch(Scene& scene, const Touch& touch) {
  auto it = pointers_.find(touch.fingerId);
  if (it == pointers_.end()) {
    if (touch.phase == TouchPhase::Canceled) return;
    // A finger seen for the first time is pressed, even when it also moved or lifted in the same frame
    // (a quick tap between two frames): press where it went down.
    PointerEventData p;
    p.pointerId = touch.fingerId;
    // For a touch at (100, 50) with a delta of (10, 0), the press is at (90, 50) and the move
    // below then reports the (10, 0).
    p.position = touch.position - touch.deltaPosition;
    p.pressPosition = p.position;
    it = pointers_.emplace(touch.fingerId, p).first;
    Press(scene, it->second);
    // Press runs handlers, which may alter pointers_, so the entry is looked up again and the
    // touch dropped if it is gone.
    it = pointers_.find(touch.fingerId);
    if (it == pointers_.end()) return;
  }
  PointerEventData& p = it->second;
  const Vec2 target = touch.position;
  if (target != p.position) {
    p.delta = target - p.position;
    p.position = target;
    Move(p);
  } else {
    p.delta = Vec2(0);
  }
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
    // The entry is erased before the handlers run, so inside OnPointerUp, OnPointerClick and
    // OnEndDrag, Pointer() finds nothing for this finger. The copy keeps the data for them.
    PointerEventData done = p;
    pointers_.erase(touch.fingerId);
    Release(scene, done, touch.phase == TouchPhase::Canceled);
  }
}

void EventSystem::Press(Scene& scene, PointerEventData& p) {
  const UiDrawList list = UiDrawList::Build(scene);
  const UiDrawItem* hit = list.Raycast(p.position);
  Node* node = hit ? hit->node : nullptr;
  p.pointerCurrentRaycast = node;
  p.rawPointerPress = node;
  p.eligibleForClick = true;
  p.dragging = false;
  p.delta = Vec2(0);
  Node* pressed = ExecuteHierarchy<IPointerDownHandler>(node, p, "OnPointerDown", CallDown);
  // Without a down handler, the nearest click handler takes the press, so a node that handles just
  // clicks can still be clicked.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(node);
  p.pointerPress = pressed;
  // Found separately from the press, so a button can hold the press while a scroll view above it
  // stands ready to take the drag.
  p.pointerDrag = FindHandler<IDragHandler>(node);
}

void EventSystem::Move(PointerEventData& p) {
  Node* drag = p.pointerDrag.Get();
  if (!drag) return;
  if (!p.dragging) {
    // Measured from the press point, so slow moves add up. With a threshold of 10, an offset of
    // (6, 8) gives 100, which is not below 100, and the drag starts.
    const Vec2 d = p.position - p.pressPosition;
    if (glm::dot(d, d) < dragThreshold * dragThreshold) return;
    p.dragging = true;
    // A started drag rules out the click for this press, even if the finger comes back to where it
    // went down.
    p.eligibleForClick = false;
    Execute<IBeginDragHandler>(drag, p, "OnBeginDrag", CallBeginDrag);
    // The press target loses the press when another node takes the drag (a button inside a scroll view).
    if (Node* press = p.pointerPress.Get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, p, "OnPointerUp", CallUp);
      p.pointerPress.Reset();
    }
  }
  // Fetched again because OnBeginDrag may have destroyed the node. The move that starts a drag
  // also sends its first OnDrag.
  if (Node* d = p.pointerDrag.Get()) Execute<IDragHandler>(d, p, "OnDrag", CallDrag);
}

void EventSystem::Release(Scene& scene, PointerEventData& p, bool canceled) {
  const UiDrawList list = UiDrawList::Build(scene);
  const UiDrawItem* hit = list.Raycast(p.position);
  Node* over = hit ? hit->node : nullptr;
  p.pointerCurrentRaycast = over;
  Node* press = p.pointerPress.Get();
  Execute<IPointerUpHandler>(press, p, "OnPointerUp", CallUp);
  // The finger must lift over the pressed node, or over a descendant whose nearest click handler
  // is that node, so sliding off a button gives no click. A press target without a click handler
  // gets none either.
  if (!canceled && p.eligibleForClick && press && FindHandler<IPointerClickHandler>(over) == press)
    Execute<IPointerClickHandler>(press, p, "OnPointerClick", CallClick);
  // A cancelled touch gets here too, so a drag that began is also ended as long as its node still
  // exists.
  if (p.dragging) {
    if (Node* drag = p.pointerDrag.Get()) Execute<IEndDragHandler>(drag, p, "OnEndDrag", CallEndDrag);
  }
  p.dragging = false;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // The result points into pointers_, so it must not be kept past the finger's release.
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  const PointerEventData* p = Pointer(pointerId);
  // Judged by where the finger went down: one that started on the UI still counts after sliding
  // off, and one that slid onto it does not.
  return p && p->rawPointerPress.Raw() != nullptr;
}

}  // namespace engine
