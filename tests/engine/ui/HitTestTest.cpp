// Draw order and hit testing: what is drawn on top is what is hit.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;

namespace {

// Builds small panel scenes and checks that a hit query at a screen point agrees with the order
// and clipping in which the panels are drawn. Each test places panels by offsets from the canvas
// centre, (960, 540) on screen, then asks HitAt for the node under a point or builds a UiDrawList
// and inspects its items. Draw lists run back to front, so the last item is the top one. A list is
// a snapshot taken at Build, which is why tests that change the scene afterwards build a new one.
class HitTest : public uitest::UiScene {
 protected:
  Node* HitAt(Vec2 screen) { return EventSystem::RaycastNode(scene, screen); }
  static constexpr Vec2 kCentre{960, 540};
};

// A covers x 810 to 1010 and B covers 910 to 1110, so the centre at 960 lies in both. The child
// covers 830 to 870: the probe at 820 just misses it and finds A, while the one at 850 finds the
// child.
TEST_F(HitTest, LaterSiblingsAndChildrenAreOnTop) {
  Image* a = Panel("A", nullptr, {-50, 0}, {200, 200});
  Image* b = Panel("B", nullptr, {50, 0}, {200, 200});
  Image* child = Panel("child", a->GetNode(), {-60, 0}, {40, 40});
  EXPECT_EQ(HitAt(kCentre), b->GetNode());                      // overlap: the later sibling
  EXPECT_EQ(HitAt(kCentre + Vec2(-140, 0)), a->GetNode());      // only A there
  EXPECT_EQ(HitAt(kCentre + Vec2(-110, 0)), child->GetNode());  // a child over its parent
  EXPECT_EQ(HitAt(kCentre + Vec2(400, 0)), nullptr);

  // Moving B to the front of the sibling list puts it behind A, since later siblings draw over
  // earlier ones.
  b->GetNode()->SetAsFirstSibling();
  EXPECT_EQ(HitAt(kCentre), a->GetNode());

  // Items come depth first, a parent before its children: B, then A, then A's child.
  const UiDrawList list = UiDrawList::Build(scene);
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_EQ(list.Items()[0].graphic, b);
  EXPECT_EQ(list.Items()[1].graphic, a);
  EXPECT_EQ(list.Items()[2].graphic, child);
}

TEST_F(HitTest, HigherSortingOrderCanvasDrawsAndHitsFirst) {
  Image* low = Panel("low", nullptr, {0, 0}, {100, 100});
  Node* overlayNode = scene.CreateNode("Overlay");
  Canvas* overlay = overlayNode->AddComponent<Canvas>();
  // Both panels cover the same square on different canvases, so only canvas ordering can decide
  // the hit.
  Image* high = Panel("high", overlayNode, {0, 0}, {100, 100});
  // The overlay canvas comes later in the scene; order decides, then scene order breaks ties.
  canvas->sortingOrder = 5;
  overlay->sortingOrder = 1;
  EXPECT_EQ(HitAt(kCentre), low->GetNode());
  overlay->sortingOrder = 9;
  EXPECT_EQ(HitAt(kCentre), high->GetNode());
  // With both orders at 5 the tie goes to the overlay, because its node was created after the
  // fixture's canvas.
  overlay->sortingOrder = 5;
  EXPECT_EQ(HitAt(kCentre), high->GetNode());
  EXPECT_EQ(UiDrawList::Build(scene).Items().back().graphic, high);
}

// Each switch is restored before the next one is tried, so a miss on the top panel can have just
// one cause.
TEST_F(HitTest, NonTargetsInactiveAndDisabledGraphicsAreSkipped) {
  Image* under = Panel("under", nullptr, {0, 0}, {300, 300});
  Image* top = Panel("top", nullptr, {0, 0}, {100, 100});
  top->raycastTarget = false;
  EXPECT_EQ(HitAt(kCentre), under->GetNode());
  top->raycastTarget = true;
  top->SetEnabled(false);
  EXPECT_EQ(HitAt(kCentre), under->GetNode());
  top->SetEnabled(true);
  top->GetNode()->SetActive(false);
  EXPECT_EQ(HitAt(kCentre), under->GetNode());
  top->GetNode()->SetActive(true);
  EXPECT_EQ(HitAt(kCentre), top->GetNode());
  // Fully transparent graphics still take hits (invisible click catchers rely on it).
  top->SetAlpha(0.0f);
  EXPECT_EQ(HitAt(kCentre), top->GetNode());
}

struct GroupCase {
  const char* what;
  bool outerBlocks;
  bool innerBlocks;
  bool innerIgnoresParents;
  float outerAlpha;
  bool topHit;
};

// A graphic takes hits when its own group and the groups above it block; ignoreParentGroups ends
// that walk, so in the last row the outer group's false is not consulted. Alpha plays no part, as
// the second row shows with an outer alpha of 0.
TEST_F(HitTest, CanvasGroupsDecideWhetherASubtreeBlocks) {
  const GroupCase cases[] = {
      {"both block", true, true, false, 1.0f, true},
      {"transparent but blocking", true, true, false, 0.0f, true},
      {"outer group lets hits through", false, true, false, 1.0f, false},
      {"inner group lets hits through", true, false, false, 1.0f, false},
      {"inner group ignores the outer one", false, true, true, 1.0f, true},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    Image* under = Panel("under", nullptr, {0, 0}, {300, 300});
    Node* window = Box("window", nullptr, {0, 0}, {200, 200});
    CanvasGroup* outer = window->AddComponent<CanvasGroup>();
    outer->blocksRaycasts = c.outerBlocks;
    outer->SetAlpha(c.outerAlpha);
    Image* top = Panel("top", window, {0, 0}, {100, 100});
    CanvasGroup* inner = top->GetNode()->AddComponent<CanvasGroup>();
    inner->blocksRaycasts = c.innerBlocks;
    inner->ignoreParentGroups = c.innerIgnoresParents;
    EXPECT_EQ(HitAt(kCentre), c.topHit ? top->GetNode() : under->GetNode());
    // Destroy is followed by FlushDestroyed so that the next row starts without this row's panels.
    // Destroying the window takes the top panel with it.
    Node::Destroy(under->GetNode());
    Node::Destroy(window);
    scene.FlushDestroyed();
  }
}

// Group alphas multiply down the tree: 0.5 * 0.5 = 0.25. The item colour is image colour times
// tint times group alpha, giving red 1 * 0.5 = 0.5 and alpha 0.8 * 0.25 = 0.2. The item tint
// leaves out the image colour, so its alpha stays at 0.25.
TEST_F(HitTest, DrawListCombinesGroupAlphaAndTint) {
  Node* window = Box("window", nullptr, {0, 0}, {200, 200});
  window->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Node* inner = Box("inner", window, {0, 0}, {100, 100});
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Image* img = inner->AddComponent<Image>();
  img->color = Color(1, 0.5f, 0.25f, 0.8f);
  img->SetRendererTint(Color(0.5f, 1, 1, 1));
  const UiDrawList list = UiDrawList::Build(scene);
  ASSERT_EQ(list.Items().size(), 1u);
  const UiDrawItem& item = list.Items()[0];
  EXPECT_NEAR(item.color.r, 0.5f, 1e-6f);
  EXPECT_NEAR(item.color.g, 0.5f, 1e-6f);
  EXPECT_NEAR(item.color.a, 0.8f * 0.25f, 1e-6f);
  EXPECT_NEAR(item.tint.a, 0.25f, 1e-6f);
  // A centred 100x100 box reaches 50 each way from (960, 540); corner 0 is bottom-left and corner
  // 2 top-right.
  uitest::ExpectNear(item.corners[0], {910, 490});
  uitest::ExpectNear(item.corners[2], {1010, 590});
}

// Interactable and blocksRaycasts are independent: a disabled button still stops the hit from
// reaching the panel under it.
TEST_F(HitTest, NonInteractableButtonsStillBlockButDoNotClick) {
  Image* under = Panel("under", nullptr, {0, 0}, {300, 300});
  Node* window = Box("window", nullptr, {0, 0}, {200, 200});
  CanvasGroup* group = window->AddComponent<CanvasGroup>();
  Image* face = Panel("button", window, {0, 0}, {100, 100});
  Button* button = face->GetNode()->AddComponent<Button>();
  group->interactable = false;
  EXPECT_EQ(HitAt(kCentre), face->GetNode());
  EXPECT_FALSE(button->IsInteractable());
  // The disabled look is applied from the group's state at the next build.
  (void)UiDrawList::Build(scene);
  EXPECT_NEAR(face->RendererTint().a, button->disabledColor.a, 1e-6f);
  group->interactable = true;
  EXPECT_TRUE(button->IsInteractable());
  // The group allows interaction again here, so the button's own flag alone must be enough to
  // disable it.
  button->interactable = false;
  EXPECT_FALSE(button->IsInteractable());
  (void)under;
}

// The viewport covers x 860 to 1060 and the item 1010 to 1210, so the item shows only between 1010
// and 1060. The probe at 1020 falls in that strip; the one at 1120 is within the item but past the
// mask, and drops through to the big panel.
TEST_F(HitTest, MasksClipDrawingAndHits) {
  Image* under = Panel("under", nullptr, {0, 0}, {800, 800});
  Image* viewport = Panel("viewport", nullptr, {0, 0}, {200, 200});
  Mask* mask = viewport->GetNode()->AddComponent<Mask>();
  mask->showMaskGraphic = false;
  Image* item = Panel("item", viewport->GetNode(), {150, 0}, {200, 100});  // sticks out to the right

  EXPECT_EQ(HitAt(kCentre + Vec2(60, 0)), item->GetNode());       // inside the mask
  EXPECT_EQ(HitAt(kCentre + Vec2(160, 0)), under->GetNode());     // the clipped part is not hit
  EXPECT_EQ(HitAt(kCentre + Vec2(-60, 0)), viewport->GetNode());  // a hidden mask graphic still takes hits

  const UiDrawList list = UiDrawList::Build(scene);
  ASSERT_EQ(list.Items().size(), 3u);
  EXPECT_FALSE(list.Items()[1].visible);
  EXPECT_FALSE(list.Items()[1].clipped);  // the mask's own shape is not clipped by itself
  const UiDrawItem& clipped = list.Items()[2];
  EXPECT_TRUE(clipped.clipped);
  uitest::ExpectNear(clipped.clipRect.Min(), {860, 440});
  uitest::ExpectNear(clipped.clipRect.Max(), {1060, 640});

  // Nested clips intersect.
  Node* inner = Box("inner", item->GetNode(), {-80, 0}, {100, 100});
  // The inner box is centred at x 960 + 150 - 80 = 1030 and covers 980 to 1080. Cutting that with
  // the viewport's 860 to 1060 leaves 980 to 1060.
  inner->AddComponent<RectMask2D>();
  Image* deep = Panel("deep", inner, {0, 0}, {400, 400});
  const UiDrawList again = UiDrawList::Build(scene);
  // The inner box has no graphic and adds no item, so the deep panel is last in the list.
  const UiDrawItem& d = again.Items().back();
  ASSERT_EQ(d.graphic, deep);
  uitest::ExpectNear(d.clipRect.Min(), {980, 490});   // left edge from the inner clip
  uitest::ExpectNear(d.clipRect.Max(), {1060, 590});  // right edge from the viewport
}

// Hits come in the reverse of draw order, so the child C precedes its parent B, and A, drawn
// first, ends the list.
TEST_F(HitTest, RaycastAllListsTopMostFirst) {
  Image* a = Panel("A", nullptr, {0, 0}, {300, 300});
  Image* b = Panel("B", nullptr, {0, 0}, {200, 200});
  Image* c = Panel("C", b->GetNode(), {0, 0}, {100, 100});
  const UiDrawList list = UiDrawList::Build(scene);
  const auto hits = list.RaycastAll(kCentre);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]->graphic, c);
  EXPECT_EQ(hits[1]->graphic, b);
  EXPECT_EQ(hits[2]->graphic, a);
}

}  // namespace
