// Canvas scaling, anchors, pivots, nested transforms and the screen <-> UI <-> world conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

class Geometry : public uitest::UiScene {};

struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
  Vec2 canvasSize;
};

TEST_F(Geometry, CanvasFitsTheReferenceResolutionToTheScreen) {
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.0f, 1.0f, {1920, 1080}},
      {{1280, 720}, 0.0f, 2.0f / 3.0f, {1920, 1080}},
      {{1280, 720}, 1.0f, 2.0f / 3.0f, {1920, 1080}},
      {{1024, 768}, 0.0f, 1024.0f / 1920.0f, {1920, 1440}},
      {{1024, 768}, 1.0f, 768.0f / 1080.0f, {1440, 1080}},
      // A blend is geometric: the mean of the two scales in log space.
      {{1024, 768}, 0.5f, std::sqrt((1024.0f / 1920.0f) * (768.0f / 1080.0f)), {1662.77f, 1247.08f}},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Input::SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    ExpectNear(canvas->Size(), c.canvasSize, 0.05f);
    // A centred 100x100 box lands in the middle of the screen at the canvas scale.
    Node* box = Box("box", nullptr, {0, 0}, {100, 100});
    const UiRect r = Rt(box).ScreenRect();
    ExpectNear(r.Center(), c.screen * 0.5f);
    EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f);
    Node::Destroy(box);
    scene.FlushDestroyed();
  }
}

TEST_F(Geometry, ConstantPixelSizeUsesTheScaleFactor) {
  Input::SetScreenSize(1280, 720);
  canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 2.0f;
  ExpectNear(canvas->Size(), {640, 360});
}

struct AnchorCase {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  UiRect screen;  // at 1920x1080, scale 1, canvas from (0,0) to (1920,1080)
};

TEST_F(Geometry, AnchorsPivotAndSizeDeltaPlaceTheRect) {
  const AnchorCase cases[] = {
      {"point anchor bottom-left, pivot bottom-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {10, 20, 100, 50}},
      {"point anchor bottom-left, pivot top-right",
       {0, 0},
       {0, 0},
       {1, 1},
       {10, 20},
       {100, 50},
       {-90, -30, 100, 50}},
      {"point anchor top-right, centred pivot",
       {1, 1},
       {1, 1},
       {0.5f, 0.5f},
       {-50, -50},
       {100, 100},
       {1820, 980, 100, 100}},
      {"stretch both ways with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -20},
       {20, 10, 1880, 1060}},
      // Split anchors: the reference point is the anchor area's point at the pivot (here its top edge).
      {"stretch across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, {0, 990, 1920, 80}},
      {"left half, pivot left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {30, 0}, {0, 0}, {30, 0, 960, 1080}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = Box("n", nullptr, c.anchored, c.sizeDelta);
    RectTransform& rt = Rt(n);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    const UiRect r = rt.ScreenRect();
    ExpectNear(r.Min(), c.screen.Min());
    ExpectNear(r.Size(), c.screen.Size());
    // Corners come bottom-left, top-left, top-right, bottom-right.
    const auto corners = rt.ScreenCorners();
    ExpectNear(corners[0], c.screen.Min());
    ExpectNear(corners[2], c.screen.Max());
    ExpectNear(corners[1], {c.screen.x, c.screen.y + c.screen.height});
    Node::Destroy(n);
    scene.FlushDestroyed();
  }
}

TEST_F(Geometry, LocalPositionWritesMoveTheWidgetLikeAnchoredPosition) {
  Node* n = Box("n", nullptr, {0, 0}, {100, 100});
  RectTransform& rt = Rt(n);
  rt.anchorMin = rt.anchorMax = Vec2(0, 0);  // not the parent's pivot: the anchor reference counts
  const Vec2 before = rt.ScreenRect().Min();
  n->GetTransform().SetLocalPosition(Vec3(30, 40, 7));  // what a move tween writes
  ExpectNear(rt.AnchoredPosition(), {30, 40});
  ExpectNear(rt.ScreenRect().Min() - before, {30, 40});
  rt.SetAnchoredPosition({-5, 5});
  EXPECT_FLOAT_EQ(n->GetTransform().LocalPosition().z, 7.0f);  // z is left alone
  ExpectNear(Vec2(n->GetTransform().LocalPosition()), {-5, 5});
}

TEST_F(Geometry, ScaleAndRotationTurnAroundThePivotAndReachTheChildren) {
  Node* parent = Box("parent", nullptr, {100, 0}, {200, 200});
  Node* child = Box("child", parent, {50, 0}, {10, 10});
  parent->GetTransform().SetLocalScale(Vec3(2, 2, 1));
  // The parent's pivot stays put; the child's offset doubles with it.
  ExpectNear(Rt(parent).ScreenRect().Center(), {960 + 100, 540});
  ExpectNear(Rt(parent).ScreenRect().Size(), {400, 400});
  ExpectNear(Rt(child).ScreenRect().Center(), {960 + 100 + 100, 540});
  ExpectNear(Rt(child).ScreenRect().Size(), {20, 20});

  // A pivot at the corner: scaling grows the rect away from that corner.
  RectTransform& c = Rt(child);
  c.pivot = Vec2(0, 0);
  const Vec2 corner = c.ScreenRect().Min();
  child->GetTransform().SetLocalScale(Vec3(3, 3, 1));
  ExpectNear(c.ScreenRect().Min(), corner);
  ExpectNear(c.ScreenRect().Size(), {60, 60});

  // A quarter turn of the parent carries the child round to above the parent's pivot.
  c.pivot = Vec2(0.5f);
  child->GetTransform().SetLocalScale(Vec3(1));
  parent->GetTransform().SetLocalScale(Vec3(1));
  parent->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));
  ExpectNear(c.ScreenRect().Center(), {960 + 100, 540 + 50});
}

TEST_F(Geometry, NestedCanvasScaleAppliesAtAnotherScreenSize) {
  Input::SetScreenSize(1280, 720);  // scale 2/3
  Node* parent = Box("parent", nullptr, {300, 0}, {600, 600});
  Node* child = Box("child", parent, {0, 0}, {60, 30});
  RectTransform& c = Rt(child);
  c.anchorMin = c.anchorMax = Vec2(1, 1);  // the parent's top-right corner
  c.pivot = Vec2(1, 1);
  const float s = 2.0f / 3.0f;
  ExpectNear(c.ScreenRect().Max(), Vec2(640 + (300 + 300) * s, 360 + 300 * s));
  ExpectNear(c.ScreenRect().Size(), Vec2(60, 30) * s);
}

TEST_F(Geometry, PlainNodesGroupWithoutChangingTheRect) {
  Node* parent = Box("parent", nullptr, {0, 0}, {400, 200});
  Node* group = scene.CreateNode("group", parent);  // no RectTransform
  group->GetTransform().SetLocalPosition(Vec3(10, 0, 0));
  Node* child = Box("child", group, {0, 0}, {0, 0});
  RectTransform& c = Rt(child);
  c.anchorMin = Vec2(0);
  c.anchorMax = Vec2(1);  // stretches over the parent's rect, moved with the group
  ExpectNear(c.ScreenRect().Size(), {400, 200});
  ExpectNear(c.ScreenRect().Min(), {960 - 200 + 10, 540 - 100});
}

TEST_F(Geometry, OffsetsAndSizeWithCurrentAnchors) {
  Node* n = Box("n", nullptr, {0, 0}, {0, 0});
  RectTransform& rt = Rt(n);
  rt.anchorMin = Vec2(0);
  rt.anchorMax = Vec2(1);
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  ExpectNear(rt.ScreenRect().Min(), {10, 20});
  ExpectNear(rt.ScreenRect().Max(), {1920 - 30, 1080 - 40});
  rt.SetSizeWithCurrentAnchors(0, 500);
  EXPECT_NEAR(rt.Rect().width, 500, 1e-3f);
}

TEST_F(Geometry, ScreenPointsConvertIntoRects) {
  Input::SetScreenSize(1280, 720);
  Node* parent = Box("parent", nullptr, {-200, 100}, {400, 300});
  Node* ring = Box("ring", parent, {0, 0}, {100, 100});
  RectTransform& r = Rt(ring);
  r.anchorMin = r.anchorMax = Vec2(0, 0);
  parent->GetTransform().SetLocalScale(Vec3(1.5f, 1.5f, 1));

  const Vec2 screen(500, 420);
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screen, local));
  ExpectNear(r.Geometry().ToScreen(local), screen);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, r.ScreenRect().Center()));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, r.ScreenRect().Max() + Vec2(1)));

  // Centre the ring on a screen point, whatever its anchors and its parent's scale.
  Vec2 anchored;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToAnchoredPosition(r, screen, anchored));
  r.SetAnchoredPosition(anchored);
  ExpectNear(r.ScreenRect().Center(), screen);

  // A rect turned edge-on cannot take a point.
  parent->GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
  local = Vec2(-7);
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screen, local));
  ExpectNear(local, Vec2(-7));
}

TEST(WorldToScreen, ProjectsThroughTheCameraIntoItsViewport) {
  const Mat4 view = glm::lookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0));
  const Mat4 proj = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1000.0f);
  const UiRect viewport{0, 0, 1280, 720};
  const Vec3 centre = RectTransformUtility::WorldToScreenPoint(proj * view, viewport, Vec3(0, 0, 0));
  ExpectNear(Vec2(centre), {640, 360});
  EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
  // Up in the world is up on the screen; a point behind the camera has a negative depth.
  const Vec3 above = RectTransformUtility::WorldToScreenPoint(proj * view, viewport, Vec3(0, 1, 0));
  EXPECT_GT(above.y, 360.0f);
  EXPECT_NEAR(above.x, 640.0f, 1e-3f);
  EXPECT_LT(RectTransformUtility::WorldToScreenPoint(proj * view, viewport, Vec3(0, 0, 20)).z, 0.0f);
  // An offset viewport shifts the result.
  const Vec3 shifted =
      RectTransformUtility::WorldToScreenPoint(proj * view, UiRect{100, 50, 1280, 720}, Vec3(0));
  ExpectNear(Vec2(shifted), {740, 410});
}

}  // namespace
