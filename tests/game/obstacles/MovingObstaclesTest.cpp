// The self-moving obstacles: their motion at known times, riders carried by kinematic movers, the seesaw
// under load, and tweens that end with their component.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "game/obstacles/GameMoveItem.h"
#include "game/obstacles/GamePendulum.h"
#include "game/obstacles/GameProtuberanceItem.h"
#include "game/obstacles/GameRotateItem.h"
#include "game/obstacles/GameRotateViewr.h"
#include "game/obstacles/GameSeesawItem.h"
#include "game/obstacles/Liftingring.h"
#include "game/obstacles/ObstacleFixture.h"
#include "game/obstacles/Pianokeys.h"
#include "game/obstacles/Rotatingcircle.h"
#include "game/obstacles/Swingbridge.h"
#include "game/obstacles/UpAndDownAnima.h"
#include "game/obstacles/ceilingfan.h"
#include "game/obstacles/rings.h"

namespace obstacletest {
namespace {

// Angles above 180 are mapped to their negative equivalent, so 330 reads as -30 and a swing
// through zero gives a continuous value. 180 itself stays positive, and a turning obstacle's
// expected values must be written in the same range.
float Signed(float a) {
  return a > 180 ? a - 360 : a;
}
float LocalX(Node* n) {
  return Signed(n->GetTransform().LocalEulerAngles().x);
}
float LocalY(Node* n) {
  return Signed(n->GetTransform().LocalEulerAngles().y);
}
float LocalZ(Node* n) {
  return Signed(n->GetTransform().LocalEulerAngles().z);
}
float WorldY(Node* n) {
  return n->GetTransform().Position().y;
}
float LocalPosY(Node* n) {
  return n->GetTransform().LocalPosition().y;
}

// One row of the motion table: build makes the obstacle in a fresh scene, read turns its node into
// a single number, and samples are compared with it. Samples must be in ascending time, because
// the scene only runs forward.
struct MotionCase {
  std::string name;
  std::function<Node*(engine::Scene&)> build;
  std::function<float(Node*)> read;
  std::vector<std::pair<double, float>> samples;  // (seconds, expected value)
  float tolerance;
};

class MotionTest : public ObstacleFixture {};

// Each case gets its own scene, so its clock starts at zero and no obstacle meets another. The
// expected values are worked out by hand from the fields each case sets.
TEST_F(MotionTest, EachObstacleIsWhereItsMotionPutsItAtKnownTimes) {
  const float f = kDt;  // tweens start counting one frame after the first-frame hook made them
  std::vector<MotionCase> cases = {
      {"Rotatingcircle 90 deg/s about y",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("circle");
         n->AddComponent<Rotatingcircle>()->speed = 90;
         return n;
       },
       LocalY,
       {{0.5, 45}, {1.0, 90}, {1.5, 135}},
       0.5f},
      {"Pianokeys rocks between -30 and 30",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("key");
         auto* k = n->AddComponent<Pianokeys>();
         // At 60 deg/s the key reaches 30 at 0.5 s, passes zero at 1.0 s and reaches -30 at 1.5 s.
         // So 0.25 s and 0.75 s both read 15, one on the way out and one on the way back.
         k->angle = 30, k->speed = 60, k->start = 0;
         return n;
       },
       LocalX,
       {{0.25, 15}, {0.75, 15}, {0.9, 6}, {1.25, -15}, {1.75, -15}},
       1.2f},
      {"rings 1 jumps to its bound, then swings about z",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("ring");
         auto* r = n->AddComponent<rings>();
         // The swing starts from angle (20), not from initialposition (10). Crossing 40 degrees at
         // 40 deg/s takes 1 s, so the sample at 1.5 s is on the way back up from -20, at about
         // -0.7.
         r->Choice = 1, r->initialposition = 10, r->angle = 20, r->swingspeed = 40;
         return n;
       },
       LocalZ,
       {{0.25, 20 - 40 * (0.25f - f)}, {0.5, 20 - 40 * (0.5f - f)}, {1.5, -20 + 40 * (0.5f - f)}},
       1.2f},
      {"rings 3 pauses, goes down 4 m and back",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("ring");
         n->GetTransform().SetPosition(Vec3(0, 10, 0));
         auto* r = n->AddComponent<rings>();
         // After 0.25 s of pause the ring needs 2 s for 4 m, arriving at 2.25 s. The sample at 2.4
         // s falls in the second pause, and by 3.0 s it has climbed for 0.5 s, which is 1 m.
         r->Choice = 3, r->movedistance = 4, r->movespeed = 2, r->delaytime = 0.25f;
         return n;
       },
       WorldY,
       {{0.2, 10}, {1.0, 8.5f}, {2.4, 6}, {3.0, 7}},
       0.1f},
      {"Liftingring without pause moves at once and turns at the bottom",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("lift");
         n->GetTransform().SetPosition(Vec3(0, 10, 0));
         auto* l = n->AddComponent<Liftingring>();
         l->hight = 3, l->speed = 1.5f, l->_time = 0;
         return n;
       },
       WorldY,
       {{0.1, 9.85f}, {1.0, 8.5f}, {2.5, 7.75f}, {4.5, 9.25f}},
       0.08f},
      {"Liftingring pauses at the start and at each end",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("lift");
         n->GetTransform().SetPosition(Vec3(0, 10, 0));
         auto* l = n->AddComponent<Liftingring>();
         // The pause applies at the bottom too: down from 0.5 s to 2.5 s, waiting until 3.0 s,
         // then 0.5 s at 1.5 m/s gives 7.75 at 3.5 s.
         l->hight = 3, l->speed = 1.5f, l->_time = 0.5f;
         return n;
       },
       WorldY,
       {{0.4, 10}, {1.5, 8.5f}, {2.7, 7}, {3.5, 7.75f}},
       0.08f},
      {"GameRotateItem turns once every 4 s about z, backwards",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("rotor");
         n->AddComponent<engine::BoxCollider>();
         n->AddComponent<engine::RigidBody>();
         auto* r = n->AddComponent<GameRotateItem>();
         // Four seconds a turn is 90 deg/s, and Direction -1 makes it negative. The body and
         // collider are added before this component because without them it does not turn.
         r->Time = 4, r->RotateZ = true, r->Direction = -1;
         return n;
       },
       LocalZ,
       {{1.0, -90}, {1.5, -135}},
       1.0f},
      {"GamePendulum goes out Angle degrees, then swings 2 x Angle in 2 s",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("pendulum");
         n->AddComponent<engine::BoxCollider>();
         n->AddComponent<engine::RigidBody>();
         auto* p = n->AddComponent<GamePendulum>();
         // The first leg covers 30 degrees in 1 s and later legs 60 degrees in 2 s, so the rate is
         // 30 deg/s throughout: 30 at 1 s, -30 at 3 s, and 15 again at 4.5 s.
         p->Angle = 30, p->Dir = 1;
         return n;
       },
       LocalZ,
       {{0.5, 15}, {1.5, 15}, {2.5, -15}, {3.5, -15}, {4.5, 15}},
       1.5f},
      {"ceilingfan spins about world y",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("fan");
         n->AddComponent<engine::BoxCollider>();
         n->AddComponent<engine::RigidBody>()->SetKinematic(true);
         n->AddComponent<ceilingfan>()->speed = 45;
         return n;
       },
       LocalY,
       {{1.0, 45}, {2.0, 90}},
       1.0f},
      {"Swingbridge starts at -End and swings to +End and back",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("bridge");
         n->AddComponent<engine::BoxCollider>();
         n->AddComponent<engine::RigidBody>()->SetKinematic(true);
         auto* b = n->AddComponent<Swingbridge>();
         // The sample at 0.0 s runs no frame at all, so the bridge must already be at -20 when its
         // creation hook has run. At 40 deg/s it is at +20 after 1 s and back at -10 after 1.75 s.
         b->RotateX = true, b->End = 20, b->Speed = 40;
         return n;
       },
       LocalX,
       {{0.0, -20}, {0.5, 0}, {1.5, 0}, {1.75, -10}},
       1.5f},
      {"GameProtuberanceItem pops out 2 m and back",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("block");
         auto* p = n->AddComponent<GameProtuberanceItem>();
         // Delay belongs to every cycle, not just the first. The block is out from 1.5 s, starts
         // back at 2.0 s and is home at 3.0 s; Interval plus Delay then hold it until 4.0 s, so
         // 3.6 s still reads 0.
         p->Dir = Vec3(0, 1, 0), p->Distance = 2, p->Time = 1, p->Interval = 0.5f, p->Delay = 0.5f;
         return n;
       },
       LocalPosY,
       {{1.0, 2 * (0.5f - f)}, {2.0, 2}, {2.5, 2 - 2 * (0.5f - f)}, {3.6, 0}, {4.5, 2 * (0.5f - f)}},
       0.05f},
      {"UpAndDownAnima bobs 3 m linearly",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("bob");
         n->GetTransform().SetPosition(Vec3(0, 5, 0));
         auto* u = n->AddComponent<UpAndDownAnima>();
         // Interval comes before the first rise as well as at the top: rising from 0.5 s to 1.5 s,
         // falling from 2.0 s to 3.0 s. Linear easing is set so that the midpoints can be computed
         // by simple proportion.
         u->YMoveSize = 3, u->Time = 1, u->Interval = 0.5f,
         u->EaseType = static_cast<int>(engine::Ease::Linear);
         return n;
       },
       WorldY,
       {{1.0, 5 + 3 * (0.5f - f)}, {2.0, 8}, {2.5, 8 - 3 * (0.5f - f)}, {3.2, 5}},
       0.06f},
      {"GameRotateViewr with RotateY turns about z",
       [](engine::Scene& s) {
         Node* n = s.CreateNode("viewer");
         auto* r = n->AddComponent<GameRotateViewr>();
         // Both flags are set to show that RotateY wins over RotateX and gives a turn about z. One
         // turn in 2 s is 180 deg/s, so at 1.5 s the angle is near 267, which reads as about -93.
         r->Time = 2, r->Interval = 0, r->RotateY = true, r->RotateX = true;
         return n;
       },
       LocalZ,
       {{0.5, 180 * (0.5f - f)}, {1.5, -180 + 180 * (0.5f - f)}},
       1.0f},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replacing the scene destroys the previous case's nodes, so no pointer may be kept from one
    // case to the next.
    scene_ = std::make_unique<engine::Scene>();
    // Fields are set before the creation hooks run, as the template loader does.
    S().BeginAwakeBatch();
    Node* n = c.build(S());
    S().EndAwakeBatch();
    for (const auto& [t, expected] : c.samples) {
      Until(t);
      EXPECT_NEAR(c.read(n), expected, c.tolerance) << "at " << t << " s";
    }
  }
}

// The rotor and pendulum have no rigid body or collider, and the rings get Choice values that
// select no motion. Their other fields are set to values that would show a movement if one were
// started.
TEST_F(MotionTest, ObstaclesWithoutTheirBodyOrWithAnUnknownChoiceStayStill) {
  Node* rotor = S().CreateNode("rotor");
  rotor->AddComponent<GameRotateItem>()->RotateZ = true;
  Node* pendulum = S().CreateNode("pendulum");
  pendulum->AddComponent<GamePendulum>()->Angle = 30;
  std::vector<Node*> ringNodes;
  for (int choice : {0, 5}) {
    Node* n = S().CreateNode("ring" + std::to_string(choice));
    n->GetTransform().SetPosition(Vec3(1, 2, 3));
    auto* r = n->AddComponent<rings>();
    r->Choice = choice, r->swingspeed = 50, r->angle = 10, r->movespeed = 3, r->movedistance = 5,
    r->initialposition = 40;
    ringNodes.push_back(n);
  }
  Until(1.0);
  for (Node* n : {rotor, pendulum, ringNodes[0], ringNodes[1]}) {
    SCOPED_TRACE(n->Name());
    // The whole rotation is compared with the identity, so a turn about an unexpected axis is
    // caught too.
    EXPECT_LT(engine::AngleBetween(n->GetTransform().Rotation(), engine::Quat(1, 0, 0, 0)), 1e-3f);
  }
  for (Node* n : ringNodes) EXPECT_EQ(n->GetTransform().Position(), Vec3(1, 2, 3));
}

// TurnAngles is called on a component without a node, so it must depend on its flags, Direction
// and argument alone.
TEST_F(MotionTest, RotateViewerTurnAxesFollowTheFlags) {
  struct Row {
    bool x, y, z;
    int dir;
    Vec3 expected;
  };
  // RotateY or RotateZ gives a turn about z, RotateX alone one about x, and no flag one about y.
  // The 7 passed in is kept as the z angle unless z is the axis that turns, where plus or minus
  // 360 replaces it.
  const Row rows[] = {
      {false, false, false, 1, Vec3(0, 360, 7)},  {true, false, false, 1, Vec3(360, 0, 7)},
      {false, false, true, -1, Vec3(0, 0, -360)}, {true, true, false, 1, Vec3(0, 0, 360)},
      {false, true, true, -1, Vec3(0, 0, -360)},
  };
  for (const Row& r : rows) {
    GameRotateViewr v;
    v.RotateX = r.x, v.RotateY = r.y, v.RotateZ = r.z, v.Direction = r.dir;
    EXPECT_EQ(v.TurnAngles(7), r.expected) << r.x << r.y << r.z;
  }
}

// The slide covers 10 m in 2 s, from 1 s to 3 s. The next one starts at 4 s, only one second after
// the first ended, so Delay and Interval do not add up between slides.
TEST_F(MotionTest, GameMoveItemAppearsSlidesAndVanishesEveryCycle) {
  Node* log = S().CreateNode("log");
  auto* m = log->AddComponent<GameMoveItem>();
  m->StartPos = Vec3(0, 1, 0), m->EndPos = Vec3(10, 1, 0), m->Time = 2, m->Delay = 1, m->Interval = 1;
  const struct {
    double t;
    bool active;
    float x;
  } samples[] = {{0.5, false, 0},
                 {1.5, true, 5 * (0.5f - kDt)},
                 {2.5, true, 5 * (1.5f - kDt)},
                 {3.5, false, 10},
                 {4.5, true, 5 * (0.5f - kDt)}};
  for (const auto& s : samples) {
    Until(s.t);
    EXPECT_EQ(log->ActiveSelf(), s.active) << "at " << s.t;
    // The position matters only while the log is visible; x in the inactive rows is not checked.
    if (s.active) {
      EXPECT_NEAR(log->GetTransform().LocalPosition().x, s.x, 0.05f) << "at " << s.t;
    }
  }
}

TEST_F(MotionTest, RemovingATweenDrivenObstacleKillsItsTweens) {
  Node* log = S().CreateNode("log");
  auto* m = log->AddComponent<GameMoveItem>();
  m->EndPos = Vec3(10, 0, 0), m->Time = 2;
  Node* block = S().CreateNode("block");
  auto* p = block->AddComponent<GameProtuberanceItem>();
  p->Dir = Vec3(1, 0, 0), p->Distance = 5;
  Until(0.5);
  engine::Tweens::Scale(block, 3.0f, 10.0f);  // another tween on the block's node goes with it
  auto& tweens = S().GetOrAddSystem<engine::TweenSystem>();
  Frames(2);
  // One tween each for the log's slide and the block's push, plus the scale started above.
  EXPECT_EQ(tweens.ActiveCount(), 3u);
  engine::Component::Destroy(m);
  engine::Component::Destroy(p);
  Frames(1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  // Positions are taken after the removal has taken effect. A tween left alive would write a new
  // position within the next frames and break the exact comparison below.
  const Vec3 logAt = log->GetTransform().LocalPosition();
  const Vec3 blockAt = block->GetTransform().LocalPosition();
  Until(1.5);
  EXPECT_EQ(log->GetTransform().LocalPosition(), logAt);
  EXPECT_EQ(block->GetTransform().LocalPosition(), blockAt);
}

// Both carriers move towards -x at 2 m/s, one by its own stepping and one by a tween, so both are
// held to the same limits.
TEST_F(MotionTest, KinematicMoversCarryTheRunnerStandingOnThem) {
  struct Carrier {
    const char* name;
    std::function<void(Node*)> attach;
  };
  const Carrier carriers[] = {
      {"rings shuttle",
       [](Node* n) {
         auto* r = n->AddComponent<rings>();
         r->Choice = 4, r->movedistance = 20, r->movespeed = 2;
       }},
      {"protuberance tween",
       [](Node* n) {
         auto* p = n->AddComponent<GameProtuberanceItem>();
         p->Dir = Vec3(-1, 0, 0), p->Distance = 20, p->Time = 10, p->Delay = 0;
       }},
  };
  for (const Carrier& c : carriers) {
    SCOPED_TRACE(c.name);
    scene_ = std::make_unique<engine::Scene>();
    Node* platform = KinematicBox("platform", Vec3(0, -0.5f, 0), Vec3(6, 1, 6));
    engine::RigidBody* runner = Runner("Ai", Vec3(0, 0.02f, 0));
    // The runner starts 2 cm above the platform and needs this time to land, so that only the
    // carrying is measured.
    Until(0.5);
    const float platformX0 = platform->GetTransform().Position().x;
    const float runnerX0 = runner->Position().x;
    c.attach(platform);
    Until(2.5);
    const float moved = platform->GetTransform().Position().x - platformX0;
    // Two seconds at 2 m/s is about -4 m. That exceeds the platform's half width of 3 m, so a
    // runner left behind would lose its footing.
    EXPECT_LT(moved, -3.0f);
    // Friction takes a moment to bring the runner up to speed; a platform that teleported would leave it
    // behind altogether.
    EXPECT_LT(runner->Position().x - runnerX0, 0.7f * moved);
    // Travel is negative, so the comparisons look reversed: for -4 m the runner must end between
    // -2.8 and -4.2, neither lagging far behind nor thrown ahead.
    EXPECT_GT(runner->Position().x - runnerX0, 1.05f * moved);
    EXPECT_GT(runner->Position().y, -0.1f);
  }
}

class SeesawTest : public ObstacleFixture {
 protected:
  // A solid plank 10 m long with a second, trigger box reaching 3 m above its centre, which is how
  // the seesaw notices who stands on it. The half length of 5 m is what the load figures in the
  // tests are based on.
  GameSeesawItem* Plank(float tiltZ = 0) {
    Node* n = Box("seesaw", Vec3(0, 0, 0), Vec3(10, 0.5f, 3), "Ladder");
    n->GetTransform().SetEulerAngles(Vec3(0, 0, tiltZ));
    auto* trigger = n->AddComponent<engine::BoxCollider>();
    trigger->SetSize(Vec3(10, 3, 3)), trigger->SetCenter(Vec3(0, 1.5f, 0)), trigger->SetTrigger(true);
    auto* s = n->AddComponent<GameSeesawItem>();
    s->AngleRecover = 5, s->MiddleScale = 0.2f, s->UpdateTime = 0.1f, s->AngleChange = 99;
    return s;
  }
  engine::RigidBody* StandingRunner(float x, const std::string& tag = "Main") {
    engine::RigidBody* r = Runner(tag, Vec3(x, 0.3f, 0));
    // Kinematic, so the runner neither falls nor slides as the plank tilts and its load stays
    // constant.
    r->SetKinematic(true);
    return r;
  }
  float Tilt(GameSeesawItem* s) { return Signed(s->GetTransform().EulerAngles().z); }
};

// A runner at negative x gives a positive z tilt, which lowers that end. The rate grows with
// distance: 4 of 5 m gives 0.8 x 3 = 2.4 degrees per second. At 5.3 m the capsule still reaches
// into the trigger, and the rate is capped at 3.
TEST_F(SeesawTest, ARunnerOffCentreTiltsThePlankTowardsTheRunnersSide) {
  struct Row {
    float x;
    const char* tag;
    float expectedRate;  // degrees per second
  } rows[] = {{-4, "Main", 2.4f}, {4, "Ai", -2.4f}, {-5.3f, "Main", 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.x);
    scene_ = std::make_unique<engine::Scene>();
    GameSeesawItem* s = Plank();
    StandingRunner(r.x, r.tag);
    // Half a second lets the contact register; the following window is exactly one second, so the
    // change in tilt is the rate itself.
    Until(0.5);
    const float a0 = Tilt(s);
    Until(1.5);
    EXPECT_EQ(s->RoleCount(), 1u);
    EXPECT_NEAR(Tilt(s) - a0, r.expectedRate, 0.15f);
  }
}

TEST_F(SeesawTest, ARunnerInTheMiddleBandWeighsNothingAndATiltedPlankLevelsItself) {
  GameSeesawItem* s = Plank(12);
  // With MiddleScale 0.2 and a half length of 5 m the middle band reaches 1 m from the centre, so
  // 0.9 lies just inside it.
  StandingRunner(0.9f);
  Node* stranger = S().CreateNode("crate");
  stranger->GetTransform().SetPosition(Vec3(-4, 0.5f, 0));
  // The crate is inside the trigger and far off centre but has no runner tag, so counting it would
  // change both RoleCount and Load.
  stranger->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.5f));
  stranger->AddComponent<engine::RigidBody>()->SetKinematic(true);
  Until(0.5);
  EXPECT_EQ(s->RoleCount(), 1u);
  EXPECT_EQ(s->Load(), 0.0f);
  const float early = Tilt(s);
  EXPECT_LT(early, 12.0f);
  Until(4.0);
  // Levelling 11 degrees at 5 degrees per second takes about 2.2 s, so the plank is at rest well
  // before 4 s. One frame's step is about 0.08 degrees, which is why it stops only slightly below
  // 1.
  EXPECT_LE(std::fabs(Tilt(s)), 1.01f);
  EXPECT_GE(Tilt(s), 0.85f);  // it stops levelling inside the dead band, it does not overshoot
}

}  // namespace
}  // namespace obstacletest
