// The pointer forwarder driven through the real event system, as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiEventListener.h"

namespace {

// Builds one 400 by 400 pad on a canvas and records, as words in `calls`, the order in which the
// pad's listener callbacks fire. A test injects a touch into engine::Input and then runs a frame,
// because the touch reaches the listener through the scene's EventSystem. Expectations are read
// from `calls` once the last frame has run.
struct PointerFlow : ::testing::Test {
  engine::Scene scene;
  std::vector<std::string> calls;
  void SetUp() override {
    // Input state is static and outlives a test, so a finger left down earlier must not leak in.
    // The 1920 by 1080 screen makes (960, 540) its centre.
    engine::Input::Reset();
    engine::Input::SetScreenSize(1920, 1080);
    scene.GetOrAddSystem<engine::EventSystem>();
    engine::Node* canvas = scene.CreateNode("UiRoot");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* pad = canvas->CreateChild("pad");
    engine::RectTransform::Of(*pad).sizeDelta = {400, 400};
    pad->AddComponent<engine::Image>();
    UiEventListener* l = UiEventListener::Get(pad);
    l->OnPointDown = [this](const engine::PointerEventData&) { calls.push_back("down"); };
    l->OnPointUp = [this](const engine::PointerEventData&) { calls.push_back("up"); };
    l->OnBeginDragCall = [this](const engine::PointerEventData&) { calls.push_back("begin"); };
    l->OnDragCall = [this](const engine::PointerEventData&) { calls.push_back("drag"); };
    l->OnEndDragCall = [this](const engine::PointerEventData&) { calls.push_back("end"); };
    l->OnPointClick = [this](const engine::PointerEventData&) { calls.push_back("click"); };
  }
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
};

TEST_F(PointerFlow, ATapIsAClick) {
  engine::Input::InjectTouchDown(0, {960, 540});
  Frame();
  // The finger lifts 2 across and 1 down from the press, which is little enough to remain a tap:
  // no drag callback may appear.
  engine::Input::InjectTouchUp(0, {962, 541});
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(PointerFlow, AReleaseThatEndsADragIsNoClick) {
  engine::Input::InjectTouchDown(0, {960, 540});
  Frame();
  // Moves to x = 990, 1020 and 1050 with a frame after each, so the drag is seen as it grows.
  for (int i = 1; i <= 3; ++i) {
    engine::Input::InjectTouchMove(0, {960.0f + 30.0f * i, 540});
    Frame();
  }
  engine::Input::InjectTouchUp(0, {1050, 540});
  Frame();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "down");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "begin"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "up"), calls.end());
  // How many "drag" entries there are is left open; "end" must be the very last.
  EXPECT_EQ(calls.back(), "end");
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "click"), calls.end());
}

}  // namespace
