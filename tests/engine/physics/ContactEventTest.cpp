// Collision and trigger hooks: sequences, impulses, the collision matrix and changes made inside hooks.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/RegisterPhysicsComponents.h"

namespace engine::test {
namespace {

// Runs small physics scenes frame by frame and compares the hooks that fire with the expected
// sequence. Listen puts a ContactLog on a node; its text lines go to a log shared by the test and
// are read back by node name, in full with LogOf or with repeated stays reduced to one by Folded.
// The log also keeps the Collision records for checks on impulses and contact points. A listener
// hears events from the moment it is added, so where Listen stands among the Frames calls matters.
class ContactEventTest : public PhysicsFixture {};

using Lines = std::vector<std::string>;

TEST_F(ContactEventTest, BodyMovingThroughATriggerEntersStaysAndLeavesOnce) {
  Node* zone = Box("zone", Vec3(0, 0, 0), Vec3(2, 2, 2));
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  RigidBody* ball = Body("ball", Vec3(-4, 0, 0));
  // Without gravity the ball keeps its height and crosses the zone in a straight line.
  ball->SetUseGravity(false);
  Listen(zone);
  Listen(ball->GetNode());
  Frames(1);
  ball->SetVelocity(Vec3(5, 0, 0));  // crosses the 2 m zone plus its own 1 m in about 0.6 s
  // 100 frames at 0.02 s and 5 m/s carry the ball 10 m, from x = -4 to about 6, clear of the zone
  // on the far side.
  Frames(100);
  EXPECT_EQ(Folded("zone"), (Lines{"TriggerEnter ball", "TriggerStay ball", "TriggerExit ball"}));
  EXPECT_EQ(Folded("ball"), (Lines{"TriggerEnter zone", "TriggerStay zone", "TriggerExit zone"}));
  EXPECT_GT(ball->GetNode()->GetTransform().Position().x, 4.0f) << "a trigger does not stop the body";
}

TEST_F(ContactEventTest, TriggerOnAKinematicBodyMeetsAStaticTrigger) {
  // A kinematic runner with a trigger collider passing a fall zone: trigger/trigger needs one body only.
  Node* fall = Box("fall", Vec3(0, 0, 0), Vec3(2, 2, 2), Layers::Require("Fall"));
  fall->GetComponent<BoxCollider>()->SetTrigger(true);
  RigidBody* runner = Body("runner", Vec3(-3, 0, 0));
  runner->SetKinematic(true);
  runner->GetNode()->GetComponent<SphereCollider>()->SetTrigger(true);
  Listen(runner->GetNode());
  // Two frames at each place: the first step inside gives the enter, the second the stay.
  Frames(2);
  runner->GetNode()->GetTransform().SetPosition(Vec3(0, 0, 0));
  Frames(2);
  runner->GetNode()->GetTransform().SetPosition(Vec3(3, 0, 0));
  Frames(2);
  EXPECT_EQ(Folded("runner"), (Lines{"TriggerEnter fall", "TriggerStay fall", "TriggerExit fall"}));
}

TEST_F(ContactEventTest, StaticCollidersAndKinematicPairsMakeNoEvents) {
  Node* a = Box("a", Vec3(0, 0, 0), Vec3(2, 2, 2));
  Node* b = Box("b", Vec3(0.5f, 0, 0), Vec3(2, 2, 2));
  b->GetComponent<BoxCollider>()->SetTrigger(true);
  Node* k = Box("k", Vec3(-0.5f, 0, 0), Vec3(2, 2, 2));
  k->AddComponent<RigidBody>()->SetKinematic(true);
  Listen(a);
  Frames(3);
  EXPECT_EQ(LogOf("a"), Lines{}) << "static/static and kinematic/static pairs never touch";
  // This listener arrives after zone b and the kinematic k have begun to touch, so its log starts
  // with a stay and holds no enter.
  Listen(b);
  Frames(1);
  EXPECT_EQ(Folded("b"), (Lines{"TriggerStay k"}));
}

TEST_F(ContactEventTest, ImpulseOfAHeadOnHitMatchesTheMomentumChange) {
  Box("wall", Vec3(5, 0, 0), Vec3(1, 10, 10));
  RigidBody* ball = Body("ball", Vec3(0, 0, 0), 2.0f);
  ball->SetUseGravity(false);
  ContactLog* logBall = Listen(ball->GetNode());
  Frames(1);
  ball->SetVelocity(Vec3(8, 0, 0));
  // Momentum before the hit is 2 kg × 8 m/s = 16 N·s along x.
  const Vec3 p0 = ball->Mass() * ball->Velocity();
  Frames(60);
  const Vec3 p1 = ball->Mass() * ball->Velocity();
  ASSERT_FALSE(logBall->collisions.empty());
  Vec3 total(0.0f);
  // The stop may be spread over several steps, each with its own record, so only the sum can be
  // compared with the change of momentum.
  for (const Collision& c : logBall->collisions) total += c.impulse;
  // The wall stops the 16 N·s ball (no bounce); the hooks' impulses add up to that change of momentum.
  EXPECT_NEAR(total.x, (p1 - p0).x, 0.05f * 16.0f);
  EXPECT_NEAR((p1 - p0).x, -16.0f, 0.5f);
  const Collision& first = logBall->collisions.front();
  EXPECT_EQ(first.node->Name(), "wall");
  // The wall has a collider but no body, so the record names its node and leaves the body null.
  EXPECT_EQ(first.rigidBody, nullptr);
  // The relative velocity is the approach speed before the contact took effect; by the time the
  // hook runs, the ball may already have been stopped.
  EXPECT_NEAR(first.relativeVelocity.x, 8.0f, 1e-3f);
  ASSERT_FALSE(first.contacts.empty());
  EXPECT_NEAR(first.contacts[0].normal.x, -1.0f, 1e-3f) << "normals point from the wall towards the ball";
  // The wall is 1 m thick and centred at x = 5, so its near face is at 4.5.
  EXPECT_NEAR(first.contacts[0].point.x, 4.5f, 0.05f);
  // Impulse divided by the 0.02 s step gives a mean force. All 16 N·s in one step would read 800
  // N; the limit of 200 allows for a stop spread over a few steps.
  EXPECT_GT(glm::length(first.impulse) / 0.02f, 200.0f) << "the force reading of a hard hit";
}

TEST_F(ContactEventTest, BothSidesHearTheCollisionWithMirroredRecords) {
  Floor();
  RigidBody* box = Body<BoxCollider>("box", Vec3(0, 2, 0));
  ContactLog* onBox = Listen(box->GetNode());
  ContactLog* onFloor = Listen(scene.FindNode("floor"));
  Frames(60);
  ASSERT_FALSE(onBox->collisions.empty());
  ASSERT_EQ(onBox->collisions.size(), onFloor->collisions.size());
  // The last record is used because the box has come to rest by then; earlier ones still contain
  // the landing.
  const Collision& a = onBox->collisions.back();
  const Collision& b = onFloor->collisions.back();
  EXPECT_EQ(a.rigidBody, nullptr);
  EXPECT_EQ(b.rigidBody, box);
  EXPECT_NEAR(a.impulse.y, -b.impulse.y, 1e-6f);
  EXPECT_GT(a.impulse.y, 0.0f) << "the floor pushes the box up";
  EXPECT_NEAR(a.impulse.y, 9.81f * 0.02f, 0.02f) << "resting: the impulse carries the weight over one step";
  EXPECT_EQ(Folded("box"), (Lines{"CollisionEnter floor", "CollisionStay floor"}));
}

TEST_F(ContactEventTest, HooksReachTheBodyNodeAndTheColliderNode) {
  Floor();
  Node* runner = scene.CreateNode("runner");
  runner->GetTransform().SetPosition(Vec3(0, 1, 0));
  Node* feet = runner->CreateChild("feet");
  // The collider sits on the child and the body on the parent, so a single contact concerns two
  // nodes and both have to be told.
  feet->AddComponent<BoxCollider>();
  runner->AddComponent<RigidBody>();
  Listen(runner);
  Listen(feet);
  Frames(30);
  EXPECT_EQ(Folded("runner").front(), "CollisionEnter floor");
  EXPECT_EQ(Folded("feet").front(), "CollisionEnter floor");
}

TEST_F(ContactEventTest, CollisionMatrixSeparatesLayersAndCanChangeAtRunTime) {
  const int ai = Layers::Require("Ai");
  const int wood = Layers::Require("Wood");
  World().SetLayersCollide(ai, ai, false);
  Node* zone = Box("zone", Vec3(0, 0, 0), Vec3(4, 4, 4), ai);
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  RigidBody* a = Body<BoxCollider>("a", Vec3(0, 0, 0));
  RigidBody* b = Body<BoxCollider>("b", Vec3(0.5f, 0, 0));
  a->SetUseGravity(false);
  b->SetUseGravity(false);
  // The layers change after the bodies exist but before the first step, so the overlapping boxes
  // are kept apart by the matrix from the start.
  a->GetNode()->SetLayer(ai);
  b->GetNode()->SetLayer(ai);
  Listen(a->GetNode());
  Frames(5);
  EXPECT_EQ(LogOf("a"), Lines{});
  EXPECT_FLOAT_EQ(a->GetNode()->GetTransform().Position().x, 0.0f) << "no push between ignoring layers";
  // b leaves before its layer pair is switched on; otherwise the two overlapping boxes would push
  // each other and blur the trigger check.
  b->GetNode()->SetActive(false);
  World().SetLayersCollide(ai, ai, true);
  Frames(2);
  EXPECT_EQ(Folded("a"), (Lines{"TriggerEnter zone", "TriggerStay zone"}));
  // A layer change puts the collider under another row of the matrix at the next step, static ones too.
  World().SetLayersCollide(ai, wood, false);
  zone->SetLayer(wood);
  log.clear();
  Frames(1);
  ASSERT_FALSE(LogOf("a").empty());
  // Being filtered out counts as a separation: the overlap in space is unchanged, yet the pair
  // ends with a proper exit.
  EXPECT_EQ(LogOf("a").back(), "TriggerExit zone");
  // Cleared once more to show that the exit came a single time and that no further stays follow.
  log.clear();
  Frames(2);
  EXPECT_EQ(LogOf("a"), Lines{});
}

TEST_F(ContactEventTest, BodyDestroyedInItsEnterHookLeavesWithExitsAndNoDanglingAccess) {
  Node* zone = Box("zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  Listen(zone);
  // Logs the enter through the base class first, then takes its own node out while the step's
  // events are still being delivered. The inactive node hears no exit itself, but the zone does.
  struct SelfDestruct : ContactLog {
    void OnTriggerEnter(Collider& c) override {
      ContactLog::OnTriggerEnter(c);
      GetNode()->SetActive(false);  // leaves the world now
      Node::Destroy(GetNode());     // and is deleted at the end of the frame
    }
  };
  for (const char* name : {"first", "second"}) {
    // The balls sit at x = -1 and 1, both inside the 4 m zone and too far apart to touch each
    // other.
    RigidBody* b = Body(name, Vec3(name[0] == 'f' ? -1.0f : 1.0f, 0, 0));
    b->SetUseGravity(false);
    // Listen would attach a plain ContactLog, so this subclass is added by hand and pointed at the
    // shared log.
    b->GetNode()->AddComponent<SelfDestruct>()->log = &log;
  }
  Frames(1);
  // The enters of the step come first, then the exits the hooks caused; nothing once the bodies are gone.
  EXPECT_EQ(LogOf("zone"),
            (Lines{"TriggerEnter first", "TriggerEnter second", "TriggerExit first", "TriggerExit second"}));
  EXPECT_EQ(LogOf("first"), (Lines{"TriggerEnter zone"}));
  Frames(5);
  EXPECT_EQ(LogOf("zone").size(), 4u);
  EXPECT_EQ(World().Bodies().size(), 0u);
  EXPECT_EQ(World().ContactPairCount(), 0u);
}

TEST_F(ContactEventTest, ColliderDisabledBetweenStepsEndsItsPairsAtOnce) {
  Node* zone = Box("zone", Vec3(0, 0, 0), Vec3(4, 4, 4));
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  Listen(zone);
  RigidBody* b = Body("ball", Vec3(0, 0, 0));
  b->SetUseGravity(false);
  Frames(2);
  b->GetNode()->GetComponent<SphereCollider>()->SetEnabled(false);
  // No frame runs after the collider is disabled, so the exit must have been delivered from within
  // SetEnabled.
  EXPECT_EQ(Folded("zone"), (Lines{"TriggerEnter ball", "TriggerStay ball", "TriggerExit ball"}));
  b->GetNode()->GetComponent<SphereCollider>()->SetEnabled(true);
  Frames(1);
  // Enabling starts a new pair: an enter again, not a continued stay.
  EXPECT_EQ(Folded("zone").back(), "TriggerEnter ball");
}

TEST_F(ContactEventTest, EventsComeInTheSameOrderOnEveryRun) {
  // Builds a complete scene of its own on each call, so nothing carries over between the runs. The
  // output vector belongs to the caller because the listener writes through a pointer to it.
  auto run = [](std::vector<std::string>& out) {
    Scene s;
    Node* floor = s.CreateNode("floor");
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    auto* l = floor->AddComponent<ContactLog>();
    l->log = &out;
    for (int i = 0; i < 6; ++i) {
      Node* n = s.CreateNode("b" + std::to_string(i));
      // Three columns 0.7 m apart with start heights from 1 to 6 make the boxes land at different
      // times, which gives the order something to get wrong.
      n->GetTransform().SetPosition(Vec3(static_cast<float>(i % 3) * 0.7f, 1.0f + static_cast<float>(i), 0));
      n->AddComponent<BoxCollider>();
      n->AddComponent<RigidBody>();
    }
    for (int i = 0; i < 120; ++i) s.RunFrame(0.02f);
  };
  std::vector<std::string> first, second;
  run(first);
  run(second);
  // Guards the comparison below, which two empty logs would also pass.
  EXPECT_GT(first.size(), 50u);
  EXPECT_EQ(first, second);
}

TEST_F(ContactEventTest, TimeScaleZeroRunsNoStepAndNoHooks) {
  Floor();
  RigidBody* box = Body<BoxCollider>("box", Vec3(0, 3, 0));
  Listen(box->GetNode());
  Frames(5);
  const int64_t steps = World().StepCount();
  const Vec3 p = box->GetNode()->GetTransform().Position();
  Time::SetTimeScale(0.0f);
  Frames(100);
  EXPECT_EQ(World().StepCount(), steps);
  EXPECT_EQ(box->GetNode()->GetTransform().Position(), p);
  Time::SetTimeScale(1.0f);
  Frames(1);
  // Exactly one step: the 100 frames at scale zero left no time to catch up on.
  EXPECT_EQ(World().StepCount(), steps + 1);
}

TEST_F(ContactEventTest, LongFrameRunsABoundedNumberOfSteps) {
  Body("ball", Vec3(0, 0, 0));
  Frames(1);
  const int64_t steps = World().StepCount();
  // 5 s would need 250 steps of 0.02 s; the cap keeps one slow frame from causing even slower
  // ones.
  Frames(1, 5.0f);
  EXPECT_EQ(World().StepCount() - steps, Scene::kMaxPhysicsStepsPerFrame);
}

TEST_F(ContactEventTest, DescribeListsBodiesCollidersLayersAndTheLastContacts) {
  Floor();
  RigidBody* box = Body<BoxCollider>("box", Vec3(0, 0.6f, 0));
  box->SetMass(2.5f);
  // The zone stands apart from the box, and static pairs do not count, so box and floor remain the
  // one contact pair expected.
  Node* zone = Box("zone", Vec3(5, 0, 0), Vec3(1, 1, 1), Layers::Require("Fall"));
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  RegisterPhysicsComponents();  // the listing names types by their registered names
  Frames(10);
  const std::string text = World().Describe();
  for (const char* part :
       {"1 bodies", "3 colliders", "1 contact pairs", "10 steps", "box [Default] mass 2.500 dynamic",
        "floor BoxCollider [Floor] static", "zone BoxCollider [Fall] trigger static",
        "box BoxCollider [Default] on box", "collision floor <-> box"})
    EXPECT_NE(text.find(part), std::string::npos) << "missing \"" << part << "\" in\n" << text;
}

}  // namespace
}  // namespace engine::test
