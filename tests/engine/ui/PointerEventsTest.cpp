// Touch sequences through Input and the scene's frame turn into the right pointer events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/ScrollRect.h"
#include "support/ExpectErrorLog.h"

using namespace engine;

namespace {

// Checks press, click and drag dispatch by hanging image panels on a canvas, injecting touches and
// comparing the resulting event order. A Recorder writes "node.event" strings to this shared list,
// so order across several nodes can be checked, and keeps its own copies of the event data for the
// details. An injected touch takes effect when a frame runs, so a test decides which touches fall
// into one frame. The list outlives the nodes and the tests, so the fixture empties it before a
// test starts.
std::vector<std::string> g_events;

// A game-style behaviour that listens to every pointer event of its node.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  void OnPointerDown(const PointerEventData& e) override { Log("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Log("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Log("click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Log("begin", e); }
  void OnDrag(const PointerEventData& e) override { Log("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Log("end", e); }
  std::vector<PointerEventData> seen;

 private:
  void Log(const char* what, const PointerEventData& e) {
    g_events.push_back(GetNode()->Name() + "." + what);
    seen.push_back(e);
  }
};

class PointerEvents : public uitest::UiScene {
 protected:
  // The base goes first because it resets Input and builds the canvas. The EventSystem is added
  // here since UiScene does not create one.
  void SetUp() override {
    UiScene::SetUp();
    g_events.clear();
    scene.GetOrAddSystem<EventSystem>();
  }
  // Puts an Image and a Recorder on one node: the image is what a touch can hit, the recorder what
  // hears about it. A null parent means the canvas, where pos counts from the middle of the
  // screen.
  Recorder* Target(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
    Image* img = Panel(name, parent, pos, size);
    return img->GetNode()->AddComponent<Recorder>();
  }
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
  // Injects finger 0 and runs one frame, so a Down followed by an Up is seen in two separate
  // frames. Tests that need two touches in the same frame inject them by hand.
  void Down(Vec2 p) {
    Input::InjectTouchDown(0, p);
    Frame();
  }
  void MoveTo(Vec2 p) {
    Input::InjectTouchMove(0, p);
    Frame();
  }
  void Up(Vec2 p) {
    Input::InjectTouchUp(0, p);
    Frame();
  }
  // Middle of the 1920x1080 test screen (1920 / 2, 1080 / 2); a panel at {0, 0} is centred here
  // and one at {300, 0} at x = 1260.
  static constexpr Vec2 kCentre{960, 540};
  using Events = std::vector<std::string>;
};

TEST_F(PointerEvents, DownThenUpOnTheSameTargetIsAClick) {
  Recorder* r = Target("A", {0, 0}, {200, 200});
  Down(kCentre);
  EXPECT_EQ(g_events, (Events{"A.down"}));
  Up(kCentre + Vec2(3, 0));  // a little wobble is no drag
  EXPECT_EQ(g_events, (Events{"A.down", "A.up", "A.click"}));
  ASSERT_EQ(r->seen.size(), 3u);
  // seen[2] is the click: it keeps the landing point in pressPosition, while position has moved on
  // by 3 px to the release point.
  uitest::ExpectNear(r->seen[2].pressPosition, kCentre);
  uitest::ExpectNear(r->seen[2].position, kCentre + Vec2(3, 0));
  EXPECT_FALSE(r->seen[2].dragging);
  EXPECT_EQ(r->seen[2].pointerPress.Get(), r->GetNode());
}

TEST_F(PointerEvents, ATapBetweenTwoFramesStillPressesWhereTheFingerLanded) {
  Target("A", {-300, 0}, {200, 200});
  Target("B", {300, 0}, {200, 200});
  Input::InjectTouchDown(0, kCentre + Vec2(300, 0));
  Input::InjectTouchUp(0, kCentre + Vec2(300, 0));
  // Down and up are both waiting when this one frame runs, so the press must not be lost just
  // because the finger has already lifted. A stays silent, since the touch landed on B.
  Frame();
  EXPECT_EQ(g_events, (Events{"B.down", "B.up", "B.click"}));
}

TEST_F(PointerEvents, DraggingPastTheThresholdIsADragAndNoClick) {
  Recorder* r = Target("A", {0, 0}, {400, 400});
  Down(kCentre);
  MoveTo(kCentre + Vec2(6, 0));  // below the 10 px threshold: nothing yet
  EXPECT_EQ(g_events, (Events{"A.down"}));
  // 30 px from the press passes the threshold, so begin and the first drag come in this same
  // frame. Its delta is 30 - 6 = 24, counted from the last move and not from the press.
  MoveTo(kCentre + Vec2(30, 0));
  MoveTo(kCentre + Vec2(50, 10));
  Up(kCentre + Vec2(50, 10));
  EXPECT_EQ(g_events, (Events{"A.down", "A.begin", "A.drag", "A.drag", "A.up", "A.end"}));
  // The drag events carry the movement since the previous frame; up and end still say "dragging".
  uitest::ExpectNear(r->seen[2].delta, {24, 0});
  uitest::ExpectNear(r->seen[3].delta, {20, 10});
  EXPECT_TRUE(r->seen[4].dragging);
  EXPECT_TRUE(r->seen[5].dragging);
}

TEST_F(PointerEvents, PressAndReleaseOnDifferentTargetsIsNoClick) {
  Target("A", {-300, 0}, {200, 200});
  Target("B", {300, 0}, {200, 200});
  EventSystem& es = *scene.GetSystem<EventSystem>();
  es.dragThreshold = 1000;  // keep it a press-release, not a drag
  Down(kCentre + Vec2(-300, 0));
  Up(kCentre + Vec2(300, 0));
  // The up goes to A, which took the press, although the finger lifts 600 px away over B; B hears
  // nothing at all.
  EXPECT_EQ(g_events, (Events{"A.down", "A.up"}));
}

TEST_F(PointerEvents, FingersAreTrackedApart) {
  Target("A", {-300, 0}, {200, 200});
  Target("B", {300, 0}, {200, 200});
  Input::InjectTouchDown(0, kCentre + Vec2(-300, 0));
  Input::InjectTouchDown(1, kCentre + Vec2(300, 0));
  Frame();
  Input::InjectTouchMove(1, kCentre + Vec2(340, 0));  // finger 1 drags, finger 0 stays
  Frame();
  Input::InjectTouchUp(0, kCentre + Vec2(-300, 0));
  Frame();
  Input::InjectTouchUp(1, kCentre + Vec2(340, 0));
  Frame();
  // A still gets its click while finger 1 is in mid-drag, so one finger's drag must not cancel
  // another's press. Finger 1 moved 40 px, over the threshold, so B finishes with up and end but
  // no click.
  EXPECT_EQ(g_events, (Events{"A.down", "B.down", "B.begin", "B.drag", "A.up", "A.click", "B.up", "B.end"}));
}

TEST_F(PointerEvents, EventsBubbleToTheNearestHandlerAbove) {
  Target("window", {0, 0}, {400, 400});
  Image* icon = Panel("icon", scene.FindNode("window"), {0, 0}, {50, 50});  // no handler of its own
  Down(kCentre);
  Up(kCentre);
  EXPECT_EQ(g_events, (Events{"window.down", "window.up", "window.click"}));
  EXPECT_EQ(scene.GetSystem<EventSystem>()->Pointer(0), nullptr);  // released
  (void)icon;
}

TEST_F(PointerEvents, ButtonsClickOnTapAndNotWhenNotInteractable) {
  Image* face = Panel("button", nullptr, {0, 0}, {200, 100});
  Button* button = face->GetNode()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Down(kCentre);
  EXPECT_NEAR(face->RendererTint().r, button->pressedColor.r, 1e-6f);  // pressed look while held
  Up(kCentre);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(face->RendererTint().r, button->normalColor.r, 1e-6f);
  button->SetInteractable(false);
  Down(kCentre);
  Up(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, CornerButtonsAreTappableOnAFourByThreeScreen) {
  Input::SetScreenSize(1024, 768);
  canvas->matchWidthOrHeight = 0.5f;
  Image* face = Panel("close", nullptr, {-60, -60}, {100, 100});
  RectTransform& r = Rt(face->GetNode());
  r.anchorMin = r.anchorMax = Vec2(1, 1);  // top-right corner of the screen
  Button* close = face->GetNode()->AddComponent<Button>();
  int clicks = 0;
  close->onClick.AddListener([&] { ++clicks; });
  // 60 canvas units in from each edge, at the canvas scale.
  const float s = canvas->ScaleFactor();
  const Vec2 centre(1024 - 60 * s, 768 - 60 * s);
  uitest::ExpectNear(r.ScreenRect().Center(), centre);
  // The button is 100 units wide, so its edges lie 50 units from the centre: 45 is inside and 55
  // outside. Multiplying by s turns units into pixels.
  Down(centre + Vec2(45 * s, 0));  // near its right edge
  Up(centre + Vec2(45 * s, 0));
  EXPECT_EQ(clicks, 1);
  Down(centre + Vec2(-55 * s, 0));  // just outside its left edge
  Up(centre + Vec2(-55 * s, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEvents, DraggingAButtonInsideAScrollViewScrollsAndDoesNotClick) {
  Node* view = Panel("view", nullptr, {0, 0}, {400, 400})->GetNode();
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  Node* content = Box("content", view, {0, 0}, {400, 1200});
  RectTransform& c = Rt(content);
  // Anchored and pivoted at its top edge, the content has y = 0 at the top of the view, and a
  // positive y is the distance scrolled.
  c.anchorMin = c.anchorMax = c.pivot = Vec2(0.5f, 1);
  scroll->content = &c;
  scroll->horizontal = false;
  // Without elastic pull or inertia the content's position depends on the finger alone, so the
  // distances below can be predicted.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Image* face = Panel("button", content, {0, -100}, {300, 100});
  Rt(face->GetNode()).anchorMin = Rt(face->GetNode()).anchorMax = Vec2(0.5f, 1);  // near the top, in view
  Button* button = face->GetNode()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frame();  // starts the scroll rect
  ASSERT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);

  const Vec2 onButton = Rt(face->GetNode()).ScreenRect().Center();
  Down(onButton);
  MoveTo(onButton + Vec2(0, 40));
  MoveTo(onButton + Vec2(0, 120));
  EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);  // the drag took the press away
  Up(onButton + Vec2(0, 120));
  EXPECT_EQ(clicks, 0);
  // The content follows the finger from where the drag began (40 px up), not from the press.
  EXPECT_NEAR(c.AnchoredPosition().y, 80.0f, 1e-3f);
  // 1200 of content in a 400 view leaves 800 to scroll, so 80 up takes the position from 1 to 0.9.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 80.0f / 800.0f, 1e-4f);
}

class Thrower : public Behaviour, public IPointerDownHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(PointerEvents, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  testsupport::ExpectErrorLog logged("OnPointerDown");
  Recorder* r = Target("A", {0, 0}, {200, 200});
  r->GetNode()->AddComponent<Thrower>();
  std::vector<std::string> errors;
  // The listener writes into the local errors vector by reference, so it has to be removed before
  // that vector goes away.
  const int id = engine::Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  Down(kCentre);
  Up(kCentre);
  engine::Log::RemoveListener(id);
  EXPECT_EQ(g_events, (Events{"A.down", "A.up", "A.click"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("OnPointerDown"), std::string::npos);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(PointerEvents, DestroyingTheTargetMidPressIsSafe) {
  Recorder* r = Target("A", {0, 0}, {200, 200});
  Down(kCentre);
  Node::Destroy(r->GetNode());
  Frame();  // destroyed at the end of this frame
  // r points to a destroyed component from here on, so the check relies on the names in g_events,
  // which are copies.
  Up(kCentre);
  EXPECT_EQ(g_events, (Events{"A.down"}));
}

TEST_F(PointerEvents, HandlersOnInactiveOrDisabledComponentsAreSkipped) {
  Target("under", {0, 0}, {400, 400});
  Recorder* top = Target("top", {0, 0}, {100, 100});
  top->SetEnabled(false);  // its graphic still takes the hit; the event goes on up to no one
  Down(kCentre);
  Up(kCentre);
  // The node "under" also covers the point but is a sibling of "top", not its parent, so bubbling
  // does not reach it.
  EXPECT_EQ(g_events, Events{});
}

}  // namespace
