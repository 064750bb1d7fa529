// The pad and the actions in engine::Input: what the injected pad events read back as, and how bound keys
// and pad buttons make the actions and axes the game reads.
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using namespace engine;

namespace {

// Drives the static engine::Input with injected events and reads back pads, keys, actions and
// axes. The tests inject first, then call BeginFrame, and only then read, because one-frame facts
// such as a button going down are settled there. Input state and bindings are shared by the whole
// process, so the fixture clears both before and after each test. The last test needs no frames
// and only checks names.
class InputPad : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::ResetBindings();
    Input::InjectPadConnected(false);
    Input::BeginFrame();
  }
  void TearDown() override {
    Input::InjectPadConnected(false);
    Input::Reset();
    Input::ResetBindings();
  }
};

TEST_F(InputPad, SticksReadBackPastTheirDeadZoneAndClamped) {
  struct Case {
    float injected, read;
  };
  // The expected values fit a dead zone of 0.2 with the rest stretched over the full range: 0.6
  // gives (0.6 - 0.2) / 0.8 = 0.5. Without the stretch the axis would jump as it leaves the dead
  // zone.
  const Case cases[] = {{0.0f, 0.0f},   {0.15f, 0.0f}, {-0.2f, 0.0f}, {0.6f, 0.5f},
                        {-0.6f, -0.5f}, {1.0f, 1.0f},  {3.0f, 1.0f},  {-7.0f, -1.0f}};
  for (const Case& c : cases) {
    Input::InjectPadAxis(PadAxis::LeftX, c.injected);
    Input::BeginFrame();
    EXPECT_NEAR(Input::GetPadAxis(PadAxis::LeftX), c.read, 1e-5f) << "injected " << c.injected;
  }
  Input::InjectPadAxis(PadAxis::TriggerLeft, -0.8f);  // triggers have no negative half
  Input::BeginFrame();
  EXPECT_EQ(Input::GetPadAxis(PadAxis::TriggerLeft), 0.0f);
}

TEST_F(InputPad, TheLeftStickFeedsTheMovementAxesBesideTheKeys) {
  Input::InjectPadAxis(PadAxis::LeftX, -1.0f);
  Input::InjectPadAxis(PadAxis::LeftY, 0.6f);
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.5f);
  Input::InjectKey(Key::W, true);  // stick and key together stay within -1..1
  Input::BeginFrame();
  // The stick's 0.5 and the key's 1 would add up to 1.5, so the sum is clamped.
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  Input::InjectKey(Key::W, false);
  Input::InjectPadAxis(PadAxis::RightX, 1.0f);
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("LookHorizontal"), 1.0f);
  Input::InjectKey(Key::Q, true);  // turn-left key against the stick
  Input::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("LookHorizontal"), 0.0f);
}

TEST_F(InputPad, PadButtonsAreTheirActionsAndPullingThePadOutLetsGo) {
  Input::InjectPadButton(PadButton::South, true);
  Input::InjectPadAxis(PadAxis::LeftY, 1.0f);
  Input::BeginFrame();
  EXPECT_TRUE(Input::PadConnected()) << "a pad that sends events is there";
  EXPECT_TRUE(Input::PadUsedThisFrame());
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Cancel"));
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetButtonDown("Jump")) << "down only in the frame it went down";
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::PadUsedThisFrame());

  // Losing the pad has to act as a release of all it held. South gets its up edge and the stick
  // returns to zero, although no such events were injected.
  Input::InjectPadConnected(false);
  Input::BeginFrame();
  EXPECT_FALSE(Input::PadConnected());
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::South));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "the stick must not stay pushed";

  // Events are taken again after the disconnect with no explicit reconnect before them.
  Input::InjectPadButton(PadButton::East, true);
  Input::InjectPadButton(PadButton::East, false);  // a tap between two frames still counts
  Input::InjectPadButton(PadButton::Start, true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetButtonDown("Cancel"));
  EXPECT_FALSE(Input::GetButton("Cancel"));
  EXPECT_TRUE(Input::GetButtonDown("Menu"));
}

TEST_F(InputPad, ReboundKeysReplaceTheDefaultsAndSurviveAReset) {
  Input::BindKeys("Jump", {Key::J});
  Input::BindKeys("MoveForward", {Key::I});
  // Reset clears what is pressed but keeps the bindings. Only ResetBindings brings the defaults
  // back.
  Input::Reset();
  Input::InjectKey(Key::Space, true);
  Input::InjectKey(Key::W, true);
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  Input::InjectKey(Key::J, true);
  Input::InjectKey(Key::I, true);
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);

  Input::ResetBindings();
  EXPECT_EQ(Input::BoundKeys("MoveForward"), (std::vector<Key>{Key::W, Key::Up}));
  EXPECT_THROW(Input::BindKeys("Fly", {Key::F}), std::invalid_argument);
  EXPECT_THROW(Input::BoundKeys("Fly"), std::invalid_argument);
}

// The round trip also proves the names distinct: if two keys shared one, at least one of them
// would read back as the other.
TEST(InputNames, EveryKeyAndPadNameReadsBack) {
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    Key k;
    ASSERT_TRUE(Input::KeyFromName(Input::KeyName(static_cast<Key>(i)), k)) << i;
    EXPECT_EQ(static_cast<size_t>(k), i);
  }
  for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i) {
    PadButton b;
    ASSERT_TRUE(Input::PadButtonFromName(Input::PadButtonName(static_cast<PadButton>(i)), b)) << i;
    EXPECT_EQ(static_cast<size_t>(b), i);
  }
  for (size_t i = 0; i < static_cast<size_t>(PadAxis::Count); ++i) {
    PadAxis a;
    ASSERT_TRUE(Input::PadAxisFromName(Input::PadAxisName(static_cast<PadAxis>(i)), a)) << i;
    EXPECT_EQ(static_cast<size_t>(a), i);
  }
  Key k;
  EXPECT_TRUE(Input::KeyFromName("space", k));
  EXPECT_EQ(k, Key::Space);
  // An unknown key name is reported by the return value, while an unknown action name throws.
  EXPECT_FALSE(Input::KeyFromName("Hyper", k));
}

}  // namespace
