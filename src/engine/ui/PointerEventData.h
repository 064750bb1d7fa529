#pragma once
// PointerEventData: what a pointer handler is told about one finger (the mouse is finger 0).
// Positions in screen pixels, (0, 0) at the bottom-left.
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};       // now
  Vec2 delta{0, 0};          // movement since the previous frame
  Vec2 pressPosition{0, 0};  // where the finger went down
  Vec2 scrollDelta{0, 0};    // wheel notches (scroll events only; y > 0 is away from the user)
  bool dragging = false;     // a drag began (moved past the threshold) and has not ended
  /// Still a click candidate: false once a drag began.
  bool eligibleForClick = false;
  Handle<Node> pointerPress;           // node that took the press (down handler, else click handler)
  Handle<Node> rawPointerPress;        // node of the graphic hit at the press
  Handle<Node> pointerDrag;            // node that takes the drag events
  Handle<Node> pointerCurrentRaycast;  // node of the graphic under the pointer now (may be empty)
};

}  // namespace engine
