// Layout groups and content size fitters place and size children.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiLayoutSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

class Layout : public uitest::UiScene {
 protected:
  // A 300x400 group at the canvas centre: its own rect runs from (-150, -200) to (150, 200).
  Node* Group() { return Box("group", nullptr, {0, 0}, {300, 400}); }
  void Rebuild(Node* n) { LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(n)); }
  static void ExpectRect(const UiRect& r, const UiRect& e) {
    ExpectNear(r.Min(), e.Min());
    ExpectNear(r.Size(), e.Size());
  }
};

TEST_F(Layout, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
  Node* g = Group();
  auto* v = g->AddComponent<VerticalLayoutGroup>();
  v->childControlWidth = v->childControlHeight = false;
  v->childForceExpandWidth = v->childForceExpandHeight = false;
  v->padding = Vec4(7, 0, 5, 0);  // left, right, top, bottom
  v->spacing = 10;
  Node* a = Box("a", g, {123, 456}, {100, 100});
  Node* hidden = Box("hidden", g, {0, 0}, {100, 100});
  hidden->SetActive(false);
  Node* b = Box("b", g, {0, 0}, {80, 50});
  Node* loose = Box("loose", g, {33, 44}, {10, 10});
  loose->AddComponent<LayoutElement>()->ignoreLayout = true;
  Rebuild(g);
  ExpectRect(Rt(a).RectInParent(), {-143, 95, 100, 100});
  ExpectRect(Rt(b).RectInParent(), {-143, 35, 80, 50});  // 10 below a; the inactive child takes no place
  ExpectNear(Rt(loose).AnchoredPosition(), {33, 44});    // left where it was
  EXPECT_FLOAT_EQ(v->PreferredSize(1), 5 + 100 + 10 + 50);
}

TEST_F(Layout, VerticalGroupAlignsChildrenItDoesNotSize) {
  Node* g = Group();
  auto* v = g->AddComponent<VerticalLayoutGroup>();
  v->childControlWidth = v->childControlHeight = false;
  v->childForceExpandWidth = v->childForceExpandHeight = false;
  v->childAlignment = TextAnchor::MiddleCenter;
  Node* a = Box("a", g, {0, 0}, {100, 100});
  Node* b = Box("b", g, {0, 0}, {50, 100});
  Rebuild(g);
  // 200 of content in 400: 100 above and below; each child centred across.
  ExpectRect(Rt(a).RectInParent(), {-50, 0, 100, 100});
  ExpectRect(Rt(b).RectInParent(), {-25, -100, 50, 100});
}

TEST_F(Layout, HorizontalGroupSharesExtraWidthByFlexibleSize) {
  Node* g = Group();
  auto* h = g->AddComponent<HorizontalLayoutGroup>();  // controls sizes and force-expands by default
  h->spacing = 0;
  Node* a = Box("a", g, {0, 0}, {10, 10});
  a->AddComponent<LayoutElement>()->preferredWidth = 100;
  Node* b = Box("b", g, {0, 0}, {10, 10});
  b->AddComponent<LayoutElement>()->preferredWidth = 50;
  Rebuild(g);
  // 150 left over, shared equally: 175 and 125; heights stretched to the group.
  ExpectRect(Rt(a).RectInParent(), {-150, -200, 175, 400});
  ExpectRect(Rt(b).RectInParent(), {25, -200, 125, 400});

  // Without force-expand and with too little room, children shrink from preferred towards min.
  h->childForceExpandWidth = false;
  Rt(g).sizeDelta.x = 100;
  a->GetComponent<LayoutElement>()->minWidth = 50;
  b->GetComponent<LayoutElement>()->minWidth = 0;
  Rebuild(g);
  // min total 50, preferred total 150, room 100: halfway from min to preferred.
  EXPECT_NEAR(Rt(a).Rect().width, 75, 1e-3f);
  EXPECT_NEAR(Rt(b).Rect().width, 25, 1e-3f);
}

TEST_F(Layout, HorizontalGroupCentresFixedSizeChildren) {
  Node* g = Group();
  auto* h = g->AddComponent<HorizontalLayoutGroup>();
  h->childControlWidth = h->childControlHeight = false;
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  h->childAlignment = TextAnchor::LowerCenter;
  h->spacing = 10;
  Node* a = Box("a", g, {0, 0}, {50, 20});
  Node* b = Box("b", g, {0, 0}, {50, 40});
  Rebuild(g);
  ExpectRect(Rt(a).RectInParent(), {-55, -200, 50, 20});
  ExpectRect(Rt(b).RectInParent(), {5, -200, 50, 40});
}

struct GridCase {
  const char* what;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  GridLayoutGroup::Constraint constraint;
  int count;
  int child;
  UiRect expect;
};

TEST_F(Layout, GridFillsCellsFromTheStartCorner) {
  const GridCase cases[] = {
      {"two columns, fifth child on row three",
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       4,
       {-150, 30, 100, 50}},
      {"two columns, second child beside the first",
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       1,
       {-40, 150, 100, 50}},
      {"columns first: second child below the first",
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Vertical,
       GridLayoutGroup::Constraint::FixedRowCount,
       3,
       1,
       {-150, 90, 100, 50}},
      {"from the lower right",
       GridLayoutGroup::Corner::LowerRight,
       GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount,
       2,
       0,
       {-40, 30, 100, 50}},
      // Flexible: as many 100-wide columns with 10 spacing as fit in 300 -> 2.
      {"flexible fits two columns",
       GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::Flexible,
       0,
       2,
       {-150, 90, 100, 50}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    Node* g = Group();
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    std::vector<Node*> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(Box("c" + std::to_string(i), g, {0, 0}, {7, 7}));
    Rebuild(g);
    ExpectRect(Rt(kids[static_cast<size_t>(c.child)]).RectInParent(), c.expect);
    Node::Destroy(g);
    scene.FlushDestroyed();
  }
}

TEST_F(Layout, ContentSizeFitterGrowsTheContentToItsChildren) {
  Node* content = Box("content", nullptr, {0, 0}, {300, 10});
  RectTransform& c = Rt(content);
  c.anchorMin = c.anchorMax = c.pivot = Vec2(0.5f, 1);
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  v->spacing = 4;
  v->padding = Vec4(0, 0, 10, 10);
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Box("row", content, {0, 0}, {300, 60});
  LayoutRebuilder::RebuildAll(scene);
  EXPECT_NEAR(c.Rect().height, 10 + 3 * 60 + 2 * 4 + 10, 1e-3f);
  // The last row ends exactly above the bottom padding.
  const UiRect last = Rt(content->Child(2)).RectInParent();
  EXPECT_NEAR(last.y, -c.Rect().height + 10, 1e-3f);
}

TEST_F(Layout, TextMeasurerFeedsPreferredSizes) {
  Text::SetMeasurer(
      [](const Text& t, float) { return Vec2(10.0f * static_cast<float>(t.text.size()), 30.0f); });
  Node* g = Group();
  auto* h = g->AddComponent<HorizontalLayoutGroup>();
  h->childForceExpandWidth = false;
  Node* label = Box("label", g, {0, 0}, {1, 1});
  label->AddComponent<Text>()->text = "abcd";
  Rebuild(g);
  Text::SetMeasurer(nullptr);
  EXPECT_NEAR(Rt(label).Rect().width, 40, 1e-3f);
}

}  // namespace

namespace {

/// Adds a row to its group in the late hooks, the last game code of a frame before drawing.
class LateRowAdder : public engine::Behaviour {
 public:
  engine::Node* added = nullptr;

 protected:
  void LateUpdate() override {
    if (added) return;
    added = GetScene().CreateNode("late", GetNode());
    auto& rt = engine::RectTransform::Of(*added);
    rt.sizeDelta = engine::Vec2(300, 50);
  }
};

}  // namespace

// Nothing draws here (no render system, as in a headless run): the frame still lays out every canvas, after
// the late hooks, so what game code changed in the frame is placed before anything would be drawn or hit.
TEST_F(Layout, EveryFrameLaysOutTheCanvasesWithoutDrawing) {
  Node* content = Box("content", nullptr, {0, 0}, {300, 10});
  RectTransform& c = Rt(content);
  c.anchorMin = c.anchorMax = c.pivot = Vec2(0.5f, 1);
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->childControlHeight = false;
  v->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Box("first", content, {0, 0}, {300, 60});
  auto* adder = content->AddComponent<LateRowAdder>();
  ASSERT_NE(scene.GetSystem<UiLayoutSystem>(), nullptr) << "a canvas joins the layout phase";

  scene.RunFrame(1.0f / 60.0f);
  ASSERT_NE(adder->added, nullptr);
  EXPECT_EQ(scene.GetSystem<UiLayoutSystem>()->Passes(), 1);
  EXPECT_NEAR(c.Rect().height, 110, 1e-3f) << "the fitter saw the row added in the late hooks";
  EXPECT_NEAR(Rt(adder->added).RectInParent().y, -110, 1e-3f) << "the row added late sits under the first";
}
