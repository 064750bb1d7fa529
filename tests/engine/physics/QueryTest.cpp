// Ray casts, line casts and overlaps: masks, triggers, ordering and freshness after transform writes.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// The distances in the tests come from this layout. Each wall is 1 m thick, so along +x the near
// faces lie at 1 (zone), 2.5 (near), 5.5 (ignored) and 8.5 (wood). The walls reach 2 m to each
// side in y and z, which leaves the y and z axes through the origin free for tests that add their
// own shapes.
class QueryTest : public PhysicsFixture {
 protected:
  // Three walls across the +x axis at 3, 6 and 9 m: Default, Ignore Raycast, Wood; and a trigger at 1.5 m.
  void SetUp() override {
    Box("near", Vec3(3, 0, 0), Vec3(1, 4, 4), 0);
    Box("ignored", Vec3(6, 0, 0), Vec3(1, 4, 4), Layers::kIgnoreRaycast);
    Box("wood", Vec3(9, 0, 0), Vec3(1, 4, 4), Layers::Require("Wood"));
    Node* zone = Box("zone", Vec3(1.5f, 0, 0), Vec3(1, 4, 4), Layers::Require("Fall"));
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
  }
  // Keeps the order of the hits, so comparing the result also checks the sorting.
  std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.node->Name());
    return out;
  }
};

TEST_F(QueryTest, ClosestHitReportsPointNormalDistanceAndCollider) {
  RaycastHit hit;
  // The direction has length 2, yet the distance below is 2.5 in world units: the length of the
  // direction must not scale the result. Ignoring triggers lets the ray pass the zone at 1 to 2.
  ASSERT_TRUE(World().Raycast(Vec3(0, 0.5f, 0), Vec3(2, 0, 0), &hit, 100.0f, kDefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.node->Name(), "near");
  EXPECT_EQ(hit.collider, scene.FindNode("near")->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(World().Raycast(Vec3(0, 0.5f, 0), Vec3(1, 0, 0), &hit, 2.4f, kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore))
      << "the wall is beyond the distance";
}

// One filter setting and the names it should let through, nearest first.
struct MaskCase {
  const char* name;
  std::vector<std::string> layers;  // empty: the default mask
  QueryTriggerInteraction triggers;
  std::vector<std::string> expected;
};

class QueryMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(QueryMaskTest, RaycastAllFiltersByLayerAndTriggerAndSortsByDistance) {
  const MaskCase& mc = GetParam();
  // A case with layers starts from an empty mask, so only the layers it names are hit and nothing
  // of the default mask remains.
  uint32_t mask = kDefaultRaycastLayers;
  if (!mc.layers.empty()) {
    mask = 0;
    for (auto& l : mc.layers) mask |= 1u << Layers::Require(l);
  }
  EXPECT_EQ(Names(World().RaycastAll(Vec3(0, 0, 0), Vec3(1, 0, 0), 50.0f, mask, mc.triggers)), mc.expected)
      << mc.name;
  RaycastHit hit;
  // The line ends at x = 50, well behind the last wall, so it can meet everything the ray above
  // meets.
  const bool any = World().Linecast(Vec3(0, 0, 0), Vec3(50, 0, 0), &hit, mask, mc.triggers);
  // Has to stop the test on a mismatch: with a hit where none is expected, front() below would be
  // called on an empty vector.
  ASSERT_EQ(any, !mc.expected.empty()) << mc.name;
  if (any) {
    EXPECT_EQ(hit.node->Name(), mc.expected.front()) << mc.name << ": the line cast hits the nearest";
  }
}

// The first case meets faces at 1, 2.5 and 8.5 and leaves out the one at 5.5. The test names are
// letters made from the index, a for the first case, because the descriptions contain spaces,
// which test names may not have.
INSTANTIATE_TEST_SUITE_P(
    Masks, QueryMaskTest,
    ::testing::Values(MaskCase{"default mask skips layer 2 and hits triggers",
                               {},
                               QueryTriggerInteraction::UseGlobal,
                               {"zone", "near", "wood"}},
                      MaskCase{
                          "triggers can be left out", {}, QueryTriggerInteraction::Ignore, {"near", "wood"}},
                      MaskCase{"an explicit mask may include layer 2",
                               {"Ignore Raycast", "Wood"},
                               QueryTriggerInteraction::Ignore,
                               {"ignored", "wood"}},
                      MaskCase{"a single layer", {"Wood"}, QueryTriggerInteraction::Collide, {"wood"}},
                      MaskCase{"a trigger's own layer", {"Fall"}, QueryTriggerInteraction::Collide, {"zone"}},
                      MaskCase{"no matching layer", {"Ladder"}, QueryTriggerInteraction::Collide, {}}),
    [](const auto& param) { return std::string(1, static_cast<char>('a' + param.index)); });

TEST_F(QueryTest, LinecastStopsAtItsEndPoint) {
  // The face is at 2.5: this line ends 0.1 before it and the next one 0.1 behind it. Passing null
  // for the hit is allowed when only the yes or no matters.
  EXPECT_FALSE(World().Linecast(Vec3(0, 0, 0), Vec3(2.4f, 0, 0), nullptr, kDefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(World().Linecast(Vec3(0, 0, 0), Vec3(2.6f, 0, 0), nullptr, kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(World().Linecast(Vec3(1, 0, 0), Vec3(1, 0, 0))) << "a zero-length line hits nothing";
}

// The mask 1u is layer 0 alone, which of the four boxes only the near wall is on, so a miss means
// that this wall has moved away. No frame runs until the size changes.
TEST_F(QueryTest, TransformWritesAreSeenByTheNextCastWithoutAStep) {
  Node* near = scene.FindNode("near");
  RaycastHit hit;
  ASSERT_TRUE(
      World().Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), &hit, 50.0f, 1u, QueryTriggerInteraction::Ignore));
  near->GetTransform().SetPosition(Vec3(0, 0, 20));  // out of the ray's way
  EXPECT_FALSE(
      World().Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), &hit, 50.0f, 1u, QueryTriggerInteraction::Ignore));
  ASSERT_TRUE(
      World().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), &hit, 50.0f, 1u, QueryTriggerInteraction::Ignore));
  // The wall is 4 m deep and centred at z = 20, so its face is at 20 - 2 = 18.
  EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
  near->GetTransform().SetLocalScale(Vec3(1, 1, 3));  // scales reach the shape too: 12 m deep now
  ASSERT_TRUE(
      World().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), &hit, 50.0f, 1u, QueryTriggerInteraction::Ignore));
  // Half of 12 m is 6, so the face comes forward to 20 - 6 = 14.
  EXPECT_NEAR(hit.distance, 14.0f, 1e-3f);
  // The new depth of 2 is still multiplied by the scale of 3, giving 6 m and a face at 20 - 3 =
  // 17.
  near->GetComponent<BoxCollider>()->SetSize(Vec3(1, 4, 2));  // a field change waits for the next step
  Frames(1);
  ASSERT_TRUE(
      World().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), &hit, 50.0f, 1u, QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 17.0f, 1e-3f);
}

TEST_F(QueryTest, MovingAnAncestorOrReparentingMovesTheCollidersBelowForTheNextCast) {
  // Gives the distance of the nearest layer 0 hit from the origin, or -1 for a miss. The near wall
  // is on that layer too, but it starts at x = 2.5 and rays along z pass it.
  auto cast = [this](Vec3 dir) {
    RaycastHit hit;
    return World().Raycast(Vec3(0, 0, 0), dir, &hit, 50.0f, 1u, QueryTriggerInteraction::Ignore)
               ? hit.distance
               : -1.0f;
  };
  // A wall two levels below a carrier node that holds no physics of its own.
  Node* carrier = scene.CreateNode("carrier");
  Node* arm = scene.CreateNode("arm", carrier);
  Node* wall = Box("wall", Vec3(0, 0, 10), Vec3(4, 4, 1), 0);
  // Both parents are still at the origin, so the wall stays at z = 10 and its face at 9.5.
  wall->SetParent(arm);
  EXPECT_NEAR(cast(Vec3(0, 0, 1)), 9.5f, 1e-3f);
  carrier->GetTransform().SetPosition(Vec3(0, 0, 5));
  EXPECT_NEAR(cast(Vec3(0, 0, 1)), 14.5f, 1e-3f) << "the grandparent's move reaches the wall";
  // Moved under another parent that then moves: the wall goes with its new parent, not the old one.
  Node* other = scene.CreateNode("other");
  wall->SetParent(other, false);  // keeps its local pose: z = 10 under "other" at the origin
  EXPECT_NEAR(cast(Vec3(0, 0, 1)), 9.5f, 1e-3f);
  carrier->GetTransform().SetPosition(Vec3(0, 0, 30));
  EXPECT_NEAR(cast(Vec3(0, 0, 1)), 9.5f, 1e-3f) << "the old parent's moves no longer carry it";
  // The wall is now at -20 + 10 = -10, behind the origin, so the forward cast misses and the
  // backward one meets the face at -9.5.
  other->GetTransform().SetPosition(Vec3(0, 0, -20));
  EXPECT_LT(cast(Vec3(0, 0, 1)), 0.0f);
  EXPECT_NEAR(cast(Vec3(0, 0, -1)), 9.5f, 1e-3f);
  // The counts must follow the wall when it changes parent. The arm still hangs below the carrier,
  // but it holds no collider, so nothing is counted there.
  EXPECT_EQ(carrier->GetTransform().WatchedBelow(), 0);
  EXPECT_EQ(other->GetTransform().WatchedBelow(), 1);
}

TEST_F(QueryTest, BodiesAreHitThroughTheirOwnCollidersLayers) {
  Node* runner = scene.CreateNode("runner");
  runner->GetTransform().SetPosition(Vec3(0, 5, 0));
  Node* head = runner->CreateChild("head");
  head->SetLayer(Layers::Require("Ai"));
  head->GetTransform().SetLocalPosition(Vec3(0, 1, 0));
  head->AddComponent<SphereCollider>();
  Node* body = runner->CreateChild("torso");
  body->AddComponent<BoxCollider>();
  // The body sits on the parent and is added after both child colliders, which must still become
  // part of it.
  auto* rb = runner->AddComponent<RigidBody>();
  rb->SetKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), &hit, 50.0f, 1u << Layers::Require("Ai")));
  // The hit names the node of the collider, while rigidBody names the body further up.
  EXPECT_EQ(hit.node, head);
  EXPECT_EQ(hit.rigidBody, rb);
  ASSERT_TRUE(World().Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), &hit, 50.0f, 1u));
  EXPECT_EQ(hit.node, body) << "the head is on another layer, so the ray goes on to the torso";
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouches) {
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs) out.push_back(c->GetNode()->Name());
    return out;
  };
  // The sphere spans x 1.7 to 2.7 and so touches the zone, which ends at 2, and the near wall,
  // which starts at 2.5. The zone is closer to the centre (0.2 against 0.3) but comes second, so
  // the list is not sorted by distance.
  EXPECT_EQ(names(World().OverlapSphere(Vec3(2.2f, 0, 0), 0.5f)), (std::vector<std::string>{"near", "zone"}));
  EXPECT_EQ(names(World().OverlapSphere(Vec3(2.2f, 0, 0), 0.5f, kAllLayers, QueryTriggerInteraction::Ignore)),
            (std::vector<std::string>{"near"}));
  EXPECT_TRUE(World().OverlapSphere(Vec3(0, 10, 0), 1.0f).empty());
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(QueryTest, ACastIgnoringItsCasterGoesThroughItAndHitsWhatIsBehind) {
  // A runner (a body with a child collider) with the ray starting inside it; its hat sphere stands in
  // the ray's way ahead of it (x 1..2), before the wall at x 2.5.
  Node* runner = scene.CreateNode("runner");
  runner->GetTransform().SetPosition(Vec3(0.5f, 0.5f, 0));
  runner->AddComponent<CapsuleCollider>();
  Node* hat = runner->CreateChild("hat");
  hat->GetTransform().SetLocalPosition(Vec3(1, 0, 0));
  hat->AddComponent<SphereCollider>();
  runner->AddComponent<RigidBody>()->SetKinematic(true);
  RaycastHit hit;
  // The ray starts inside the capsule of the runner and the first hit is the hat, so a shape is
  // not reported from within.
  ASSERT_TRUE(World().Raycast(Vec3(0.5f, 0.5f, 0), Vec3(1, 0, 0), &hit, 100.0f, kDefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.node, hat);
  // Ignoring the runner also skips the colliders of its children, otherwise the hat would stop the
  // ray again.
  ASSERT_TRUE(World().Raycast(Vec3(0.5f, 0.5f, 0), Vec3(1, 0, 0), &hit, 100.0f, kDefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore, runner));
  EXPECT_EQ(hit.node->Name(), "near");
  // The same as the first hit of RaycastAll that is not the runner.
  for (const RaycastHit& h : World().RaycastAll(Vec3(0.5f, 0.5f, 0), Vec3(1, 0, 0), 100.0f,
                                                kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
    // Applies the same rule by hand, the node itself and everything below it, and compares only
    // the first hit that is left.
    if (h.node == runner || h.node->IsChildOf(runner)) continue;
    EXPECT_EQ(h.collider, hit.collider);
    EXPECT_FLOAT_EQ(h.distance, hit.distance);
    break;
  }
  // The line ends at x = 2, before the wall at 2.5, so the hat is all it can hit and ignoring the
  // runner leaves nothing.
  EXPECT_TRUE(World().Linecast(Vec3(0.5f, 0.5f, 0), Vec3(2, 0.5f, 0), &hit, kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(World().Linecast(Vec3(0.5f, 0.5f, 0), Vec3(2, 0.5f, 0), &hit, kDefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore, runner));
}

TEST_F(QueryTest, OfTwoHitsAtTheSameDistanceTheOlderColliderWins) {
  // Two boxes whose faces meet the ray at the same distance; created younger first, so order of creation
  // and order in the broadphase differ.
  Node* younger = Box("twinA", Vec3(0, 20, 0), Vec3(2, 1, 2), 0);
  Node* older = Box("twinB", Vec3(0, 20, 0), Vec3(2, 1, 2), 0);
  // The tie is decided by instance id, so the test first makes sure that the box created first has
  // the lower one.
  ASSERT_LT(younger->GetComponent<BoxCollider>()->InstanceId(),
            older->GetComponent<BoxCollider>()->InstanceId());
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast(Vec3(0, 30, 0), Vec3(0, -1, 0), &hit, 50.0f));
  const std::vector<RaycastHit> all = World().RaycastAll(Vec3(0, 30, 0), Vec3(0, -1, 0), 50.0f);
  // Guards front() below. Both top faces are at y = 20.5, 9.5 m from the start, so both boxes
  // belong in the list.
  ASSERT_GE(all.size(), 2u);
  // The single cast and the full list must break the tie in the same way.
  EXPECT_EQ(hit.collider, all.front().collider);
  EXPECT_EQ(hit.node, younger) << "lower instance id first";
}

}  // namespace
}  // namespace engine::test
