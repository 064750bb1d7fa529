#include "engine/core/Input.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
using RawEvent = InputEvent;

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
};
InputState& S() {
  static InputState s;
  return s;
}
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

void Input::InjectTouchDown(int fingerId, Vec2 position) { Enqueue({RawEvent::Kind::Down, fingerId, position}); }
void Input::InjectTouchMove(int fingerId, Vec2 position) { Enqueue({RawEvent::Kind::Move, fingerId, position}); }
void Input::InjectTouchUp(int fingerId, Vec2 position) { Enqueue({RawEvent::Kind::Up, fingerId, position}); }
void Input::InjectKey(Key key, bool down) { Enqueue({RawEvent::Kind::Key, 0, {}, key, down}); }
void Input::InjectScroll(Vec2 position, Vec2 delta) {
  Enqueue({RawEvent::Kind::Scroll, 0, position, Key::Space, false, delta});
}

void Input::SetFrameTap(std::function<void(const std::vector<InputEvent>&)> tap) { S().tap = std::move(tap); }
void Input::SetSourcesClosed(bool closed) { S().sourcesClosed = closed; }
void Input::InjectRecorded(const InputEvent& event) { S().queue.push_back(event); }

void Input::SetScreenSize(int width, int height) {
  S().width = std::max(1, width);
  S().height = std::max(1, height);
}

void Input::Reset() {
  int w = S().width, h = S().height;
  auto tap = std::move(S().tap);
  const bool closed = S().sourcesClosed;
  S() = InputState{};
  S().width = w;
  S().height = h;
  S().tap = std::move(tap);
  S().sourcesClosed = closed;
}

void Input::BeginFrame() {
  InputState& s = S();
  // Touches that ended last frame are gone; the others start the frame as stationary.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  s.pressed.fill(false);
  s.released.fill(false);
  s.scrollDelta = Vec2(0);
  if (s.tap) s.tap(s.queue);
  for (const RawEvent& e : s.queue) {
    switch (e.kind) {
      case RawEvent::Kind::Down: {
        Touch* t = FindTouch(e.finger);
        if (!t) {
          s.touches.push_back(Touch{e.finger, e.position, Vec2(0), TouchPhase::Began});
        } else {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
        }
        break;
      }
      case RawEvent::Kind::Move:
        if (Touch* t = FindTouch(e.finger); t && t->phase != TouchPhase::Ended) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
      case RawEvent::Kind::Up:
        if (Touch* t = FindTouch(e.finger)) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        break;
      case RawEvent::Kind::Key: {
        size_t k = static_cast<size_t>(e.key);
        if (e.keyDown && !s.held[k]) s.pressed[k] = true;
        if (!e.keyDown && s.held[k]) s.released[k] = true;
        s.held[k] = e.keyDown;
        break;
      }
      case RawEvent::Kind::Scroll:
        s.scrollDelta += e.scroll;
        s.scrollPosition = e.position;
        break;
    }
  }
  s.queue.clear();
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::GetKey(Key key) { return S().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return S().pressed[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return S().released[static_cast<size_t>(key)]; }
Vec2 Input::ScrollDelta() { return S().scrollDelta; }
Vec2 Input::ScrollPosition() { return S().scrollPosition; }

float Input::GetAxisRaw(std::string_view axis) {
  auto held = [](Key k) { return Input::GetKey(k) ? 1.0f : 0.0f; };
  if (axis == "Horizontal") return std::clamp(held(Key::D) + held(Key::Right) - held(Key::A) - held(Key::Left), -1.0f, 1.0f);
  if (axis == "Vertical") return std::clamp(held(Key::W) + held(Key::Up) - held(Key::S) - held(Key::Down), -1.0f, 1.0f);
  return 0.0f;
}

int Input::ScreenWidth() { return S().width; }
int Input::ScreenHeight() { return S().height; }

}  // namespace engine
