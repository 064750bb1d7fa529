#pragma once
// FocusNavigator: walks the UI with a game pad. The selectables are the nodes that take pointer clicks
// (buttons, tap areas) under a raycast-target graphic that a tap at their centre would really reach (not
// covered, not clipped away, interactable): those of the topmost window, and of the windows beneath it
// where it leaves them uncovered (a modal window's backdrop covers everything under it; a tab bar does not).
// The windows are the children of the root canvases. The d-pad moves the focus to the nearest
// selectable in the pressed direction; the south button presses the focused one as a tap would.
//
// The focus shows (a frame the UI painter draws around it) from the first pad use until a touch or a key:
// touch players never see it. When the focused node goes away or a new window comes up, the focus moves to
// the largest selectable of the topmost window. Windows that read the pad themselves (a round's HUD, where
// south jumps) are left out with IgnoreWindow.
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Node;
class Scene;
class UiDrawList;

class FocusNavigator final : public EngineSystem {
 public:
  enum class Direction { Up, Down, Left, Right };
  struct Selectable {
    Node* node = nullptr;
    UiRect rect;  // screen pixels
  };

  void OnInput(Scene& scene) override;
  /// After the event system (which starts the input frame), before the behaviours read the pad.
  int Order() const override { return -900; }

  /// The window's selectables are never focused, and the pad passes through to what reads it.
  void IgnoreWindow(Node* window);

  /// The focused node, when the focus is showing.
  Node* Focused() const;
  /// Screen rectangle of the focused node in this draw list (false: nothing focused or not drawn).
  bool FocusRect(const UiDrawList& list, UiRect& out) const;

  /// The selectables in `list`, in draw order (none while an ignored window is on top).
  std::vector<Selectable> Candidates(const UiDrawList& list) const;
  /// Nearest selectable from `from` in `dir`: distance along the direction plus twice the sideways
  /// offset, among those whose centre lies ahead, those within 45 degrees of the direction first.
  /// nullopt: none ahead.
  static std::optional<size_t> Neighbour(const std::vector<Selectable>& all, const UiRect& from,
                                         Direction dir);
  /// Moves the focus as the d-pad would. A press that makes the focus appear only shows it. Returns the
  /// node focused afterwards.
  Node* Move(Scene& scene, Direction dir);
  /// Presses the focused node as the south button would; false when nothing is focused.
  bool Confirm(Scene& scene);

 private:
  /// Keeps the focus on a candidate of the topmost window; returns the candidates.
  std::vector<Selectable> Refresh(const UiDrawList& list);

  bool showing_ = false;
  bool appeared_ = false;  // shown by this frame's pad use: its d-pad press only shows where the focus is
  Handle<Node> focused_;
  std::vector<Handle<Node>> ignored_;
};

}  // namespace engine
