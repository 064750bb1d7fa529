// Window base, splash window, camera adapter and the pointer-event forwarder.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/CameraScale.h"
#include "game/core/ShowLogo.h"
#include "game/core/UiEventListener.h"
#include "game/core/Utils.h"

namespace {

// Small scenes check four pieces of the interface: a splash that fades, grows and closes itself,
// the clearing of a node's children, the fitting of a camera to the screen, and the forwarding of
// pointer events. The timed splash test steps its scene through this helper, in steps of 0.1 s
// unless told otherwise. The other tests act on their objects directly and run at most a single
// frame. Screen size is the one setting here that lives outside the scenes.
void Frames(engine::Scene& scene, int n, float dt = 0.1f) {
  for (int i = 0; i < n; ++i) scene.RunFrame(dt);
}

TEST(ShowLogoTest, FadesInGrowsAndClosesItselfWhenTheGrowthEnds) {
  engine::Scene scene;
  engine::Node* window = scene.CreateNode("ShowLogo");
  engine::Node* image = window->CreateChild("background")->CreateChild("Image");
  auto* logo = image->AddComponent<engine::Image>();
  logo->SetAlpha(0);
  // The window destroys itself while frames run, so a handle is kept: it can still be asked about
  // the node once that is gone, which a raw pointer could not.
  engine::Handle<engine::Node> handle(window);
  window->AddComponent<ShowLogo>();
  Frames(scene, 11);  // the fade lasts 1 s
  EXPECT_FLOAT_EQ(logo->GetAlpha(), 1.0f);
  float midScale = image->GetTransform().LocalScale().x;
  EXPECT_GT(midScale, 1.0f);
  EXPECT_LT(midScale, 1.2f);
  // 11 + 19 frames make 3.0 s and the window must still be there; two more make 3.2 s and it must
  // be gone.
  Frames(scene, 19);  // 3 s in all: not quite there
  EXPECT_TRUE(handle);
  Frames(scene, 2);
  EXPECT_TRUE(handle.IsGone()) << "the splash closes when its growth completes";
}

TEST(ViewBaseTest, ClearChildDeactivatesAtOnceAndRemovesAtTheEndOfTheFrame) {
  engine::Scene scene;
  engine::Node* root = scene.CreateNode("UiRoot");
  engine::Node* a = root->CreateChild("a");
  root->CreateChild("b");
  Utils::ClearChild(root);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(root->ChildCount(), 2u) << "still counted among the children this frame";
  scene.RunFrame(0.01f);
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST(CameraScaleTest, FitsOrthographicSizeOnPortraitScreensOnly) {
  struct Case {
    int w, h;
    float expected;
  };
  // Portrait means higher than wide: both 9:16 sizes give 5, while the square screen counts as not
  // portrait and keeps the 7 set below.
  const Case cases[] = {{1080, 1920, 5.0f}, {1920, 1080, 7.0f}, {720, 1280, 5.0f}, {1000, 1000, 7.0f}};
  for (const Case& c : cases) {
    engine::Scene scene;
    engine::Input::SetScreenSize(c.w, c.h);
    engine::Node* n = scene.CreateNode("cam");
    // The camera gets its size before anything becomes active, since CameraScale does its fitting
    // on activation; no frame is run before the check.
    n->SetActive(false);
    auto* cam = n->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 7.0f;
    n->AddComponent<CameraScale>();
    n->SetActive(true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.expected) << c.w << "x" << c.h;
  }
  // The screen size is static, so it would otherwise carry over from the last case into later
  // tests.
  engine::Input::SetScreenSize(1280, 720);
}

TEST(UiEventListenerTest, GetReturnsTheSameListenerAndClicksInsideADragAreDropped) {
  engine::Scene scene;
  engine::Node* n = scene.CreateNode("button");
  UiEventListener* l = UiEventListener::Get(n);
  EXPECT_EQ(UiEventListener::Get(n), l);
  EXPECT_EQ(n->GetComponents<UiEventListener>().size(), 1u);
  int clicks = 0, ups = 0;
  l->OnPointClick = [&](const engine::PointerEventData&) { ++clicks; };
  l->OnPointUp = [&](const engine::PointerEventData&) { ++ups; };
  engine::PointerEventData e;
  l->OnPointerUp(e);
  l->OnPointerClick(e);
  // The same event is sent again, now marked as part of a drag: the release still arrives, making
  // two, but the click is dropped and stays at one.
  e.dragging = true;
  l->OnPointerUp(e);
  l->OnPointerClick(e);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 1);
  l->OnPointDown = nullptr;
  l->OnPointerDown(e);  // unset callbacks are skipped
}

}  // namespace
