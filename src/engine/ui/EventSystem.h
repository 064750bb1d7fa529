#pragma once
// EventSystem: turns touches (engine::Input; the mouse is touch 0) into pointer events on the UI. It is an
// engine system owned by the scene (scene.GetOrAddSystem<EventSystem>()); in the input phase it calls
// Input::BeginFrame() (unless told the shell does) and then, per touch:
//   down  -> hit test (UiDrawList, the order things are drawn in); OnPointerDown to the nearest down
//            handler from the hit node up; the press belongs to that node, else to the nearest click
//            handler; the drag target is the nearest drag handler.
//   move  -> once the finger is dragThreshold pixels from where it went down: OnBeginDrag (and the press
//            target, when it is not the drag target, gets OnPointerUp and loses the press); then OnDrag on
//            every frame it moves.
//   wheel -> OnScroll to the nearest scroll handler from the node under the pointer up.
//   up    -> OnPointerUp to the press target; OnPointerClick when no drag began and the nearest click
//            handler above the node now under the finger is the press target; OnEndDrag if dragging.
// A touch canceled by the platform ends like an up without a click. Handlers that throw are logged with
// their component and node, and the dispatch goes on.
#include <map>

#include "engine/core/EngineSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Node;
class Scene;

class EventSystem final : public EngineSystem {
 public:
  /// Pixels a finger must move from its press position before a drag begins.
  float dragThreshold = 10.0f;
  /// When false, the app shell calls Input::BeginFrame() itself before the input phase.
  bool callsInputBeginFrame = true;

  void OnInput(Scene& scene) override;
  /// First in the input phase: later input systems see this frame's touches.
  int Order() const override { return -1000; }

  /// Feeds one touch as Input would (the console and tests may drive pointers directly).
  void ProcessTouch(Scene& scene, const Touch& touch);
  /// Feeds one wheel turn at a screen point; returns the node that handled it (nullptr: none).
  Node* ProcessScroll(Scene& scene, Vec2 position, Vec2 delta);

  /// State of a finger that is down (nullptr when it is not).
  const PointerEventData* Pointer(int pointerId) const;
  /// True when the finger is down and its press hit a UI graphic.
  bool IsPointerOverUi(int pointerId) const;
  /// Node of the top-most hittable graphic under a screen point, or nullptr.
  static Node* RaycastNode(Scene& scene, Vec2 screen);
  /// The nearest node from `start` up that takes pointer clicks, or nullptr.
  static Node* ClickHandlerAbove(Node* start);
  /// Presses and releases `target` as a tap at `position` would, without a hit test (a pad confirming the
  /// focused button): down and up to its handlers, then the click.
  static void Click(Node* target, Vec2 position, int pointerId);

 private:
  void Press(Scene& scene, PointerEventData& p);
  void Move(PointerEventData& p);
  void Release(Scene& scene, PointerEventData& p, bool canceled);

  std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
