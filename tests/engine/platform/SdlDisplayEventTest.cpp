// The window's event pump: mouse as touch 0 with the bottom-left origin, keys, quit. Needs a display
// (./test runs the suite under a virtual X server); skips without one.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/SdlDisplay.h"

using namespace engine;

namespace {

// Pushes made-up SDL events into the queue of a hidden 640 x 360 window and checks what they
// become in Input. Each step follows the same order: push the event, let PumpEvents translate it,
// then call Input::BeginFrame before reading touches or keys. The helpers fill in only the event
// fields these tests need. Without a usable display the tests are skipped, not failed.
struct SdlEvents : ::testing::Test {
  std::unique_ptr<SdlDisplay> display;
  void SetUp() override {
    if (!SdlDisplay::HasDisplay())
      GTEST_SKIP() << "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
    SdlDisplayConfig config;
    config.width = 640;
    config.height = 360;
    config.hidden = true;
    try {
      display = SdlDisplay::Open(config);
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
    Input::Reset();
    SDL_PumpEvents();
    // Opening a window can queue events of its own. They are pumped in and thrown away so that the
    // tests see only what they push.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL copies the event into its queue, so passing the address of a local is fine. A result of 1
  // means queued, and 0 means an event filter dropped it.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button data share storage in the SDL_Event union, so only the member that matches
    // the type may be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void KeyEvent(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    Push(e);
  }
};

TEST_F(SdlEvents, TheMouseIsTouchZeroWithTheOriginAtTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 60);
  ASSERT_TRUE(display->PumpEvents());
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  const Touch& down = Input::GetTouch(0);
  EXPECT_EQ(down.fingerId, 0);
  EXPECT_EQ(down.phase, TouchPhase::Began);
  // Window pixels scale to the drawable; y flips so that (0, 0) is the bottom-left corner.
  const float sx = static_cast<float>(display->Width()) / 640.0f,
              sy = static_cast<float>(display->Height()) / 360.0f;
  EXPECT_NEAR(down.position.x, 100 * sx, 1.5f);
  // A click 60 below the top of a 360-high window lies 360 - 60 = 300 above the bottom.
  EXPECT_NEAR(down.position.y, (360 - 60) * sy, 1.5f * sy + 1.0f);

  Mouse(SDL_MOUSEMOTION, 140, 60);
  ASSERT_TRUE(display->PumpEvents());
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The pointer went from 100 to 140, so the delta is 40 window pixels, scaled like the position.
  EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 40 * sx, 1.5f);

  Mouse(SDL_MOUSEBUTTONUP, 140, 60);
  ASSERT_TRUE(display->PumpEvents());
  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlEvents, KeysReachTheAxesAndTheJumpKeyAndQuitEndsThePump) {
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
  KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  ASSERT_TRUE(display->PumpEvents());
  Input::BeginFrame();
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  // Only Space is released. The up edge shows in the next input frame, where the key no longer
  // counts as held.
  KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE);
  ASSERT_TRUE(display->PumpEvents());
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(display->PumpEvents());
}

}  // namespace
