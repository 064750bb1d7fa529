#pragma once
// Input: touches (the mouse is touch 0), keys and the two movement axes, for one frame at a time.
// Platform-independent state: sources (the SDL window, the automation console, tests) inject raw events; BeginFrame() turns them into
// this frame's state. Screen positions are in window pixels with (0, 0) at the bottom-left corner, like
// the UI's screen space.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  W, A, S, D, Up, Down, Left, Right, Space, Escape, Return, F11, Tab, Backspace,
  Count
};

/// One raw event as a source injected it; the input phase applies a frame's events in order.
struct InputEvent {
  enum class Kind { Down, Move, Up, Key, Scroll } kind = Kind::Down;
  int finger = 0;
  Vec2 position{0, 0};
  Key key = Key::Space;
  bool keyDown = false;
  Vec2 scroll{0, 0};
};

class Input {
 public:
  // --- sources ---
  /// A finger (or the mouse, id 0) goes down, moves or goes up at a screen position.
  static void InjectTouchDown(int fingerId, Vec2 position);
  static void InjectTouchMove(int fingerId, Vec2 position);
  static void InjectTouchUp(int fingerId, Vec2 position);
  static void InjectKey(Key key, bool down);
  /// The mouse wheel turned by `delta` notches (y > 0: away from the user, x > 0: to the right) while the
  /// pointer was at `position`.
  static void InjectScroll(Vec2 position, Vec2 delta);
  /// Screen size in pixels (the UI scales from it).
  static void SetScreenSize(int width, int height);
  /// Forget everything (tests, scene reload).
  static void Reset();

  // --- recording and playback ---
  /// Called at every BeginFrame with the events that frame applies, before they are applied (recorders).
  /// One tap at a time; an empty function removes it.
  static void SetFrameTap(std::function<void(const std::vector<InputEvent>&)> tap);
  /// While closed, the sources above are ignored and only InjectRecorded reaches the frame (playback).
  static void SetSourcesClosed(bool closed);
  static void InjectRecorded(const InputEvent& event);

  // --- frame ---
  /// Applies the events injected since the last call; called once per frame by the input phase.
  static void BeginFrame();

  // --- readers ---
  static int TouchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& Touches();
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  /// Wheel notches turned this frame (summed), and where the pointer was at the last turn.
  static Vec2 ScrollDelta();
  static Vec2 ScrollPosition();
  /// "Horizontal" (A/D, Left/Right) or "Vertical" (S/W, Down/Up): -1, 0 or 1. Unknown names give 0.
  static float GetAxisRaw(std::string_view axis);
  static int ScreenWidth();
  static int ScreenHeight();
};

}  // namespace engine
