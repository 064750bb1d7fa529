// Transform maths: Euler conventions, world/local conversions, re-parenting.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/ExpectCheck.h"

using namespace engine;

namespace {

// Checks rotation, transform and node lookup results against values worked out by hand. ExpectNear
// compares vectors one component at a time, so a failure names the axis that is off, and rotations
// are compared by the angle between them. Apart from the pure Euler test, each test builds its own
// Scene, links nodes into a parent chain and reads poses back through the child, which exercises
// the conversion between local and world space.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, YawTurnsForwardTowardsRightAndRoundTrips) {
  ExpectNear(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(EulerToQuat({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});  // pitch down
  ExpectNear(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  // One rotation can be written as several Euler triples, so the round trip compares quaternions
  // rather than the input angles.
  const Vec3 cases[] = {{10, 20, 30}, {0, 180, 0}, {350, 45, 5}, {80, 270, 120}, {0, 0, 0}, {270, 10, 0}};
  for (const Vec3& e : cases) {
    Quat q = EulerToQuat(e);
    Quat back = EulerToQuat(QuatToEuler(q));
    EXPECT_LT(AngleBetween(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    Vec3 out = QuatToEuler(q);
    // Angles come back in the half-open range 0 to 360: a full turn has to read as 0.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
    }
  }
}

TEST(TransformTest, WorldPoseFollowsTheParentChain) {
  Scene scene;
  Node* parent = scene.CreateNode("p");
  Node* child = scene.CreateNode("c", parent);
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  child->GetTransform().SetLocalPosition({0, 0, 1});
  // Scale, then rotation, then translation: (0,0,1) doubles to (0,0,2), yaw 90 turns it to
  // (2,0,0), and the parent's (10,0,0) gives (12,0,0).
  ExpectNear(child->GetTransform().Position(), {12, 0, 0});
  ExpectNear(child->GetTransform().Forward(), {1, 0, 0});
  child->GetTransform().SetPosition({10, 4, 0});
  // The inverse path: (10,4,0) less the parent's position is (0,4,0), the yaw leaves y alone, and
  // dividing by scale 2 gives (0,2,0).
  ExpectNear(child->GetTransform().LocalPosition(), {0, 2, 0});
  ExpectNear(parent->GetTransform().InverseTransformPoint(parent->GetTransform().TransformPoint({1, 2, 3})),
             {1, 2, 3});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
  Scene scene;
  Node* a = scene.CreateNode("a");
  Node* b = scene.CreateNode("b");
  Node* n = scene.CreateNode("n", a);
  a->GetTransform().SetLocalPosition({5, 0, 0});
  b->GetTransform().SetLocalPosition({0, 0, -3});
  b->GetTransform().SetLocalEulerAngles({0, 45, 0});
  n->GetTransform().SetLocalPosition({1, 1, 1});
  Vec3 world = n->GetTransform().Position();
  Quat rot = n->GetTransform().Rotation();
  n->SetParent(b);
  ExpectNear(n->GetTransform().Position(), world);
  EXPECT_LT(AngleBetween(n->GetTransform().Rotation(), rot), 0.01f);
  Vec3 localUnderB = n->GetTransform().LocalPosition();
  // With false the local numbers stay and the world pose changes. This also puts n under a again,
  // which the cycle check below relies on.
  n->SetParent(a, false);
  ExpectNear(n->GetTransform().LocalPosition(), localUnderB);
  ExpectNear(n->GetTransform().Position(),
             a->GetTransform().TransformPoint(n->GetTransform().LocalPosition()));
  EXPECT_CHECK_FAILS(a->SetParent(n), "under itself or its own descendant");
}

TEST(TransformTest, WorldVersionMovesWhenAnAncestorMoves) {
  Scene scene;
  Node* a = scene.CreateNode("a");
  Node* n = scene.CreateNode("n", a);
  auto before = n->GetTransform().WorldVersion();
  (void)n->GetTransform().Position();
  // The position was read before this move, so a world pose kept from that read would show up as
  // stale below.
  a->GetTransform().SetLocalPosition({0, 1, 0});
  EXPECT_NE(n->GetTransform().WorldVersion(), before);
  ExpectNear(n->GetTransform().Position(), {0, 1, 0});
}

TEST(NodeTest, FindsByPathNameAndTag) {
  Scene scene;
  Node* ui = scene.CreateNode("UiRoot");
  Node* back = ui->CreateChild("back");
  Node* title = back->CreateChild("title1");
  Node* text = title->CreateChild("Text");
  text->SetTag("Point");
  EXPECT_EQ(ui->Find("back/title1/Text"), text);
  EXPECT_EQ(ui->Find("back/missing/Text"), nullptr);
  EXPECT_EQ(scene.FindPath("UiRoot/back/title1"), title);
  EXPECT_EQ(text->Path(), "UiRoot/back/title1/Text");
  EXPECT_EQ(scene.FindWithTag("Point"), text);
  // Only the parent is switched off here; text counts as inactive through its ancestor.
  title->SetActive(false);
  EXPECT_EQ(scene.FindWithTag("Point"), nullptr) << "inactive nodes are not found by tag";
  EXPECT_EQ(scene.FindNode("back"), back);
}

}  // namespace
