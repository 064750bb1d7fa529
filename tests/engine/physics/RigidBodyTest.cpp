// Bodies under gravity, forces, kinematic motion and the transform bridge between nodes and Bullet.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Drives small scenes frame by frame and checks positions, velocities, sleep state and raycast
// hits against values that can be worked out by hand. Bodies are mostly read back through their
// node's transform, so a simulated pose has to reach the node to count; writes to a transform must
// in turn reach the world by the next step or query. A frame is 0.02 s, so 50 frames make one
// second. The parameterized force cases step the world directly, and the last test compares exact
// bits instead of using tolerances.
class RigidBodyTest : public PhysicsFixture {};

TEST_F(RigidBodyTest, FallingBoxLandsOnTheFloorAndComesToRest) {
  Floor();
  RigidBody* box = Body<BoxCollider>("box", Vec3(0, 5, 0));
  Frames(150);  // 3 s: 1.1 s of fall, then settling
  const Vec3 p = box->GetNode()->GetTransform().Position();
  EXPECT_NEAR(p.y, 0.5f, 0.03f);  // half the unit box above the floor's top at y = 0
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(box->Velocity()), 0.05f);
  Frames(100);
  EXPECT_TRUE(box->IsSleeping()) << "a resting body goes to sleep";
}

TEST_F(RigidBodyTest, ABodyAsleepOnAFloorFallsWhenTheFloorGoes) {
  // Both passes share one scene, so each has to clear its own box and floor before the next
  // begins.
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "floor destroyed" : "floor deactivated");
    Node* floor = Floor();
    RigidBody* box = Body<BoxCollider>("box", Vec3(0, 1, 0));
    Frames(250);
    ASSERT_TRUE(box->IsSleeping());
    if (destroy)
      Node::Destroy(floor);
    else
      floor->SetActive(false);
    // A sleeping body is not integrated, so unless losing the floor wakes it, the box stays at y =
    // 0.5. One second of free fall takes it to about -4.5, well past the bound.
    Frames(50);
    EXPECT_LT(box->GetNode()->GetTransform().Position().y, -1.0f) << "it must not float where the floor was";
    Node::Destroy(box->GetNode());
    // In the destroy pass the floor pointer has already been given to Node::Destroy, so only the
    // deactivated floor is destroyed here.
    if (!destroy) Node::Destroy(floor);
    Frames(1);
  }
}

TEST_F(RigidBodyTest, FallFollowsGravityUntilContact) {
  RigidBody* ball = Body("ball", Vec3(0, 100, 0));
  Frames(50);  // one second of free fall
  EXPECT_NEAR(ball->Velocity().y, -9.81f, 0.05f);
  // The step updates velocity before position, so 50 steps fall 9.81 * 0.0004 * 1275 = 5.00 m
  // rather than the exact 4.905 m. The tolerance has to cover that 0.1 m.
  EXPECT_NEAR(ball->GetNode()->GetTransform().Position().y, 100.0f - 0.5f * 9.81f, 0.15f);
}

TEST_F(RigidBodyTest, GravityCanBeSwitchedOffAndOnAtRunTime) {
  RigidBody* ball = Body("ball", Vec3(0, 10, 0));
  ball->SetUseGravity(false);
  Frames(25);
  EXPECT_FLOAT_EQ(ball->GetNode()->GetTransform().Position().y, 10.0f);
  ball->SetUseGravity(true);
  Frames(25);
  // Half a second of fall is about 1.25 m, which puts the ball near 8.75.
  EXPECT_LT(ball->GetNode()->GetTransform().Position().y, 9.0f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 input;
  float mass;
  bool everyStep;  // applied before each of the 10 steps
  Vec3 expectedVelocity;
};

class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase> {};

// Velocity after 10 steps of 0.02 s without gravity.
TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
  const ForceCase& fc = GetParam();
  RigidBody* body = Body("body", Vec3(0, 0, 0), fc.mass);
  body->SetUseGravity(false);
  Frames(1);
  // Only the change from this velocity is judged, so whatever the first frame leaves behind does
  // not count.
  const Vec3 start = body->Velocity();
  for (int i = 0; i < 10; ++i) {
    // Force and Acceleration act for one step only and have to be given again before each, while
    // Impulse and VelocityChange act at once and are given a single time.
    if (fc.everyStep || i == 0) body->AddForce(fc.input, fc.mode);
    World().Step(0.02f);
  }
  const Vec3 v = body->Velocity() - start;
  EXPECT_NEAR(v.x, fc.expectedVelocity.x, 1e-3f) << fc.name;
  EXPECT_NEAR(v.y, fc.expectedVelocity.y, 1e-3f) << fc.name;
}

// Expected values: 10 N / 2 kg * 0.2 s = 1 m/s; 5 m/s² * 0.2 s = 1 m/s; 6 N·s / 3 kg = 2 m/s; and
// 7 m/s taken as it is. GoogleTest allows no spaces in test names, so the cases are called a to d
// and the readable name appears in the failure message.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"force: 10 N on 2 kg for 0.2 s", ForceMode::Force, Vec3(10, 0, 0), 2.0f, true,
                                Vec3(1, 0, 0)},
                      ForceCase{"acceleration ignores mass", ForceMode::Acceleration, Vec3(0, 5, 0), 4.0f,
                                true, Vec3(0, 1, 0)},
                      ForceCase{"impulse: 6 N·s on 3 kg once", ForceMode::Impulse, Vec3(6, 0, 0), 3.0f, false,
                                Vec3(2, 0, 0)},
                      ForceCase{"velocity change ignores mass", ForceMode::VelocityChange, Vec3(0, 7, 0),
                                9.0f, false, Vec3(0, 7, 0)}),
    [](const auto& param) { return std::string(1, static_cast<char>('a' + param.index)); });

TEST_F(RigidBodyTest, FrozenAxesDoNotMove) {
  RigidBody* body = Body<BoxCollider>("body", Vec3(0, 0, 0));
  body->SetUseGravity(false);
  body->SetConstraints(kFreezePositionX | kFreezeRotation);
  Frames(1);
  // The same push goes to a frozen and a free axis: x must stay at exactly 0, while y covers about
  // 5 m/s * 0.2 s = 1 m, which shows that the push did arrive.
  body->AddForce(Vec3(5, 5, 0), ForceMode::VelocityChange);
  body->AddTorque(Vec3(0, 3, 0), ForceMode::VelocityChange);
  Frames(10);
  const Transform& t = body->GetNode()->GetTransform();
  EXPECT_FLOAT_EQ(t.Position().x, 0.0f);
  EXPECT_GT(t.Position().y, 0.5f);
  EXPECT_LT(AngleBetween(t.Rotation(), Quat(1, 0, 0, 0)), 1e-3f);
}

TEST_F(RigidBodyTest, KinematicPlatformCarriesTheBoxRestingOnIt) {
  Node* platform = Box("platform", Vec3(0, 0, 0), Vec3(6, 0.5f, 6));
  auto* pb = platform->AddComponent<RigidBody>();
  pb->SetKinematic(true);
  // The platform's top is at 0.25 and the box's half height is 0.5, so it rests at 0.75 and starts
  // 1 cm above that.
  RigidBody* rider = Body<BoxCollider>("rider", Vec3(0, 0.76f, 0));
  Frames(30);  // settle on the platform
  const Vec3 before = rider->GetNode()->GetTransform().Position();
  // Move the platform 2 m along x in 1 s through MovePosition at every physics step.
  struct Mover : Behaviour {
    RigidBody* body = nullptr;
    // 0.04 m in a 0.02 s step is 2 m/s, the speed that both bodies are checked against below.
    void FixedUpdate() override { body->MovePosition(body->Position() + Vec3(0.04f, 0, 0)); }
  };
  // FixedUpdate uses the pointer without a check, so it has to be set before the next frame runs.
  platform->AddComponent<Mover>()->body = pb;
  Frames(51);
  const float moved = platform->GetTransform().Position().x;
  EXPECT_NEAR(moved, 2.0f, 0.05f);
  const Vec3 after = rider->GetNode()->GetTransform().Position();
  // Friction brings the rider up to the platform's speed within a few steps, then it rides along.
  EXPECT_NEAR(rider->Velocity().x, 2.0f, 0.1f);
  EXPECT_GT(after.x - before.x, 1.3f);
  // Friction can only bring the rider up to the platform's speed, so it may lag behind but not
  // overtake.
  EXPECT_LT(after.x - before.x, moved + 0.01f);
  EXPECT_NEAR(after.y, before.y, 0.05f);
  EXPECT_NEAR(pb->Velocity().x, 2.0f, 0.05f) << "a swept kinematic body reports its speed";
}

TEST_F(RigidBodyTest, KinematicFlagCanBeToggledAtRunTime) {
  RigidBody* body = Body("body", Vec3(0, 10, 0));
  body->SetKinematic(true);
  Frames(25);
  EXPECT_FLOAT_EQ(body->GetNode()->GetTransform().Position().y, 10.0f);
  // If this impulse were stored and released when the body turns dynamic, it would fly upwards and
  // fail both checks after the switch.
  body->AddForce(Vec3(0, 100, 0), ForceMode::Impulse);  // ignored while kinematic
  body->SetKinematic(false);
  Frames(25);
  EXPECT_LT(body->GetNode()->GetTransform().Position().y, 9.0f);
  EXPECT_LT(body->Velocity().y, -4.0f);
  body->SetKinematic(true);
  Frames(5);
  const float y = body->GetNode()->GetTransform().Position().y;
  Frames(10);
  EXPECT_FLOAT_EQ(body->GetNode()->GetTransform().Position().y, y);
}

TEST_F(RigidBodyTest, TransformWritesTeleportBodiesAndKeepTheirVelocity) {
  RigidBody* body = Body("body", Vec3(0, 0, 0));
  body->SetUseGravity(false);
  Frames(1);
  body->SetVelocity(Vec3(1, 0, 0));
  body->GetNode()->GetTransform().SetPosition(Vec3(50, 3, 0));
  Frames(1);
  const Vec3 p = body->GetNode()->GetTransform().Position();
  // The teleport puts the body at 50, and the step that follows adds 1 m/s * 0.02 s = 0.02 m.
  // Exactly 50 would mean that the velocity was lost.
  EXPECT_NEAR(p.x, 50.02f, 1e-4f);
  EXPECT_NEAR(p.y, 3.0f, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, AZeroMoveIsNoTeleportAndLetsTheBodySleep) {
  Floor();
  RigidBody* body = Body("body", Vec3(0, 0.5f, 0));
  // A controller that adds a drift every frame, zero when there is none: a teleport would wake the body
  // each frame and keep it from ever sleeping.
  for (int i = 0; i < 200; ++i) {
    body->GetNode()->GetTransform().Translate(Vec3(0.0f), Space::World);
    Frames(1);
  }
  EXPECT_TRUE(body->IsSleeping());
  body->GetNode()->GetTransform().Translate(Vec3(0.01f, 0, 0), Space::World);
  Frames(1);
  EXPECT_FALSE(body->IsSleeping()) << "a real move teleports and wakes it";
}

TEST_F(RigidBodyTest, ParentMovesReachChildBodiesAndStaticColliders) {
  Node* group = scene.CreateNode("group");
  Node* wall = scene.CreateNode("wall", group);
  wall->AddComponent<BoxCollider>()->SetSize(Vec3(1, 10, 10));
  Frames(1);
  group->GetTransform().SetPosition(Vec3(20, 0, 0));
  RaycastHit hit;
  // No frame runs between the parent's move and this ray, so the query itself has to see the new
  // pose. The wall is 1 m thick and centred at x = 20, so its near face is at 19.5.
  ASSERT_TRUE(World().Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), &hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

TEST_F(RigidBodyTest, StaticColliderMovedBetweenStepsCatchesAFallingBody) {
  Node* ledge = Box("ledge", Vec3(0, 0, 0), Vec3(4, 1, 4));
  RigidBody* ball = Body("ball", Vec3(10, 6, 0));
  Frames(10);
  ledge->GetTransform().SetPosition(Vec3(10, 0, 0));  // slid under the ball while it falls
  Frames(100);
  // The ledge's half height of 0.5 plus the ball's radius of 0.5 gives 1.0. The ledge arrives
  // after 0.2 s, when the ball has dropped only about 0.2 m of its 5 m.
  EXPECT_NEAR(ball->GetNode()->GetTransform().Position().y, 1.0f, 0.03f);
}

TEST_F(RigidBodyTest, TriggerAndNestedBodyRideOnTheirMovingBody) {
  RigidBody* carrier = Body<BoxCollider>("carrier", Vec3(0, 0, 0));
  carrier->SetUseGravity(false);
  Node* sensor = carrier->GetNode()->CreateChild("sensor");
  sensor->GetTransform().SetLocalPosition(Vec3(0, 0, 2));
  sensor->AddComponent<SphereCollider>()->SetTrigger(true);
  Node* rider = carrier->GetNode()->CreateChild("rider");
  rider->GetTransform().SetLocalPosition(Vec3(0, 3, 0));
  rider->AddComponent<BoxCollider>();
  rider->AddComponent<RigidBody>()->SetKinematic(true);
  Frames(1);
  carrier->SetVelocity(Vec3(10, 0, 0));
  Frames(50);  // 10 m along x
  const float x = carrier->GetNode()->GetTransform().Position().x;
  EXPECT_NEAR(x, 10.0f, 0.05f);
  RaycastHit hit;
  // At z = 2 the ray passes beside the carrier and the rider, whose boxes reach only to z = 0.5,
  // so the sensor alone can be hit.
  ASSERT_TRUE(World().Raycast(Vec3(x, 10, 2), Vec3(0, -1, 0), &hit, 20.0f));
  EXPECT_EQ(hit.node, sensor) << "the trigger moved with its body";
  ASSERT_TRUE(World().Raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), &hit, 20.0f));
  EXPECT_EQ(hit.node, rider) << "the kinematic body on the child node moved with its parent";
  // The rider's centre is 3 m above the carrier and its half height is 0.5, so its top is at 3.5
  // and the ray meets it before the carrier below.
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(RigidBodyTest, CompoundBodyCollidesWithEveryPart) {
  Floor();
  Node* dumbbell = scene.CreateNode("dumbbell");
  dumbbell->GetTransform().SetPosition(Vec3(0, 3, 0));
  Node* left = dumbbell->CreateChild("left");
  left->GetTransform().SetLocalPosition(Vec3(-2, 0, 0));
  left->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Node* right = dumbbell->CreateChild("right");
  right->GetTransform().SetLocalPosition(Vec3(2, 0, 0));
  right->AddComponent<BoxCollider>();
  auto* body = dumbbell->AddComponent<RigidBody>();
  // Without rotation the two ends stay level, and as the sphere's radius and the box's half height
  // are both 0.5, they touch down together with the centre at 0.5.
  body->SetConstraints(kFreezeRotation);
  EXPECT_EQ(body->Colliders().size(), 2u);
  Listen(left);
  Listen(right);
  Frames(100);
  EXPECT_NEAR(dumbbell->GetTransform().Position().y, 0.5f, 0.05f);
  // Each listener sits on a child node, so the contact must be reported to the part that touched
  // and not just to the node with the body.
  EXPECT_EQ(Folded("left").front(), "CollisionEnter floor");
  EXPECT_EQ(Folded("right").front(), "CollisionEnter floor");
}

TEST_F(RigidBodyTest, DisablingTheBodyLeavesItsCollidersStatic) {
  RigidBody* body = Body<BoxCollider>("body", Vec3(0, 5, 0));
  Frames(5);
  body->SetEnabled(false);
  const float y = body->GetNode()->GetTransform().Position().y;
  Frames(10);
  EXPECT_FLOAT_EQ(body->GetNode()->GetTransform().Position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), &hit));
  // The collider can still be hit on the same node but no longer names a body, which is how a
  // static collider looks to a query.
  EXPECT_EQ(hit.rigidBody, nullptr);
  EXPECT_EQ(hit.node, body->GetNode());
}

TEST_F(RigidBodyTest, MaxDepenetrationVelocityLimitsHowFastAnOverlapIsPushedApart) {
  // A box spawned half inside a static one is pushed out, but never faster than its limit.
  Box("block", Vec3(0, 0, 0), Vec3(4, 4, 4));
  RigidBody* body = Body<BoxCollider>("body", Vec3(0, 2.0f, 0));
  body->SetUseGravity(false);
  body->SetMaxDepenetrationVelocity(1.0f);
  float last = 2.0f;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const float y = body->GetNode()->GetTransform().Position().y;
    // At 1 m/s the push may move the box 0.02 m a step. Upward velocity the body reports gets its
    // own allowance, so the bound holds the push-out alone to the limit.
    EXPECT_LE(y - last, 1.0f * 0.02f + 1e-4f + std::max(0.0f, body->Velocity().y) * 0.02f) << "step " << i;
    last = y;
  }
  EXPECT_GT(last, 2.1f) << "it is pushed out all the same";
}

// A pile of bodies tumbling onto each other: many contacts at once, solved in the broadphase's pair order.
std::vector<uint32_t> PileBits(Scene& scene, int count, int frames, std::vector<Node*>* made = nullptr) {
  std::vector<RigidBody*> pile;
  std::vector<Node*> nodes{scene.CreateNode("floor")};
  nodes[0]->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  nodes[0]->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
  for (int i = 0; i < count; ++i) {
    Node* n = scene.CreateNode("p" + std::to_string(i));
    const auto k = static_cast<float>(i);
    // The small sideways offsets keep the column from standing straight, so it topples and makes
    // many contacts. Body 4, for example, starts at (0.3, 5.4, 0).
    n->GetTransform().SetPosition(
        Vec3(0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * k, 0.2f * static_cast<float>(i % 2)));
    if (i % 2)
      n->AddComponent<BoxCollider>();
    else
      n->AddComponent<SphereCollider>();
    pile.push_back(n->AddComponent<RigidBody>());
    nodes.push_back(n);
  }
  for (int i = 0; i < frames; ++i) scene.RunFrame(0.02f);
  std::vector<uint32_t> bits;
  for (RigidBody* b : pile) {
    const Vec3 p = b->GetNode()->GetTransform().Position();
    // Raw bits are kept because the runs must match exactly; a tolerance would hide a small
    // difference in solving order.
    for (float v : {p.x, p.y, p.z}) bits.push_back(std::bit_cast<uint32_t>(v));
  }
  // The floor comes first in this list, so a caller that destroys every node in it removes the
  // whole level.
  if (made) *made = nodes;
  return bits;
}

TEST_F(RigidBodyTest, AWorldEmptiedByOneLevelPlaysTheNextAsANewWorldWould) {
  // Later rounds of a session replay in a fresh process: what a level does must not depend on the
  // objects that came and went before it.
  std::vector<Node*> first;
  // The positions of this first pile are not used; it only fills the world with objects and
  // contacts that are then removed.
  PileBits(scene, 25, 173, &first);
  for (Node* n : first) Node::Destroy(n);
  Frames(1);  // not a whole number of the static colliders' polling rounds
  const std::vector<uint32_t> again = PileBits(scene, 12, 120);
  Scene fresh;
  // Both runs build the same level, one in the used scene and one in a new scene. Any leftover
  // that changed the pair order would alter the rounding and show up in the 36 values (12 bodies,
  // 3 coordinates each).
  EXPECT_EQ(again, PileBits(fresh, 12, 120));
}

}  // namespace
}  // namespace engine::test
