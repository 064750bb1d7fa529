/*
 * Turns raw input events into the state of one frame. The inject functions append events to a
 * queue in a process-wide InputState, and BeginFrame applies them in arrival order, clears the
 * queue and leaves the result for the readers, which never look at the queue. An event injected
 * after BeginFrame therefore shows up in the next frame. Key bindings live in a second static
 * object, and actions are resolved through it when they are queried. Nothing here takes a lock, so
 * sources, BeginFrame and readers have to run on one thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
using RawEvent = InputEvent;

constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);

// One row of the action table. The default keys only seed the bindings, while padButton is read
// from here on each query and cannot be rebound.
struct Action {
  std::string_view name;
  std::vector<Key> defaults;
  int padButton;  // -1: none
};
// A row's position is the action's index, and Bindings::keys is filled in the same order, so both
// are addressed with the number ActionIndex returns.
const std::vector<Action>& Actions() {
  static const std::vector<Action> a{
      {"MoveForward", {Key::W, Key::Up}, -1},
      {"MoveBack", {Key::S, Key::Down}, -1},
      {"MoveLeft", {Key::A, Key::Left}, -1},
      {"MoveRight", {Key::D, Key::Right}, -1},
      {"Jump", {Key::Space}, static_cast<int>(PadButton::South)},
      {"TurnLeft", {Key::Q}, -1},
      {"TurnRight", {Key::E}, -1},
      {"Cancel", {Key::Escape}, static_cast<int>(PadButton::East)},
      {"Menu", {}, static_cast<int>(PadButton::Start)},
  };
  return a;
}
// An unknown name throws instead of reading as "not pressed", so a misspelled action fails at its
// first query.
size_t ActionIndex(std::string_view name) {
  const auto& a = Actions();
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name == name) return i;
  throw std::invalid_argument("input: unknown action \"" + std::string(name) + "\"");
}
std::vector<std::vector<Key>> DefaultBindings() {
  std::vector<std::vector<Key>> b;
  for (const Action& a : Actions()) b.push_back(a.defaults);
  return b;
}

// Kept apart from InputState because Reset replaces that object as a whole and the player's
// bindings must outlive it.
struct Bindings {
  std::vector<std::vector<Key>> keys = DefaultBindings();
};
Bindings& B() {
  static Bindings b;
  return b;
}

// Two kinds of state share this struct: held, padHeld, padAxis and the touches carry over from
// frame to frame, while the pressed, released and used flags and scrollDelta describe one frame
// and are cleared by BeginFrame.
struct InputState {
  std::vector<RawEvent> queue;
  std::vector<Touch> touches;
  std::vector<int> endedLastFrame;
  std::array<bool, static_cast<size_t>(Key::Count)> held{};
  std::array<bool, static_cast<size_t>(Key::Count)> pressed{};
  std::array<bool, static_cast<size_t>(Key::Count)> released{};
  Vec2 scrollDelta{0, 0};
  Vec2 scrollPosition{0, 0};
  int width = 1280, height = 720;
  bool sourcesClosed = false;
  std::function<void(const std::vector<InputEvent>&)> tap;
  bool padConnected = false;
  std::array<bool, kPadButtons> padHeld{};
  std::array<bool, kPadButtons> padPressed{};
  std::array<bool, kPadButtons> padReleased{};
  std::array<float, kPadAxes> padAxis{};
  bool padUsed = false;
  bool pointerOrKeyUsed = false;
};
InputState& S() {
  static InputState s;
  return s;
}
// The pointer goes into the touches vector, so it is valid only until a touch is added or erased;
// BeginFrame looks the finger up again for each event.
Touch* FindTouch(int finger) {
  for (auto& t : S().touches)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Every source goes through here, so a closed input (playback) hears none of them.
void Enqueue(const RawEvent& e) {
  if (!S().sourcesClosed) S().queue.push_back(e);
}
}  // namespace

void Input::InjectTouchDown(int fingerId, Vec2 position) {
  Enqueue({RawEvent::Kind::Down, fingerId, position});
}
void Input::InjectTouchMove(int fingerId, Vec2 position) {
  Enqueue({RawEvent::Kind::Move, fingerId, position});
}
void Input::InjectTouchUp(int fingerId, Vec2 position) {
  Enqueue({RawEvent::Kind::Up, fingerId, position});
}
void Input::InjectKey(Key key, bool down) {
  Enqueue({RawEvent::Kind::Key, 0, {}, key, down});
}
void Input::InjectScroll(Vec2 position, Vec2 delta) {
  // Key::Space and false only fill the members that come before the scroll delta in the aggregate;
  // the Scroll case does not read them.
  Enqueue({RawEvent::Kind::Scroll, 0, position, Key::Space, false, delta});
}

void Input::SetFrameTap(std::function<void(const std::vector<InputEvent>&)> tap) {
  S().tap = std::move(tap);
}
void Input::SetSourcesClosed(bool closed) {
  S().sourcesClosed = closed;
}
void Input::InjectRecorded(const InputEvent& event) {
  // Pushes straight to the queue, past the check in Enqueue, so playback still gets through while
  // the sources are closed.
  S().queue.push_back(event);
}
Input::HeldState Input::Held() {
  const InputState& s = S();
  return {s.held, s.padConnected, s.padHeld, s.padAxis};
}
// Sets the held state without marking anything pressed. A key restored as held answers GetKey but
// not GetKeyDown, and a further down event for it is no new press either.
void Input::RestoreHeld(const HeldState& held) {
  InputState& s = S();
  s.held = held.keys;
  s.padConnected = held.padConnected;
  s.padHeld = held.padButtons;
  s.padAxis = held.padAxes;
}
void Input::InjectPadConnected(bool connected) {
  // The event has no member of its own for the connection, so keyDown carries it.
  RawEvent e{RawEvent::Kind::PadConnect};
  e.keyDown = connected;
  Enqueue(e);
}
void Input::InjectPadButton(PadButton button, bool down) {
  RawEvent e{RawEvent::Kind::PadButton};
  e.pad = static_cast<int>(button);
  e.keyDown = down;
  Enqueue(e);
}
void Input::InjectPadAxis(PadAxis axis, float value) {
  RawEvent e{RawEvent::Kind::PadAxis};
  e.pad = static_cast<int>(axis);
  const bool trigger = axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight;
  // The finite check comes first because std::clamp would let NaN through. A stick value of 1.7
  // becomes 1, a trigger value of -0.5 becomes 0, and NaN or an infinity becomes 0.
  e.value = std::isfinite(value) ? std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f) : 0.0f;
  Enqueue(e);
}

void Input::SetScreenSize(int width, int height) {
  // A size of at least 1 keeps code that divides by the width or height from dividing by zero.
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

void Input::Reset() {
  // The screen and whether a pad is plugged in are facts about the machine, not input to forget.
  const int w = S().width, h = S().height;
  const bool pad = S().padConnected;
  // So are a recorder's tap and a playback's closed sources.
  auto tap = std::move(S().tap);
  const bool closed = S().sourcesClosed;
  // Drops queued events that were never applied along with touches and held keys, and reports no
  // release for them. Whatever must survive has to be copied out above and put back below.
  S() = InputState{};
  S().width = w;
  S().height = h;
  S().padConnected = pad;
  S().tap = std::move(tap);
  S().sourcesClosed = closed;
}

// The order matters: flags of the previous frame are cleared first, then the queue is applied, so
// a flag that is set afterwards belongs to this frame.
void Input::BeginFrame() {
  InputState& s = S();
  // Touches that ended last frame are gone; the others start the frame as stationary.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  s.pressed.fill(false);
  s.released.fill(false);
  s.scrollDelta = Vec2(0);
  // The tap gets a reference to the live queue, which is emptied at the end of this function, so a
  // recorder has to copy what it wants to keep. The held state is still that of the previous frame
  // here.
  if (s.tap) s.tap(s.queue);
  s.padPressed.fill(false);
  s.padReleased.fill(false);
  s.padUsed = false;
  s.pointerOrKeyUsed = false;
  // Compares with padHeld before overwriting it, so only a change counts as an edge. Down and up
  // in one queue set both padPressed and padReleased and leave padHeld false, so a quick tap is
  // not lost; a repeated down adds no second press.
  auto setPadButton = [&s](size_t b, bool down) {
    if (down && !s.padHeld[b]) s.padPressed[b] = true;
    if (!down && s.padHeld[b]) s.padReleased[b] = true;
    s.padHeld[b] = down;
  };
  for (const RawEvent& e : s.queue) {
    switch (e.kind) {
      case RawEvent::Kind::Down: {
        Touch* t = FindTouch(e.finger);
        s.pointerOrKeyUsed = true;
        // A second down for a finger that is already tracked only moves the touch, which keeps one
        // entry per finger.
        if (!t) {
          s.touches.push_back(Touch{e.finger, e.position, Vec2(0), TouchPhase::Began});
        } else {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
        }
        break;
      }
      case RawEvent::Kind::Move:
        // Moves after the finger went up are ignored. A touch that began this frame keeps Began
        // even when it moves, so readers do not miss its start.
        if (Touch* t = FindTouch(e.finger); t && t->phase != TouchPhase::Ended) {
          // Deltas add up over the frame: from (10, 10) to (15, 10) and on to (15, 30) gives (5,
          // 0) + (0, 20) = (5, 20). The delta has to be taken before position is overwritten.
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
      case RawEvent::Kind::Up:
        // The touch stays in the list as Ended so readers can see it for this frame; the next
        // BeginFrame erases it. An up for an unknown finger does nothing.
        if (Touch* t = FindTouch(e.finger)) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        break;
      case RawEvent::Kind::Key: {
        size_t k = static_cast<size_t>(e.key);
        // Checked against held before held is updated, so the repeated down events of a key kept
        // down do not count as new presses.
        if (e.keyDown && !s.held[k]) s.pressed[k] = true;
        if (e.keyDown) s.pointerOrKeyUsed = true;
        if (!e.keyDown && s.held[k]) s.released[k] = true;
        s.held[k] = e.keyDown;
        break;
      }
      case RawEvent::Kind::Scroll:
        // Several turns in a frame are summed, but only the last pointer position is kept.
        s.scrollDelta += e.scroll;
        s.scrollPosition = e.position;
        break;
      case RawEvent::Kind::PadConnect:
        s.padConnected = e.keyDown;
        if (!e.keyDown) {
          // Going through setPadButton gives each held button its release edge, so code waiting
          // for GetPadButtonUp is not left hanging.
          for (size_t b = 0; b < kPadButtons; ++b) setPadButton(b, false);
          s.padAxis.fill(0.0f);
        }
        break;
      case RawEvent::Kind::PadButton:
        // A pad that sends events is there, even if its arrival was missed.
        s.padConnected = true;
        setPadButton(static_cast<size_t>(e.pad), e.keyDown);
        if (e.keyDown) s.padUsed = true;
        break;
      case RawEvent::Kind::PadAxis:
        s.padConnected = true;
        s.padAxis[static_cast<size_t>(e.pad)] = e.value;
        // Tests the raw value of the event: 0.15 does not count as use, 0.5 does. A stick held
        // still without sending new events leaves the flag false.
        if (std::fabs(e.value) > kPadDeadZone) s.padUsed = true;
        break;
    }
  }
  s.queue.clear();
}

int Input::TouchCount() {
  return static_cast<int>(S().touches.size());
}
const Touch& Input::GetTouch(int index) {
  // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and is
  // caught the same way.
  return S().touches.at(static_cast<size_t>(index));
}
const std::vector<Touch>& Input::Touches() {
  // This is the live list, which the next BeginFrame changes, so references to its elements should
  // not be kept across frames.
  return S().touches;
}
bool Input::GetKey(Key key) {
  return S().held[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(Key key) {
  return S().pressed[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(Key key) {
  return S().released[static_cast<size_t>(key)];
}
Vec2 Input::ScrollDelta() {
  return S().scrollDelta;
}
Vec2 Input::ScrollPosition() {
  return S().scrollPosition;
}

float Input::GetAxisRaw(std::string_view axis) {
  // GetButton also covers an action's fixed pad button, so each term is 1 when any of its inputs
  // is held. Opposite actions cancel to 0, and the clamp keeps a key plus a stick at 0.6 from
  // giving 1.6.
  auto held = [](std::string_view action) { return Input::GetButton(action) ? 1.0f : 0.0f; };
  if (axis == "Horizontal")
    return std::clamp(held("MoveRight") - held("MoveLeft") + GetPadAxis(PadAxis::LeftX), -1.0f, 1.0f);
  if (axis == "Vertical")
    return std::clamp(held("MoveForward") - held("MoveBack") + GetPadAxis(PadAxis::LeftY), -1.0f, 1.0f);
  if (axis == "LookHorizontal")
    return std::clamp(held("TurnRight") - held("TurnLeft") + GetPadAxis(PadAxis::RightX), -1.0f, 1.0f);
  return 0.0f;
}

bool Input::PadConnected() {
  return S().padConnected;
}
bool Input::GetPadButton(PadButton button) {
  return S().padHeld[static_cast<size_t>(button)];
}
bool Input::GetPadButtonDown(PadButton button) {
  return S().padPressed[static_cast<size_t>(button)];
}
bool Input::GetPadButtonUp(PadButton button) {
  return S().padReleased[static_cast<size_t>(button)];
}
float Input::GetPadAxis(PadAxis axis) {
  const float v = S().padAxis[static_cast<size_t>(axis)];
  const float a = std::fabs(v);
  if (a <= kPadDeadZone) return 0.0f;
  // Rescaling makes the output start at 0 on the edge of the dead zone instead of jumping to 0.2:
  // a raw -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and copysign makes it -0.5. The min matters for
  // values from RestoreHeld and InjectRecorded, which are not clamped on the way in.
  return std::copysign(std::min(1.0f, (a - kPadDeadZone) / (1.0f - kPadDeadZone)), v);
}
bool Input::PadUsedThisFrame() {
  return S().padUsed;
}
bool Input::PointerOrKeyUsedThisFrame() {
  return S().pointerOrKeyUsed;
}

const std::vector<std::string_view>& Input::ActionNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const Action& a : Actions()) n.push_back(a.name);
    return n;
  }();
  return names;
}
void Input::BindKeys(std::string_view action, std::vector<Key> keys) {
  // All keys are checked before anything is stored, so a throw leaves the old bindings in place.
  // The readers index their arrays with these values unchecked. An empty list is allowed and
  // leaves just the pad button, if the action has one.
  for (Key k : keys)
    if (static_cast<size_t>(k) >= static_cast<size_t>(Key::Count))
      throw std::invalid_argument("input: key out of range for action \"" + std::string(action) + "\"");
  B().keys[ActionIndex(action)] = std::move(keys);
}
const std::vector<Key>& Input::BoundKeys(std::string_view action) {
  // The reference shows later rebinding of this action, and ResetBindings replaces the lists, so
  // copy it to keep the old keys.
  return B().keys[ActionIndex(action)];
}
void Input::ResetBindings() {
  B().keys = DefaultBindings();
}
bool Input::GetButton(std::string_view action) {
  const size_t i = ActionIndex(action);
  for (Key k : B().keys[i])
    if (GetKey(k)) return true;
  const int pad = Actions()[i].padButton;
  return pad >= 0 && GetPadButton(static_cast<PadButton>(pad));
}
bool Input::GetButtonDown(std::string_view action) {
  const size_t i = ActionIndex(action);
  // Each bound key counts by itself: with W held, pressing Up reports MoveForward as pressed
  // again.
  for (Key k : B().keys[i])
    if (GetKeyDown(k)) return true;
  const int pad = Actions()[i].padButton;
  return pad >= 0 && GetPadButtonDown(static_cast<PadButton>(pad));
}

namespace {
// Must stay in the order of Key, since the enum value is the index. The array size comes from
// Key::Count, so a key added without a name still compiles and gets an empty one.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "W",      "A",         "S",          "D",        "Up",        "Down",    "Left",     "Right", "Space",
    "Escape", "Return",    "F11",        "Tab",      "Backspace", "B",       "C",        "E",     "F",
    "G",      "H",         "I",          "J",        "K",         "L",       "M",        "N",     "O",
    "P",      "Q",         "R",          "T",        "U",         "V",       "X",        "Y",     "Z",
    "Num0",   "Num1",      "Num2",       "Num3",     "Num4",      "Num5",    "Num6",     "Num7",  "Num8",
    "Num9",   "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "Comma", "Period",
    "Slash",  "Semicolon", "Minus",      "Equals"};
// Indexed by PadButton, with the same rule on order; the axis names below follow PadAxis.
constexpr std::array<std::string_view, kPadButtons> kPadButtonNames{
    "south",         "east",      "west",       "north",  "back",     "start",    "leftshoulder",
    "rightshoulder", "leftstick", "rightstick", "dpadup", "dpaddown", "dpadleft", "dpadright"};
constexpr std::array<std::string_view, kPadAxes> kPadAxisNames{"leftx",  "lefty",       "rightx",
                                                               "righty", "lefttrigger", "righttrigger"};
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}
// Returns the index of the first match as the enum value. On failure out is left untouched, so a
// caller can preset a default.
template <class E, size_t N>
bool FromName(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
  for (size_t i = 0; i < N; ++i)
    if (SameName(names[i], name)) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}
}  // namespace

std::string_view Input::KeyName(Key key) {
  const size_t i = static_cast<size_t>(key);
  // The "?" for values out of range is not in the table, so KeyFromName does not read it back as a
  // key.
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("?");
}
bool Input::KeyFromName(std::string_view name, Key& out) {
  return FromName(kKeyNames, name, out);
}
std::string_view Input::PadButtonName(PadButton button) {
  const size_t i = static_cast<size_t>(button);
  return i < kPadButtonNames.size() ? kPadButtonNames[i] : std::string_view("?");
}
bool Input::PadButtonFromName(std::string_view name, PadButton& out) {
  return FromName(kPadButtonNames, name, out);
}
std::string_view Input::PadAxisName(PadAxis axis) {
  const size_t i = static_cast<size_t>(axis);
  return i < kPadAxisNames.size() ? kPadAxisNames[i] : std::string_view("?");
}
bool Input::PadAxisFromName(std::string_view name, PadAxis& out) {
  return FromName(kPadAxisNames, name, out);
}

int Input::ScreenWidth() {
  return S().width;
}
int Input::ScreenHeight() {
  return S().height;
}

}  // namespace engine
