// The obstacles that act on runners: pushers, the door, the turnstile, vanishing tiles, and the spawners
// with their ball timer.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/resources/Templates.h"
#include "game/obstacles/AddForceToDoor.h"
#include "game/obstacles/AddForceToItem.h"
#include "game/obstacles/FalldownRock.h"
#include "game/obstacles/FengsIteam.h"
#include "game/obstacles/GameCreateBall.h"
#include "game/obstacles/GameDestroyBall.h"
#include "game/obstacles/GameGridHide.h"
#include "game/obstacles/GamePendulum.h"
#include "game/obstacles/ObstacleFixture.h"
#include "game/obstacles/ObstacleSpawn.h"
#include "game/obstacles/ROtate.h"

namespace obstacletest {
namespace {

// Builds a small physics scene in code for each case, advances simulated time and compares
// velocities, positions and node lifetimes with figures worked out beforehand. The obstacle
// component does its work from contacts or timers while Until or Frames steps the scene, so a test
// sets fields and places bodies first and reads results afterwards. Until takes a point in time,
// not a duration. Table-driven tests assign a new scene_ per row, and nodes that an obstacle may
// destroy are watched through engine::Handle.
class PusherTest : public ObstacleFixture {};

TEST_F(PusherTest, RotatingBarShovesWhatItHitsTenNewtonSecondsTowardsMinusX) {
  struct Row {
    const char* name;
    float mass;
    // Impulse divided by mass: -10 / 1 kg gives -10 m/s and -10 / 4 kg gives -2.5 m/s. A body on a
    // node named "Ghost" is exempt, so it expects 0.
    float expectedVx;
  } rows[] = {{"0", 1, -10}, {"heavy", 4, -2.5f}, {"Ghost", 1, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Assigning the unique_ptr destroys the previous row's scene, so no node or body pointer may
    // be carried from one row to the next.
    scene_ = std::make_unique<engine::Scene>();
    Node* bar = Box("bar", Vec3(0, -0.5f, 0), Vec3(40, 1, 4), "Gear");
    // With friction at zero on both colliders, the bar cannot brake the ball after the shove, and
    // the speed at 0.5 s is still the shove's.
    bar->GetComponent<engine::BoxCollider>()->friction = 0;
    // A bar that does not turn adds no motion of its own to the measured speed.
    bar->AddComponent<FengsIteam>()->Rotatespeed = 0;
    Node* ball = S().CreateNode(r.name);
    ball->GetTransform().SetPosition(Vec3(0, 0.6f, 0));
    ball->AddComponent<engine::SphereCollider>()->friction = 0;
    auto* body = ball->AddComponent<engine::RigidBody>();
    body->mass = r.mass;
    Until(0.5);
    EXPECT_NEAR(body->Velocity().x, r.expectedVx, 0.3f);
  }
}

TEST_F(PusherTest, DrumPushesWhatRestsOnItForwardWithPowerNewtons) {
  struct Row {
    const char* name;
    float power;
  } rows[] = {{"0", 5}, {"0", 10}, {"Ghost", 10}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.power));
    scene_ = std::make_unique<engine::Scene>();
    // The length along z keeps the crate on the drum: 10 N on 1 kg for at most 1.5 s covers about
    // 11 m, and the drum reaches 30 m each way.
    Node* drum = Box("drum", Vec3(0, -0.5f, 0), Vec3(4, 1, 60), "Gear");
    drum->GetComponent<engine::BoxCollider>()->friction = 0;
    auto* rotate = drum->AddComponent<ROtate>();
    rotate->power = r.power;
    Node* crate = S().CreateNode(r.name);
    crate->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    crate->AddComponent<engine::BoxCollider>()->friction = 0;
    auto* body = crate->AddComponent<engine::RigidBody>();
    Until(0.5);
    // Speed is taken as a difference from here, so what the crate picks up while settling in the
    // first half second does not count.
    const float v0 = body->Velocity().z;
    Until(1.5);
    // The name is wrapped in std::string because comparing two char pointers with == would compare
    // addresses, not text. For a power of 5 the change is -5 m/s, growing with time as a steady
    // force does.
    const float expected = std::string(r.name) == "Ghost" ? 0.0f : -r.power * 1.0f;  // 1 s at power / 1 kg
    EXPECT_NEAR(body->Velocity().z - v0, expected, 0.25f);
  }
}

TEST_F(PusherTest, PendulumSwingsIntoARunnerAndKnocksItAway) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  Node* pivot = S().CreateNode("pendulum");
  pivot->SetLayer(engine::Layers::Require("Gear"));
  pivot->GetTransform().SetPosition(Vec3(0, 4.2f, 0));
  pivot->AddComponent<engine::RigidBody>();
  auto* p = pivot->AddComponent<GamePendulum>();
  p->Angle = 60, p->Dir = 1;
  Node* arm = S().CreateNode("arm", pivot);
  arm->SetLayer(engine::Layers::Require("Gear"));
  // Hanging straight down, the arm reaches from 4.2 - 2.5 - 1.5 = 0.2 to 3.2 in height, so it
  // clears the floor yet meets a standing runner.
  arm->GetTransform().SetLocalPosition(Vec3(0, -2.5f, 0));
  arm->AddComponent<engine::BoxCollider>()->size = Vec3(0.6f, 3, 1.5f);
  engine::RigidBody* runner = Runner("Main", Vec3(1.2f, 0, 0));
  Until(0.3);
  // The start is read after the runner has had 0.3 s to settle; the knock must then carry it more
  // than 0.5 towards plus x.
  const float x0 = runner->Position().x;
  Until(1.2);
  EXPECT_GT(runner->Position().x - x0, 0.5f);
}

class DoorTest : public ObstacleFixture {
 protected:
  // Builds the panel two levels below a door node and returns the panel itself, which carries the
  // body and the component under test.
  Node* Panel(Vec3 at) {
    Node* door = S().CreateNode("door");
    Node* panels = S().CreateNode("panels", door);
    Node* panel = Box("对象001", at, Vec3(3, 3, 0.3f), "StaticDoor", panels);
    auto* body = panel->AddComponent<engine::RigidBody>();
    body->mass = 0.2f;
    // Without gravity the panel stays where it is put, its lower edge 1.6 - 1.5 = 0.1 above the
    // floor, until the burst switches gravity on.
    body->useGravity = false;
    panel->AddComponent<AddForceToDoor>();
    return panel;
  }
};

TEST_F(DoorTest, ThePanelBurstsAwayFromTheFirstRunnerAndIsGoneFiveSecondsLater) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  Node* panel = Panel(Vec3(0, 1.6f, -3));
  // The panel is destroyed during the test, so its end is read through the handle; the raw pointer
  // must not be used after that.
  engine::Handle<Node> handle(panel);
  engine::RigidBody* runner = Runner("Ai", Vec3(0, 0.01f, 0));
  engine::RigidBody* bystander = Runner("0", Vec3(10, 0.01f, 0));
  bystander->GetNode()->SetTag("Untagged");
  Until(0.2);
  auto* burst = panel->GetComponent<AddForceToDoor>();
  EXPECT_FALSE(burst->Burst());
  runner->SetVelocity(Vec3(0, 0, -6));
  double hitAt = -1;
  // Steps one frame at a time to catch the moment of the burst to within a frame. The 3 s limit
  // ends the loop if no contact comes, leaving hitAt at -1.
  while (engine::Time::TimeSinceStart() < 3 && hitAt < 0) {
    Frames(1);
    if (burst->Burst()) hitAt = engine::Time::TimeSinceStart();
  }
  // An ASSERT, because the later times are all counted from hitAt and mean nothing without a hit.
  ASSERT_GT(hitAt, 0) << "the runner never reached the panel";
  auto* body = panel->GetComponent<engine::RigidBody>();
  EXPECT_TRUE(body->useGravity);
  Frames(3);
  EXPECT_LT(body->Velocity().z, -0.5f);
  // Checks on both sides of the five seconds, with 0.1 s of slack each way for the frame in which
  // the hit was noticed.
  Until(hitAt + 4.9);
  EXPECT_TRUE(handle.Get() != nullptr);
  Until(hitAt + 5.1);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(DoorTest, AnUntaggedBodyDoesNotBurstThePanel) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  Node* panel = Panel(Vec3(0, 1.6f, -3));
  engine::RigidBody* crate = Runner("Untagged", Vec3(0, 0.01f, 0));
  Until(0.2);
  crate->SetVelocity(Vec3(0, 0, -6));
  // The panel's near face is 2.85 away, about half a second at 6 m/s, so by now the contact is
  // long past and the tag alone explains the missing burst.
  Until(2.0);
  EXPECT_FALSE(panel->GetComponent<AddForceToDoor>()->Burst());
}

TEST_F(DoorTest, OnlyTheFirstRunnerBurstsThePanelLaterHitsDoNotPushItAgain) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  Node* panel = Panel(Vec3(0, 1.6f, -3));
  panel->GetComponent<AddForceToDoor>()->ForceScale = 50;  // the burst dwarfs what a slow runner's bump does
  auto* body = panel->GetComponent<engine::RigidBody>();
  body->mass = 1;
  // Sends a new runner at the panel and returns the panel's peak speed. The peak is kept because
  // the speed at the end may be lower; the runner is then moved aside so that it cannot touch the
  // panel when the panel is put back.
  const auto bump = [&](const char* tag) {
    engine::RigidBody* r = Runner(tag, Vec3(0, 0.01f, 0), 0);
    Frames(2);
    r->SetVelocity(Vec3(0, 0, -1.5f));
    float fastest = 0;
    // The panel is destroyed five seconds after its burst, so both bumps have to finish within
    // that time or body and panel would dangle.
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      fastest = std::max(fastest, glm::length(body->Velocity()));
    }
    r->GetTransform().SetPosition(Vec3(20, 0.01f, 0));
    return fastest;
  };
  EXPECT_GT(bump("Main"), 10.0f);
  // Undoes what the first burst did to the panel: gravity, place, rotation and both velocities.
  // Motion left over from it would otherwise be counted as a second push. The component's own
  // burst state is left alone, since that is what the second bump tests.
  body->useGravity = false;
  panel->GetTransform().SetPosition(Vec3(0, 1.6f, -3));
  panel->GetTransform().SetRotation(engine::Quat(1, 0, 0, 0));
  body->SetVelocity(Vec3(0));
  body->SetAngularVelocity(Vec3(0));
  EXPECT_LT(bump("Ai"), 4.0f);
}

class TurnstileTest : public ObstacleFixture {};

TEST_F(TurnstileTest, TheHumanRunnerPushingAnArmTurnsItBySignAndStrengthOfTheArmsName) {
  struct Row {
    const char* arm;
    const char* tag;
    int sign;
  } rows[] = {{"3", "Main", 1}, {"-3", "Main", -1}, {"x3", "Main", 0}, {"3", "Ai", 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.arm) + " " + r.tag);
    scene_ = std::make_unique<engine::Scene>();
    Node* turnstile = S().CreateNode("turnstile");
    auto* body = turnstile->AddComponent<engine::RigidBody>();
    body->mass = 5, body->useGravity = false;
    // Leaves rotation about y as the only free movement, so a push can do nothing but turn the
    // stile.
    body->constraints = engine::kFreezePosition | engine::kFreezeRotationX | engine::kFreezeRotationZ;
    turnstile->AddComponent<AddForceToItem>();
    Node* arm = Box(r.arm, Vec3(1.5f, 1, 0), Vec3(3, 1, 0.3f), "Default", turnstile);
    arm->GetComponent<engine::BoxCollider>()->friction = 0;
    // The runner presses on the arm's end face, straight at the axis: the contact alone turns nothing.
    engine::RigidBody* runner = Runner(r.tag, Vec3(3.43f, 0.15f, 0), 0);
    // A kinematic runner is not pushed back by the contact and keeps pressing for the whole 0.3 s.
    runner->isKinematic = true;
    Until(0.3);
    const float w = body->AngularVelocity().y;
    // Multiplying by the sign lets one comparison serve both directions: a speed of -0.2 for arm
    // "-3" becomes 0.2. The name "x3" is not a number and the tag "Ai" is not the human runner, so
    // both leave the stile at rest.
    if (r.sign == 0)
      EXPECT_NEAR(w, 0, 0.01f);
    else
      EXPECT_GT(w * static_cast<float>(r.sign), 0.05f);
  }
  EXPECT_EQ(AddForceToItem::ArmValue(nullptr), std::nullopt);
}

class GridTest : public ObstacleFixture {
 protected:
  Node* Tile(GameGridHide** hide) {
    Node* tile = Box("tile", Vec3(0, -0.25f, 0), Vec3(4, 0.5f, 4));
    Node* sensor = Box("sensor", Vec3(0, 0.5f, 0), Vec3(4, 1, 4), "Ignore Raycast", tile);
    // A trigger reports the runner without blocking it, so the tile below remains the only solid
    // part.
    sensor->GetComponent<engine::BoxCollider>()->isTrigger = true;
    *hide = sensor->AddComponent<GameGridHide>();
    (*hide)->Second = 1;
    return tile;
  }
  void Place(engine::RigidBody* r, Vec3 at) { r->GetTransform().SetPosition(at); }
};

TEST_F(GridTest, OnlyTheHumanRunnerMakesTheTileVanishSecondSecondsAfterItsFirstStep) {
  struct Visit {
    double at;
    bool inside;
  };
  struct Row {
    const char* tag;
    std::vector<Visit> visits;
    // The first step alone sets the time: 0.5 + Second (1) = 1.5. In the second row, leaving at
    // 0.8 does not cancel it and returning at 1.0 does not restart it, which would give 2.0.
    double vanishAt;  // < 0: never
  } rows[] = {
      {"Main", {{0.5, true}}, 1.5},
      {"Main", {{0.5, true}, {0.8, false}, {1.0, true}}, 1.5},
      {"Ai", {{0.5, true}}, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.tag) + " visits " + std::to_string(r.visits.size()));
    scene_ = std::make_unique<engine::Scene>();
    GameGridHide* hide = nullptr;
    Node* tile = Tile(&hide);
    engine::RigidBody* runner = Runner(r.tag, Vec3(10, 0.05f, 0));
    runner->isKinematic = true;
    for (const Visit& v : r.visits) {
      Until(v.at);
      Place(runner, v.inside ? Vec3(0, 0.05f, 0) : Vec3(10, 0.05f, 0));
    }
    // Rows that expect no vanishing are checked around 3.0, twice the time at which the others
    // vanish.
    const double end = r.vanishAt > 0 ? r.vanishAt : 3.0;
    Until(end - 0.1);
    EXPECT_TRUE(tile->ActiveSelf());
    Until(end + 0.1);
    EXPECT_EQ(tile->ActiveSelf(), r.vanishAt < 0);
    EXPECT_EQ(hide->GetNode()->ActiveSelf(), r.vanishAt < 0);
  }
}

class SpawnerTest : public ObstacleFixture {};

TEST_F(SpawnerTest, TheLastOfSeveralTemplatesIsNeverChosen) {
  for (int count : {1, 2, 3}) {
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) ++seen[ObstacleSpawn::ChooseIndex(count)];
    // For 3 templates the indices 0 and 1 may come up, for 2 only index 0; a single template is
    // still used.
    const int used = count == 1 ? 1 : count - 1;
    // The number of distinct indices has to be read before the loop below, because seen[k] inserts
    // a missing key and would change the size.
    EXPECT_EQ(static_cast<int>(seen.size()), used) << count;
    for (int k = 0; k < used; ++k) EXPECT_GT(seen[k], 0) << count << " templates, index " << k;
  }
}

TEST_F(SpawnerTest, CannonLaunchesBallsAlongTheirForwardAndEachLivesAtMostTheInterval) {
  Node* cannon = S().CreateNode("cannon");
  cannon->GetTransform().SetPosition(Vec3(0, 10, 0));
  cannon->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // forward is world +x
  auto* c = cannon->AddComponent<GameCreateBall>();
  c->Balls = {"Prefab/Obstacles/Ball"};
  // DestroyTime is set above the interval on purpose: the component cuts it to Invite, min(10, 3)
  // = 3, which is checked after the first frames.
  c->Invite = 3, c->DestroyTime = 10, c->Power = 8, c->BigSize = 1;
  Frames(2);
  // The first ball comes at once, without waiting an interval. The ASSERT also keeps Child(0) from
  // being read on an empty cannon.
  ASSERT_EQ(cannon->ChildCount(), 1u);
  engine::Handle<Node> first(cannon->Child(0));
  EXPECT_EQ(c->DestroyTime, 3.0f);
  Until(0.5);
  auto* ball = first.Get()->GetComponentInChildren<engine::RigidBody>();
  ASSERT_NE(ball, nullptr);
  EXPECT_NEAR(ball->Velocity().x, 8, 0.2f);
  Until(2.9);
  EXPECT_NE(first.Get(), nullptr);
  Until(3.2);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(cannon->ChildCount(), 1u);  // the next ball
}

TEST_F(SpawnerTest, RockDropperDropsUnderItsParentAtScaleTwelveAndTheRocksFallAndExpire) {
  Node* spot = S().CreateNode("spot");
  spot->GetTransform().SetPosition(Vec3(3, 20, -5));
  Node* dropper = S().CreateNode("dropper");
  auto* d = dropper->AddComponent<FalldownRock>();
  // The last entry is not chosen, so with the Ball placed there the dropped node must be a Rock.
  d->Balls = {"Prefab/Obstacles/Rock", "Prefab/Obstacles/Rock", "Prefab/Obstacles/Ball"};
  d->Parent = engine::Handle<Node>(spot);
  // First drop at 0.5, gone at 0.5 + 1.5 = 2.0, second drop at 0.5 + 2 = 2.5. The checks below sit
  // just before or after these times.
  d->Invite = 2, d->Delay = 0.5f, d->DestroyTime = 1.5f;
  Until(0.45);
  EXPECT_EQ(spot->ChildCount(), 0u);
  Until(0.6);
  ASSERT_EQ(spot->ChildCount(), 1u);
  Node* rock = spot->Child(0);
  engine::Handle<Node> handle(rock);
  EXPECT_EQ(rock->Name(), "Rock");
  EXPECT_EQ(rock->GetTransform().LocalScale(), Vec3(12));
  Until(1.5);
  // One second of free fall is about 4.9, so from 20 the rock should be near 15.
  EXPECT_LT(rock->GetTransform().Position().y, 17.0f);
  Until(2.2);
  EXPECT_EQ(handle.Get(), nullptr);
  Until(2.65);
  EXPECT_EQ(spot->ChildCount(), 1u);
}

TEST_F(DoorTest, AKinematicRunnerMovedByItsTransformBurstsASleepingPanel) {
  // Computer runners move by transform writes; the panel has been still long enough to sleep.
  Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  Node* panel = Panel(Vec3(0, 1.6f, -3));
  engine::RigidBody* runner = Runner("Ai", Vec3(0, 0.01f, 0));
  Until(3.0);  // the panel falls asleep
  runner->SetKinematic(true);
  auto* burst = panel->GetComponent<AddForceToDoor>();
  for (int i = 0; i < 120 && !burst->Burst(); ++i) {
    auto& t = runner->GetNode()->GetTransform();
    // A step of 0.1 is less than the panel's thickness of 0.3, so the runner cannot jump over it
    // between two frames. It needs about 29 steps at most, well inside the loop's limit of 120.
    t.SetPosition(t.Position() + Vec3(0, 0, -0.1f));
    Frames(1);
  }
  EXPECT_TRUE(burst->Burst());
}

}  // namespace
}  // namespace obstacletest
