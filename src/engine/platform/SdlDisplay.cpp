/*
 * Runs the window, its GL context and its input through SDL2. Open initialises SDL, creates the
 * window and context and fills in the Impl that the instance methods share. PumpEvents drains
 * SDL's queue, converts positions, keys and pad input with the helpers below and injects them into
 * Input; focus and size changes stay latched in Impl until TakeFocusChange and TakeResize read and
 * clear them. A frame pumps, draws, saves a screenshot if one is wanted and then calls Present.
 * The destructor releases what Open and the pad events acquired.
 */
#include "engine/platform/SdlDisplay.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"

namespace engine {

// Holds raw SDL handles and has no destructor of its own; ~SdlDisplay releases them in the order
// SDL needs.
struct SdlDisplay::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  // -1 after losing focus or being minimised, +1 after gaining focus or being restored, 0 when
  // nothing is pending. The latest event wins: a loss and a gain in one pump report just +1.
  int focusChange = 0;
  bool resized = false;
  // Set from a left press to its release, so that plain hovering does not move touch 0.
  bool mouseDown = false;
  int frameCap = 0;
  GlApi api = GlApi::Desktop;
  // Performance counter reading taken at the end of the last capped Present; 0 means there was
  // none, so the first frame is not delayed.
  Uint64 lastPresent = 0;
  std::map<SDL_FingerID, int> fingers;                 // SDL finger -> our touch id (1, 2, ...)
  std::map<SDL_JoystickID, SDL_GameController*> pads;  // every pad plugged in acts as the one pad
  // Cached drawable size in pixels, changed only by RefreshSize. The coordinate conversions and
  // the screenshot depend on it.
  int drawW = 0, drawH = 0;

  // Compares with the cached size, so it can be called at will: only a real change raises
  // `resized` and tells Input.
  void RefreshSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (w != drawW || h != drawH) {
      drawW = w;
      drawH = h;
      resized = true;
      Input::SetScreenSize(w, h);
    }
  }
  // Window coordinates (top-left origin, screen units) -> drawable pixels, bottom-left origin.
  Vec2 ToPixels(int x, int y) const {
    // The window size differs from the drawable size on high-DPI screens. With a 1280x720 window
    // and a 2560x1440 drawable both scales are 2, so a click at (100, 50) becomes (200, 1440 -
    // 100) = (200, 1340).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    // The lower bound of 1 keeps a window reported with zero size from causing a division by zero.
    const float sx = static_cast<float>(drawW) / static_cast<float>(std::max(ww, 1));
    const float sy = static_cast<float>(drawH) / static_cast<float>(std::max(wh, 1));
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(drawH) - static_cast<float>(y) * sy);
  }
  // SDL gives finger positions as fractions of the window from the top left, so no window size is
  // needed: (0.25, 0.25) on a 1280x720 drawable gives (320, 540).
  Vec2 FingerToPixels(float nx, float ny) const {
    return Vec2(nx * static_cast<float>(drawW), (1.0f - ny) * static_cast<float>(drawH));
  }
  // Returns the finger's id, or gives a new finger the lowest free one, starting at 1 because the
  // mouse uses 0. If fingers 1 and 2 are down and 1 lifts, the next finger gets 1 while the other
  // keeps 2. An id stays taken until the SDL_FINGERUP case erases it.
  int FingerId(SDL_FingerID f) {
    auto it = fingers.find(f);
    if (it != fingers.end()) return it->second;
    int id = 1;
    for (;; ++id) {
      bool used = false;
      for (auto& [k, v] : fingers) used = used || v == id;
      if (!used) break;
    }
    fingers[f] = id;
    return id;
  }
};

namespace {
// Works on scancodes, which name physical key positions, so W, A, S and D stay in the same place
// on every keyboard layout. `out` is left untouched when the result is false, so callers must test
// the result before reading it.
bool MapKey(SDL_Scancode sc, Key& out) {
  switch (sc) {
    case SDL_SCANCODE_W:
      out = Key::W;
      return true;
    case SDL_SCANCODE_A:
      out = Key::A;
      return true;
    case SDL_SCANCODE_S:
      out = Key::S;
      return true;
    case SDL_SCANCODE_D:
      out = Key::D;
      return true;
    case SDL_SCANCODE_UP:
      out = Key::Up;
      return true;
    case SDL_SCANCODE_DOWN:
      out = Key::Down;
      return true;
    case SDL_SCANCODE_LEFT:
      out = Key::Left;
      return true;
    case SDL_SCANCODE_RIGHT:
      out = Key::Right;
      return true;
    case SDL_SCANCODE_SPACE:
      out = Key::Space;
      return true;
    case SDL_SCANCODE_ESCAPE:
      out = Key::Escape;
      return true;
    // Both Enter keys count as Return.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      out = Key::Return;
      return true;
    case SDL_SCANCODE_F11:
      out = Key::F11;
      return true;
    case SDL_SCANCODE_TAB:
      out = Key::Tab;
      return true;
    case SDL_SCANCODE_BACKSPACE:
      out = Key::Backspace;
      return true;
    case SDL_SCANCODE_B:
      out = Key::B;
      return true;
    case SDL_SCANCODE_C:
      out = Key::C;
      return true;
    case SDL_SCANCODE_E:
      out = Key::E;
      return true;
    case SDL_SCANCODE_F:
      out = Key::F;
      return true;
    case SDL_SCANCODE_G:
      out = Key::G;
      return true;
    case SDL_SCANCODE_H:
      out = Key::H;
      return true;
    case SDL_SCANCODE_I:
      out = Key::I;
      return true;
    case SDL_SCANCODE_J:
      out = Key::J;
      return true;
    case SDL_SCANCODE_K:
      out = Key::K;
      return true;
    case SDL_SCANCODE_L:
      out = Key::L;
      return true;
    case SDL_SCANCODE_M:
      out = Key::M;
      return true;
    case SDL_SCANCODE_N:
      out = Key::N;
      return true;
    case SDL_SCANCODE_O:
      out = Key::O;
      return true;
    case SDL_SCANCODE_P:
      out = Key::P;
      return true;
    case SDL_SCANCODE_Q:
      out = Key::Q;
      return true;
    case SDL_SCANCODE_R:
      out = Key::R;
      return true;
    case SDL_SCANCODE_T:
      out = Key::T;
      return true;
    case SDL_SCANCODE_U:
      out = Key::U;
      return true;
    case SDL_SCANCODE_V:
      out = Key::V;
      return true;
    case SDL_SCANCODE_X:
      out = Key::X;
      return true;
    case SDL_SCANCODE_Y:
      out = Key::Y;
      return true;
    case SDL_SCANCODE_Z:
      out = Key::Z;
      return true;
    case SDL_SCANCODE_0:
      out = Key::Num0;
      return true;
    case SDL_SCANCODE_1:
      out = Key::Num1;
      return true;
    case SDL_SCANCODE_2:
      out = Key::Num2;
      return true;
    case SDL_SCANCODE_3:
      out = Key::Num3;
      return true;
    case SDL_SCANCODE_4:
      out = Key::Num4;
      return true;
    case SDL_SCANCODE_5:
      out = Key::Num5;
      return true;
    case SDL_SCANCODE_6:
      out = Key::Num6;
      return true;
    case SDL_SCANCODE_7:
      out = Key::Num7;
      return true;
    case SDL_SCANCODE_8:
      out = Key::Num8;
      return true;
    case SDL_SCANCODE_9:
      out = Key::Num9;
      return true;
    case SDL_SCANCODE_LSHIFT:
      out = Key::LeftShift;
      return true;
    case SDL_SCANCODE_RSHIFT:
      out = Key::RightShift;
      return true;
    case SDL_SCANCODE_LCTRL:
      out = Key::LeftCtrl;
      return true;
    case SDL_SCANCODE_RCTRL:
      out = Key::RightCtrl;
      return true;
    case SDL_SCANCODE_LALT:
      out = Key::LeftAlt;
      return true;
    case SDL_SCANCODE_RALT:
      out = Key::RightAlt;
      return true;
    case SDL_SCANCODE_COMMA:
      out = Key::Comma;
      return true;
    case SDL_SCANCODE_PERIOD:
      out = Key::Period;
      return true;
    case SDL_SCANCODE_SLASH:
      out = Key::Slash;
      return true;
    case SDL_SCANCODE_SEMICOLON:
      out = Key::Semicolon;
      return true;
    case SDL_SCANCODE_MINUS:
      out = Key::Minus;
      return true;
    case SDL_SCANCODE_EQUALS:
      out = Key::Equals;
      return true;
    // Keys without a case are dropped before they reach Input; a new key needs a case here.
    default:
      return false;
  }
}

// SDL's button names follow the Xbox layout, while PadButton goes by position: A at the bottom is
// South, B on the right is East. As in MapKey, `out` is not written for buttons without a case.
bool MapPadButton(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::South;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::East;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::West;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::North;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      out = PadButton::LeftStick;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      out = PadButton::RightStick;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// SDL's sticks grow downwards; ours grow forward.
bool MapPadAxis(Uint8 a, Sint16 raw, PadAxis& out, float& value) {
  // Sticks span -32768..32767 and triggers 0..32767, so a full pull gives 1. There is no dead zone
  // or clamping here; a stick at -32768 lands a hair beyond -1.
  const float v = static_cast<float>(raw) / 32767.0f;
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      // A stick pushed fully forward arrives as -32767, so v is -1 and the value becomes +1.
      value = -v;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = PadAxis::RightX;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = PadAxis::RightY;
      value = -v;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::TriggerLeft;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::TriggerRight;
      value = v;
      return true;
    default:
      return false;
  }
}
}  // namespace

// A variable that is set but empty counts as absent, hence the look at its first character.
bool SdlDisplay::HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Leaves the window and context null; Open does the real work, which is why the constructor is
// private.
SdlDisplay::SdlDisplay() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const SdlDisplayConfig& config) {
  // Touch screens would also send synthetic mouse events; we read the fingers themselves.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The opposite direction: with this on, a mouse click would arrive a second time as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot open a window: SDL video: ") + SDL_GetError());
  // Pads are optional: without the subsystem the window still plays by touch and keys. Pads already
  // plugged in arrive as SDL_CONTROLLERDEVICEADDED events on the first pump.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warn("display: no game controllers ({})", SDL_GetError());
  // These attributes must be set before SDL_CreateWindow, because the window's pixel format is
  // chosen from them. The depth and stencil sizes are minimums.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  std::unique_ptr<SdlDisplay> d(new SdlDisplay());
  Impl& s = *d->impl_;
  // ALLOW_HIGHDPI lets the drawable have more pixels than the window has screen units, which is
  // why sizes go through RefreshSize and mouse positions through ToPixels.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // The DESKTOP variant keeps the desktop's video mode instead of switching to the configured
  // size.
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              config.width, config.height, flags);
  if (!s.window) {
    // Copied first, since the SDL call that follows could replace the error text.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot open a window: " + why);
  }
  // Desktop first unless ES is asked for; Auto falls back to ES where the driver offers only that.
  std::string why;
  // Sets the profile and both version numbers on each attempt, because attributes persist: a
  // failed 3.3 core attempt would otherwise leave its values for the ES one. Failure reasons are
  // collected in `why`, so with Auto the exception names both attempts.
  auto tryContext = [&](GlApi api) {
    const bool es = api == GlApi::Es;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context) {
      s.api = api;
    } else {
      if (!why.empty()) why += "; ";
      why += std::string(es ? "OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + SDL_GetError();
    }
    return s.context != nullptr;
  };
  // An explicit choice gets one attempt. For Auto, the || tries ES only when the desktop context
  // failed.
  const bool ok = config.api == GlApi::Es        ? tryContext(GlApi::Es)
                  : config.api == GlApi::Desktop ? tryContext(GlApi::Desktop)
                                                 : tryContext(GlApi::Desktop) || tryContext(GlApi::Es);
  if (!ok) {
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("cannot create an OpenGL context: " + why);
  }
  SDL_GL_MakeCurrent(s.window, s.context);
  // The swap interval belongs to the current context, so this has to follow MakeCurrent. Missing
  // vsync is logged and the window opens anyway.
  if (config.vsync && SDL_GL_SetSwapInterval(1) != 0)
    Log::Info("display: vsync unavailable ({})", SDL_GetError());
  // Set explicitly, because the interval a new context starts with is not guaranteed to be 0.
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  s.frameCap = config.frameCap;
  // The cache starts at 0x0, so this first call normally sees a change and passes the size to
  // Input. The flag is then cleared so that TakeResize does not report the opening size as a
  // resize.
  s.RefreshSize();
  s.resized = false;
  Log::Info("display: {}x{} window, {} ({})", s.drawW, s.drawH,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return d;
}

// Order matters: pads are closed before their subsystem goes, the context is deleted before its
// window, and video shuts down last.
SdlDisplay::~SdlDisplay() {
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
  // Open carries on when the controller subsystem fails to start, so it may not be running here.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Empties the queue even after a quit request, then returns false. The flag is local to the call,
// so the next pump starts again from true and the caller must act on the first false.
bool SdlDisplay::PumpEvents() {
  Impl& s = *impl_;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          s.focusChange = -1;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
          s.focusChange = +1;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          s.RefreshSize();
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          open = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from touches carry SDL_TOUCH_MOUSEID. Skipping them backs
        // up the hint set in Open, as the same touch also arrives as a finger event.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          s.mouseDown = true;
          Input::InjectTouchDown(0, s.ToPixels(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && s.mouseDown)
          Input::InjectTouchMove(0, s.ToPixels(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release with no recorded press is ignored, so touch 0 does not go up without having
        // gone down here.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && s.mouseDown) {
          s.mouseDown = false;
          Input::InjectTouchUp(0, s.ToPixels(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
          int mx = 0, my = 0;
          SDL_GetMouseState(&mx, &my);
          // With reversed scrolling SDL marks the event as flipped and its values have the
          // opposite sign; a y of -1 becomes +1, so Input sees one convention.
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          Input::InjectScroll(s.ToPixels(mx, my),
                              Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
        }
        break;
      case SDL_FINGERDOWN:
        Input::InjectTouchDown(s.FingerId(e.tfinger.fingerId), s.FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        Input::InjectTouchMove(s.FingerId(e.tfinger.fingerId), s.FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP: {
        // The id must be read before the erase: looking it up afterwards would register the finger
        // again.
        const int id = s.FingerId(e.tfinger.fingerId);
        s.fingers.erase(e.tfinger.fingerId);
        Input::InjectTouchUp(id, s.FingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat of a held key is dropped, so Input gets one press and one release.
        if (e.key.repeat) break;
        Key k;
        if (!MapKey(e.key.keysym.scancode, k)) break;
        const bool down = e.type == SDL_KEYDOWN;
        Input::InjectKey(k, down);
        // Input receives F11 as well. Toggling on the press alone keeps the release from switching
        // straight back.
        if (down && k == Key::F11) SetFullscreen(!IsFullscreen());
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index in this event but an instance id in the removal event, so the
        // map is keyed by the instance id asked from the opened pad.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (s.pads.count(id)) {
            // Opening a pad that is already open returns the same handle with a raised reference
            // count. This close drops the extra reference, and the handle in the map stays valid.
            SDL_GameControllerClose(pad);  // already open (added twice at start-up)
          } else {
            s.pads[id] = pad;
            Log::Info("display: game controller '{}' connected",
                      SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
            Input::InjectPadConnected(true);
          }
        } else {
          Log::Warn("display: cannot open game controller {}: {}", e.cdevice.which, SDL_GetError());
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        // A pad that could not be opened is not in the map, so its removal changes nothing.
        if (auto it = s.pads.find(e.cdevice.which); it != s.pads.end()) {
          SDL_GameControllerClose(it->second);
          s.pads.erase(it);
          Log::Info("display: game controller disconnected ({} left)", s.pads.size());
          // Pulling one of two pads out lets go of everything: the other one's held buttons come back with
          // its next events.
          Input::InjectPadConnected(false);
          if (!s.pads.empty()) Input::InjectPadConnected(true);
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        if (MapPadButton(e.cbutton.button, b)) Input::InjectPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        PadAxis a;
        float v = 0;
        if (MapPadAxis(e.caxis.axis, e.caxis.value, a, v)) Input::InjectPadAxis(a, v);
        break;
      }
      default:
        break;
    }
  }
  // Catches a change of the drawable size that no window event announced; when nothing changed it
  // does nothing.
  s.RefreshSize();
  return open;
}

// Swaps the buffers, then sleeps for what is left of the frame's time when a cap is set. Time
// already spent waiting for vsync in the swap counts towards the budget.
void SdlDisplay::Present() {
  Impl& s = *impl_;
  SDL_GL_SwapWindow(s.window);
  if (s.frameCap > 0) {
    // Frame pacing only: game time never reads this clock.
    const Uint64 freq = SDL_GetPerformanceFrequency();
    // Counter ticks per frame. At 1,000,000,000 ticks a second and a cap of 60 this is 16,666,666.
    const Uint64 budget = freq / static_cast<Uint64>(s.frameCap);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (s.lastPresent != 0 && now - s.lastPresent < budget) {
      // Rounded down to whole milliseconds: with 10,000,000 of those ticks used, 6,666,666 remain
      // and the wait is 6 ms.
      const Uint64 waitMs = (budget - (now - s.lastPresent)) * 1000 / freq;
      if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
    }
    // Read again after the delay, so that the sleep is not counted as part of the next frame.
    s.lastPresent = SDL_GetPerformanceCounter();
  }
}

// Exceptions from the size check, Bitmap and the PNG writer end up in the log and as a false
// result, so a failed screenshot does not stop the program.
bool SdlDisplay::SaveScreenshot(const std::string& path) {
  Impl& s = *impl_;
  try {
    if (s.drawW <= 0 || s.drawH <= 0) throw std::runtime_error("the window has no size");
    Bitmap img(s.drawW, s.drawH, 4);
    // Framebuffer 0 is the window itself. It stays bound afterwards, and the read buffer and pack
    // alignment also keep the values set here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must come without padding, because Bitmap stores them back to back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.drawW, s.drawH, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    // GL delivers the bottom row first, while Bitmap keeps the top row first.
    img.FlipVertically();
    // Alpha is every fourth byte, at 3, 7, 11 and so on. What drawing left there would make parts
    // of the PNG see-through, so it is set to opaque.
    for (size_t i = 3; i < img.Pixels().size(); i += 4) img.Pixels()[i] = 255;
    img.WritePng(path);
    Log::Info("screenshot written to {}", path);
    return true;
  } catch (const std::exception& e) {
    Log::Error("screenshot '{}' failed: {}", path, e.what());
    return false;
  }
}

GlApi SdlDisplay::Api() const {
  return impl_->api;
}

// Reading clears the value, so a change is handed to one caller once.
int SdlDisplay::TakeFocusChange() {
  const int f = impl_->focusChange;
  impl_->focusChange = 0;
  return f;
}

int SdlDisplay::Width() const {
  return impl_->drawW;
}
int SdlDisplay::Height() const {
  return impl_->drawH;
}

bool SdlDisplay::TakeResize() {
  const bool r = impl_->resized;
  impl_->resized = false;
  return r;
}

bool SdlDisplay::IsFullscreen() const {
  // The DESKTOP flag contains the plain full-screen bit, so this holds for either kind of full
  // screen.
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlDisplay::SetFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warn("display: full screen switch failed: {}", SDL_GetError());
  // Refreshes at once, so that Width and Height need not wait for the next pump; a failed switch
  // is only logged.
  impl_->RefreshSize();
}

void SdlDisplay::SetFrameCap(int fps) {
  // Negative values become 0, which Present takes as no cap.
  impl_->frameCap = std::max(0, fps);
}

}  // namespace engine
