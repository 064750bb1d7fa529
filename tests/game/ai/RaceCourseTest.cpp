// Courses that bend, narrow and fork: the course path's guide (place on the centre line, fork choices,
// finding the course again after a respawn), the brain's steering in the course frame, and a computer
// runner taking a corner onto a narrow beam.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "AiFixture.h"
#include "game/ai/RaceAiBrain.h"
#include "game/runner/RaceCourseGuide.h"
#include "game/runner/RaceCoursePath.h"

namespace aitest {
namespace {

using Kind = AiBehaviourEnum;

struct Spot {
  Vec3 at;
  float halfWidth;
};

class Course : public AiFixture {
 protected:
  /// A course path node; `edges` as (from, to, risky). Its fields are set before its creation hook runs.
  RaceCoursePath* Path(const std::vector<Spot>& spots, const std::vector<std::array<int, 3>>& edges) {
    Node* n = S().CreateNode("CoursePath");
    n->SetActive(false);
    auto* path = n->AddComponent<RaceCoursePath>();
    for (const Spot& s : spots) {
      path->Points.push_back(s.at);
      path->HalfWidths.push_back(s.halfWidth);
    }
    for (const auto& e : edges) {
      path->From.push_back(e[0]);
      path->To.push_back(e[1]);
      path->Risky.push_back(e[2]);
    }
    n->SetActive(true);
    return path;
  }
  /// A corner: 20 m towards -z, then 20 m towards -x (a quarter turn), the floor 4 m either side.
  RaceCoursePath* Corner() {
    return Path({{Vec3(0, 0, 0), 4}, {Vec3(0, 0, -20), 4}, {Vec3(-20, 0, -20), 4}}, {{0, 1, 0}, {1, 2, 0}});
  }
  /// A fork at z = -10: straight on is risky (edge 1), round by x = 15 is safe (edges 2-4); they rejoin at
  /// z = -30 and go on to z = -40 (edge 5).
  RaceCoursePath* Fork() {
    return Path({{Vec3(0, 0, 0), 15},
                 {Vec3(0, 0, -10), 15},
                 {Vec3(0, 0, -30), 1.5f},
                 {Vec3(15, 0, -12), 3},
                 {Vec3(15, 0, -28), 3},
                 {Vec3(0, 0, -40), 15}},
                {{0, 1, 0}, {1, 2, 1}, {1, 3, 0}, {3, 4, 0}, {4, 2, 0}, {2, 5, 0}});
  }
  static RaceAiView At(Vec3 p, float speed = 10) {
    return RaceAiView{nullptr, p + Vec3(0, 0.85f, 0), speed, Vec2(0)};
  }
};

void ExpectDir(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(Course, TheGuideFollowsTheCentreLineRoundACornerAndFindsItAgainAfterARespawn) {
  RaceCoursePath* path = Corner();
  ASSERT_EQ(RaceCoursePath::In(S()), path);
  RaceCourseGuide g;
  struct Step {
    Vec3 at;
    int edge;
    Vec3 forward, side;
    float offset;  // positive towards the side (world +x while the course runs towards -z)
  };
  // A run round the corner; then a jump back to the start, as a respawn puts a runner at a checkpoint.
  for (const Step& s : {Step{Vec3(1, 0.85f, -5), 0, Vec3(0, 0, -1), Vec3(1, 0, 0), 1},
                        Step{Vec3(-0.5f, 0.85f, -19.5f), 0, Vec3(0, 0, -1), Vec3(1, 0, 0), -0.5f},
                        Step{Vec3(-3, 0.85f, -21), 1, Vec3(-1, 0, 0), Vec3(0, 0, -1), 1},
                        Step{Vec3(-10, 0.85f, -18), 1, Vec3(-1, 0, 0), Vec3(0, 0, -1), -2},
                        Step{Vec3(0.5f, 0.85f, -3), 0, Vec3(0, 0, -1), Vec3(1, 0, 0), 0.5f}}) {
    SCOPED_TRACE(testing::Message() << s.at.x << ", " << s.at.z);
    ASSERT_TRUE(g.Follow(*path, s.at));
    EXPECT_EQ(g.Edge(), s.edge);
    ExpectDir(g.Forward(), s.forward);
    ExpectDir(g.Side(), s.side);
    EXPECT_NEAR(g.Offset(*path, s.at), s.offset, 1e-4f);
  }
  // The steering point keeps the runner's side of the centre line, round the corner, drawn in by the
  // 8 m look over the way still to go (24 m here: two thirds of the offset stay), and inside the floor:
  // 3.9 m off with 38 m to go would be 3.08 m, clamped to the 3 m the floor leaves.
  g.Follow(*path, Vec3(1, 0.85f, -16));
  EXPECT_NEAR(g.Remaining(*path, Vec3(1, 0.85f, -16)), 24, 1e-4f);
  ExpectDir(g.Target(*path, Vec3(1, 0.85f, -16), 8), Vec3(-4, 0, -20 - 2.0f / 3.0f));
  g.Follow(*path, Vec3(3.9f, 0.85f, -2));
  ExpectDir(g.Target(*path, Vec3(3.9f, 0.85f, -2), 8), Vec3(3, 0, -10));
}

TEST_F(Course, AtAForkTheGuideTakesARouteOnceByItsChanceAndRejoinsTheCourse) {
  RaceCoursePath* path = Fork();
  const Vec3 atFork(1, 0.85f, -10.5f);
  struct Case {
    float chance;
    int edge;
  };
  for (const Case& c : {Case{0.0f, 2}, Case{1.0f, 1}}) {
    RaceCourseGuide g;
    g.RiskyChance = c.chance;
    g.Follow(*path, Vec3(0, 0.85f, -5));
    g.Follow(*path, atFork);
    EXPECT_EQ(g.Edge(), c.edge) << c.chance;
  }
  // Even odds: both routes are taken over many runners, and a runner keeps the route it took.
  int risky = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random::Seed(seed);
    RaceCourseGuide g;
    g.Follow(*path, Vec3(0, 0.85f, -5));
    g.Follow(*path, atFork);
    const int first = g.Edge();
    for (int i = 0; i < 5; ++i) g.Follow(*path, atFork + Vec3(0, 0, -0.1f * static_cast<float>(i)));
    EXPECT_EQ(g.Edge(), first);
    risky += first == 1;
  }
  EXPECT_GT(risky, 15);
  EXPECT_LT(risky, 45);
  // Round the safe way and back onto the common course.
  RaceCourseGuide g;
  g.RiskyChance = 0;
  for (const Vec3 p :
       {atFork, Vec3(15, 0.85f, -13), Vec3(15, 0.85f, -27), Vec3(8, 0.85f, -29), Vec3(0, 0.85f, -32)})
    g.Follow(*path, p);
  EXPECT_EQ(g.Edge(), 5);
  // The speed sets the rivals' appetite for risk, within bounds; the assisted player goes round.
  EXPECT_LT(RaceAiBrain::RiskyChanceFor(7), RaceAiBrain::RiskyChanceFor(10));
  EXPECT_LT(RaceAiBrain::RiskyChanceFor(10), RaceAiBrain::RiskyChanceFor(12));
  EXPECT_GE(RaceAiBrain::RiskyChanceFor(0), 0.2f);
  EXPECT_LE(RaceAiBrain::RiskyChanceFor(30), 0.8f);
  RaceAiBrain assisted;
  assisted.Assist = true;
  assisted.UseCourse(path, At(Vec3(0, 0, -5)));
  EXPECT_EQ(assisted.Guide.RiskyChance, 0.0f);
}

TEST_F(Course, OnATurnedCourseTheBrainsInputAndHandedOutDirectionsTurnWithIt) {
  // The course runs towards world -x: "ahead" is -x (h = 1), +z is across it (v = -1 moves there).
  RaceCoursePath* path = Path({{Vec3(0, 0, 0), 10}, {Vec3(-60, 0, 0), 10}}, {{0, 1, 0}});
  struct Case {
    Kind kind;
    Vec3 direction;
    float h, v;                  // world input on the turned course
    float straightH, straightV;  // and on the straight course without a path
  };
  for (const Case& c :
       {Case{Kind::Default, Vec3(0), 1, 0, 0, 1}, Case{Kind::Move, Vec3(0, 0, 1), 1, 0, 0, 1},
        Case{Kind::Move, Vec3(1, 0, 0), 0, -1, 1, 0}, Case{Kind::Move, Vec3(0, 0, -1), -1, 0, 0, -1}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    for (const bool turned : {true, false}) {
      RaceAiBrain b;
      b.UseCourse(turned ? path : nullptr, At(Vec3(-5, 0, 0)));
      b.CurrentBehaviour = AiBehaviour::Make(c.kind, c.direction);
      Node* goal = S().CreateNode("win");
      goal->GetTransform().SetPosition(Vec3(-5, 0.85f, -200));
      const RaceAiBrain::Steer s = b.Execute(At(Vec3(-5, 0, 0)), goal, 1.0f / 60, {});
      EXPECT_NEAR(s.h, turned ? c.h : c.straightH, 1e-4f);
      EXPECT_NEAR(s.v, turned ? c.v : c.straightV, 1e-4f);
    }
  }
  // Off to the side of a narrow stretch, a runner heads back inside the floor; within it, it keeps its
  // line but for the slight pull towards the centre. (The side of a course running towards -x is world -z;
  // moving towards +z is v < 0.)
  RaceCoursePath* narrow = Path({{Vec3(100, 0, 0), 2}, {Vec3(40, 0, 0), 2}}, {{0, 1, 0}});
  for (const float z : {-4.0f, 0.5f}) {
    RaceAiBrain b;
    b.UseCourse(narrow, At(Vec3(90, 0, z)));
    const RaceAiBrain::Steer s = b.Execute(At(Vec3(90, 0, z)), nullptr, 1.0f / 60, {});
    if (z < -1)
      EXPECT_LT(s.v, -0.1f);
    else
      EXPECT_LT(std::abs(s.v), 0.02f);
    EXPECT_GT(s.h, 0.9f);
  }
}

TEST_F(Course, ARunnerPinnedInOneSpotStepsAsideForAMomentThenHeadsOnAgain) {
  Floor();
  RaceCoursePath* path = Path({{Vec3(0, 0, 50), 15}, {Vec3(0, 0, -150), 15}}, {{0, 1, 0}});
  const float dt = 1.0f / 60;
  struct Case {
    bool onPath;
    bool moving;  // the runner gets on (1.5 m a second) instead of standing pinned
    Kind held;    // what it holds between thinks (a volume's or a door choice's behaviour), Default: none
    bool stepsAside;
  };
  for (const Case& c : {Case{true, false, Kind::Default, true}, Case{true, false, Kind::MoveAndJump, true},
                        Case{true, true, Kind::Default, false}, Case{true, false, Kind::Idle, false},
                        Case{false, false, Kind::Default, false}}) {
    SCOPED_TRACE(testing::Message() << "path " << c.onPath << ", moving " << c.moving << ", holding "
                                    << static_cast<int>(c.held));
    RaceAiBrain b;
    b.ChangeTime = 0.2f;
    b._changeTime2 = 0.2f;
    b.UseCourse(c.onPath ? path : nullptr, At(Vec3(3, 0, 0)));
    if (c.held != Kind::Default) b.ChangeTime = b._changeTime2 = 100;  // no think takes it away
    b.CurrentBehaviour = AiBehaviour::Make(c.held, Vec3(0, 0, 1));
    float asideFrom = -1, asideTo = -1;
    for (int f = 0; f < static_cast<int>(4.0f / dt); ++f) {
      const float t = static_cast<float>(f) * dt;
      const RaceAiView view = At(Vec3(3, 0, c.moving ? -1.5f * t : 0.0f));
      const RaceAiBrain::Steer s = b.Tick(&World(), view, nullptr, dt, {});
      const bool aside = b.CurrentBehaviour->BehaviourEnum == Kind::Move && std::abs(s.h) > 0.9f && s.v < 0;
      if (aside && asideFrom < 0) asideFrom = t;
      if (aside) asideTo = t;
    }
    if (!c.stepsAside) {
      EXPECT_LT(asideFrom, 0);
      continue;
    }
    // Pinned for 2 s, it steps aside (and back a little) for 0.6 s, through the thinks every 0.2 s.
    EXPECT_NEAR(asideFrom, 2.0f, 0.05f);
    EXPECT_NEAR(asideTo - asideFrom, 0.6f, 0.05f);
  }
}

TEST_F(Course, AComputerRunnerTakesACornerOntoANarrowBeamWithoutFalling) {
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    for (const float startX : {-8.0f, 0.0f, 8.0f}) {
      SCOPED_TRACE(testing::Message() << "dt " << dt << ", start x " << startX);
      scene_ = std::make_unique<engine::Scene>();
      engine::Random::Seed(3);
      // 30 m wide towards -z, a corner square, then a beam 3 m wide towards -x. No rails anywhere.
      Floor(Vec3(0, 0, -5), Vec3(30, 1, 30));
      Floor(Vec3(0, 0, -35), Vec3(30, 1, 30));
      Floor(Vec3(-40, 0, -35), Vec3(50, 1, 3));
      Box("pit", Vec3(0, -20.5f, 0), Vec3(300, 1, 300), "Default");
      Path({{Vec3(0, 0, 8), 15}, {Vec3(0, 0, -35), 12}, {Vec3(-15, 0, -35), 1.5f}, {Vec3(-64, 0, -35), 1.5f}},
           {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}});
      GameAiFool* ai = Runner(0, Vec3(startX, 0, 6));
      ai->Speed = 10;
      Go();
      float lowest = 0;
      const int frames = static_cast<int>(std::lround(10.0f / dt));
      for (int f = 0; f < frames; ++f) {
        Frames(1, dt);
        lowest = std::min(lowest, ai->GetTransform().Position().y);
      }
      EXPECT_LT(ai->GetTransform().Position().x, -40.0f) << "along the beam";
      EXPECT_GT(lowest, -0.5f) << "never off the floor";
    }
  }
}

}  // namespace
}  // namespace aitest
