// Scroll views: normalised position, clamping, inertia and clipping.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

class Scroll : public uitest::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    scene.GetOrAddSystem<EventSystem>();
    view = Panel("view", nullptr, {0, 0}, {400, 400})->GetNode();
    scroll = view->AddComponent<ScrollRect>();
    content = Box("content", view, {0, 0}, {400, 1000});
    RectTransform& c = Rt(content);
    c.anchorMin = c.anchorMax = c.pivot = Vec2(0.5f, 1);  // hangs from the top of the view
    scroll->content = &c;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vec2 p) { reported = p; });
    for (int i = 0; i < 10; ++i) {
      Image* row = Panel("row" + std::to_string(i), content, {0, -50.0f - 100.0f * i}, {400, 100});
      Rt(row->GetNode()).anchorMin = Rt(row->GetNode()).anchorMax = Vec2(0.5f, 1);
    }
  }
  void Frame() { scene.RunFrame(1.0f / 60.0f); }
  Node* view = nullptr;
  Node* content = nullptr;
  ScrollRect* scroll = nullptr;
  Vec2 reported{-1};
};

TEST_F(Scroll, NormalizedPositionRunsFromBottomToTop) {
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // showing the top
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 600.0f, 1e-3f);  // 1000 - 400 hidden
  EXPECT_NEAR(reported.y, 0.0f, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 450.0f, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
  // The axis that does not scroll stays where it is.
  scroll->SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(Rt(content).AnchoredPosition().x, 0.0f, 1e-3f);
}

TEST_F(Scroll, ViewportClipsTheContent) {
  ASSERT_NE(view->GetComponent<RectMask2D>(), nullptr);  // added because the view had no mask
  const UiRect clip = scroll->ClipRect();
  uitest::ExpectNear(clip.Min(), {760, 340});
  uitest::ExpectNear(clip.Max(), {1160, 740});
  const UiDrawList list = UiDrawList::Build(scene);
  for (const UiDrawItem& item : list.Items()) {
    if (item.node == view) continue;
    EXPECT_TRUE(item.clipped) << item.node->Name();
    EXPECT_EQ(item.clipRect, clip);
  }
  // Row 6 lies below the view: a tap there does not reach it.
  Node* row6 = content->Child(6);
  EXPECT_LT(Rt(row6).ScreenRect().Max().y, 340.0f);
  EXPECT_EQ(EventSystem::RaycastNode(scene, {960, 300}), nullptr);
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_EQ(EventSystem::RaycastNode(scene, Rt(row6).ScreenRect().Center()), row6);
}

TEST_F(Scroll, ClampedDragsStopAtTheEnds) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  Frame();
  Input::InjectTouchDown(0, {960, 400});
  Frame();
  Input::InjectTouchMove(0, {960, 380});  // drag down at the top: nothing to show above
  Frame();
  Input::InjectTouchMove(0, {960, 300});
  Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 0.0f, 1e-3f);
  Input::InjectTouchMove(0, {960, 1080});  // far up: stops at the bottom end
  Frame();
  Input::InjectTouchUp(0, {960, 1080});
  Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 600.0f, 1e-3f);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(Scroll, ElasticOverscrollSpringsBackAndInertiaSlowsDown) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  Frame();
  Input::InjectTouchDown(0, {960, 500});
  Frame();
  Input::InjectTouchMove(0, {960, 480});
  Frame();
  Input::InjectTouchMove(0, {960, 380});  // 100 px past the top
  Frame();
  const float over = Rt(content).AnchoredPosition().y;
  EXPECT_LT(over, 0.0f);
  EXPECT_GT(over, -100.0f);  // the rubber band gives less than the finger
  Input::InjectTouchUp(0, {960, 380});
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 0.0f, 0.5f);

  // A flick keeps going after release, slower and slower, within the content.
  Input::InjectTouchDown(0, {960, 400});
  Frame();
  for (int i = 1; i <= 5; ++i) {
    Input::InjectTouchMove(0, {960, 400.0f + 20.0f * i});
    Frame();
  }
  Input::InjectTouchUp(0, {960, 500});
  Frame();
  const float released = Rt(content).AnchoredPosition().y;
  const Vec2 v0 = scroll->Velocity();
  EXPECT_GT(v0.y, 0.0f);
  Frame();
  EXPECT_GT(Rt(content).AnchoredPosition().y, released);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(scroll->Velocity().y, v0.y);
}

}  // namespace

TEST_F(Scroll, WheelScrollsThePageUnderThePointerAndStopsAtTheEnds) {
  Frame();
  // Towards the user (negative notches) shows what lies further down: the content rises.
  Input::InjectScroll({960, 540}, {0, -2});
  Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 2 * scroll->scrollSensitivity, 1e-3f);
  EXPECT_NEAR(reported.y, 1.0f - 2 * scroll->scrollSensitivity / 600.0f, 1e-4f);
  Input::InjectScroll({960, 540}, {0, -50});  // far past the bottom: no rubber band, it stops
  Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 600.0f, 1e-3f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 600.0f, 1e-3f);
  Input::InjectScroll({960, 540}, {0, 1});
  Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 600.0f - scroll->scrollSensitivity, 1e-3f);
  // Outside the view the wheel reaches nothing.
  Input::InjectScroll({100, 100}, {0, 3});
  Frame();
  EXPECT_NEAR(Rt(content).AnchoredPosition().y, 600.0f - scroll->scrollSensitivity, 1e-3f);
}

TEST_F(Scroll, SidewaysListTakesTheOrdinaryWheel) {
  scroll->horizontal = true;
  scroll->vertical = false;
  RectTransform& c = Rt(content);
  c.anchorMin = c.anchorMax = c.pivot = Vec2(0, 0.5f);  // a row hanging from the view's left edge
  c.sizeDelta = Vec2(1000, 400);
  c.SetAnchoredPosition({0, 0});
  Frame();
  Input::InjectScroll({960, 540}, {0, -1});  // towards the user: on towards the right end
  Frame();
  EXPECT_NEAR(c.AnchoredPosition().x, -scroll->scrollSensitivity, 1e-3f);
  EXPECT_NEAR(c.AnchoredPosition().y, 0.0f, 1e-3f);
  Input::InjectScroll({960, 540}, {0, 5});  // back past the start: stops there
  Frame();
  EXPECT_NEAR(c.AnchoredPosition().x, 0.0f, 1e-3f);
}
