#pragma once
// Input: touches (the mouse is touch 0), keys and the two movement axes, for one frame at a time.
// Platform-independent state: sources (the SDL window, the automation console, tests) inject raw events;
// BeginFrame() turns them into this frame's state. A game controller (one pad: its buttons and axes) is
// injected the same way, so everything a player did passes through the inject functions. Actions ("MoveLeft",
// "Jump", "Cancel", ...) name the keys bound to them; the bindings can be changed at run time and survive
// Reset(). Screen positions are in window pixels with (0, 0) at the bottom-left corner, like the UI's screen
// space.
#include <array>
#include <cstddef>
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

// New keys go at the end (before Count): stored bindings and recorded input keep the numbers.
enum class Key {
  W,
  A,
  S,
  D,
  Up,
  Down,
  Left,
  Right,
  Space,
  Escape,
  Return,
  F11,
  Tab,
  Backspace,
  B,
  C,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  Comma,
  Period,
  Slash,
  Semicolon,
  Minus,
  Equals,
  Count
};

/// Game-controller buttons by position (south is A on an Xbox pad, cross on a PlayStation one).
enum class PadButton {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

/// Stick axes in -1..1: x grows to the right, y grows forward (stick pushed away from the player).
/// Triggers in 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// One raw event as a source injected it; the input phase applies a frame's events in order.
struct InputEvent {
  enum class Kind { Down, Move, Up, Key, Scroll, PadConnect, PadButton, PadAxis } kind = Kind::Down;
  int finger = 0;
  Vec2 position{0, 0};
  Key key = Key::Space;
  bool keyDown = false;
  Vec2 scroll{0, 0};
  int pad = 0;  // button or axis index
  float value = 0;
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
  /// A pad was plugged in (true) or the last one pulled out (false). Pulling it out releases its buttons
  /// and centres its sticks in the same frame, so nothing stays held.
  static void InjectPadConnected(bool connected);
  static void InjectPadButton(PadButton button, bool down);
  /// Values outside the axis' range are clamped.
  static void InjectPadAxis(PadAxis axis, float value);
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
  /// What is held down between frames: keys, the pad's presence, buttons and raw stick values. A recorder
  /// takes it when a round starts; playback puts it back, so a round that starts with a stick pushed or a
  /// key held plays the same (this frame's presses and releases are not part of it).
  struct HeldState {
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    bool padConnected = false;
    std::array<bool, static_cast<size_t>(PadButton::Count)> padButtons{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> padAxes{};
    bool operator==(const HeldState&) const = default;
  };
  static HeldState Held();
  static void RestoreHeld(const HeldState& held);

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
  /// Left stick (past its dead zone) added in, clamped to -1..1. "LookHorizontal": the right stick's x
  /// plus "TurnRight" minus "TurnLeft" keys.
  static float GetAxisRaw(std::string_view axis);

  /// Pad state. Axes read back with a dead zone: |v| below kPadDeadZone is 0, above it rescaled to 0..1.
  static constexpr float kPadDeadZone = 0.2f;
  static bool PadConnected();
  static bool GetPadButton(PadButton button);
  static bool GetPadButtonDown(PadButton button);
  static bool GetPadButtonUp(PadButton button);
  static float GetPadAxis(PadAxis axis);
  /// True when a pad button went down or a stick left its dead zone this frame (the pad is in use).
  static bool PadUsedThisFrame();
  /// True when a touch began or a key went down this frame (the player left the pad for them).
  static bool PointerOrKeyUsedThisFrame();

  // --- actions ---
  /// Actions and their default keys: MoveForward W Up, MoveBack S Down, MoveLeft A Left, MoveRight D Right,
  /// Jump Space, TurnLeft Q, TurnRight E, Cancel Escape. Pad buttons are fixed: Jump south, Cancel east,
  /// Menu start.
  static const std::vector<std::string_view>& ActionNames();
  /// Replaces an action's keys (throws std::invalid_argument for an unknown action).
  static void BindKeys(std::string_view action, std::vector<Key> keys);
  static const std::vector<Key>& BoundKeys(std::string_view action);
  /// Every action back to its default keys.
  static void ResetBindings();
  /// Held / pressed this frame through any bound key or the action's pad button.
  static bool GetButton(std::string_view action);
  static bool GetButtonDown(std::string_view action);

  /// "W", "Space", "Num1", "LeftShift", ...; KeyFromName is case-insensitive and returns false for
  /// unknown names.
  static std::string_view KeyName(Key key);
  static bool KeyFromName(std::string_view name, Key& out);
  static std::string_view PadButtonName(PadButton button);
  static bool PadButtonFromName(std::string_view name, PadButton& out);
  static std::string_view PadAxisName(PadAxis axis);
  static bool PadAxisFromName(std::string_view name, PadAxis& out);
  static int ScreenWidth();
  static int ScreenHeight();
};

}  // namespace engine
