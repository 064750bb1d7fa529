// The race AI's steering on its own: think cadence, what each behaviour turns into, the goal heading with
// its random jumps, and the think step's probes against small courses built of static boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "AiFixture.h"
#include "game/ai/RaceAiBrain.h"

namespace aitest {
namespace {

using Kind = AiBehaviourEnum;

class Brain : public AiFixture {
 protected:
  /// A runner whose body middle stands 0.85 m above the floor top at (x, z).
  RaceAiView At(float x, float z, float speed = 8, Vec2 drift = Vec2(0)) const {
    return RaceAiView{nullptr, Vec3(x, 0.85f, z), speed, drift};
  }
  AiBehaviour ThinkAt(const RaceAiView& view, int type = 1) {
    RaceAiBrain b;
    b.Type = type;
    b.Think(World(), view);
    return *b.CurrentBehaviour;
  }
  /// A door panel "对象001" (or another name) inside a door group, the group being its grandparent.
  Node* DoorPiece(const std::string& name, Vec3 at, Vec3 size = Vec3(2, 4, 0.5f),
                  const char* layer = "StaticDoor") {
    Node* group = S().CreateNode("DoorGroup");
    Node* frame = group->CreateChild("frame");
    return Box(name, at, size, layer, frame);
  }
};

TEST_F(Brain, DrawsItsIntervalsInTheirBoundsAndThinksOnceEveryIntervalOfGameTime) {
  struct Case {
    uint64_t seed;
    float min, max;
  };
  for (const Case& c : {Case{1, 0.1f, 0.5f}, Case{2, 0.1f, 0.5f}, Case{3, 0.3f, 0.3f}, Case{4, 1.0f, 2.0f}}) {
    SCOPED_TRACE(c.seed);
    engine::Random::Seed(c.seed);
    RaceAiBrain b;
    b.AiThinkMin = c.min;
    b.AiThinkMax = c.max;
    b.DrawTimes();
    EXPECT_GE(b.ChangeTime, c.min);
    EXPECT_LE(b.ChangeTime, c.max);
    EXPECT_EQ(b._changeTime2, b.ChangeTime);
    EXPECT_GE(b.JumpTime, 1.0f);
    EXPECT_LE(b.JumpTime, 2.0f);
  }

  // A handed-out behaviour lasts until the next think, which comes ChangeTime later: the countdown keeps
  // what a frame overshoots, so the interval is the same at any frame time.
  Floor();
  RaceAiBrain b;
  b.ChangeTime = 0.25f;
  b._changeTime2 = 0.25f;
  b.CurrentBehaviour = AiBehaviour::Make(Kind::Move, Vec3(1, 0, 0));
  std::vector<int> thinks;
  for (int frame = 1; frame <= 9; ++frame) {
    b.Tick(&World(), At(0, 0), nullptr, 0.125f, {});
    if (b.CurrentBehaviour->BehaviourEnum == Kind::Default) {
      thinks.push_back(frame);
      b.CurrentBehaviour->BehaviourEnum = Kind::Move;
    }
  }
  EXPECT_EQ(thinks, (std::vector<int>{2, 4, 6, 8}));

  // Frames that do not divide the interval: 0.3 s thinks over 6 s of 1/30, 1/60 and 0.07 s frames.
  for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 0.07f}) {
    SCOPED_TRACE(dt);
    RaceAiBrain c;
    c.ChangeTime = 0.3f;
    c._changeTime2 = 0.3f;
    int count = 0;
    const int frames = static_cast<int>(std::lround(6.15f / dt));  // thinks due at 0.3, 0.6 .. 6.0 s
    for (int frame = 0; frame < frames; ++frame) {
      c.CurrentBehaviour->BehaviourEnum = Kind::Move;
      c.Tick(&World(), At(0, 0), nullptr, dt, {});
      count += c.CurrentBehaviour->BehaviourEnum == Kind::Default;
    }
    EXPECT_EQ(count, 20);
  }
}

TEST_F(Brain, TurnsEachBehaviourIntoInput) {
  struct Case {
    const char* name;
    Kind kind;
    Vec3 dir;
    bool doOnce;
    float h, v;
    float jumpShare;  // share of frames with a jump wish
    Kind after;
  };
  const Case cases[] = {
      {"idle", Kind::Idle, Vec3(1, 0, 1), false, 0, 0, 0, Kind::Idle},
      {"move diagonal", Kind::Move, Vec3(1, 0, 1), false, 0.7071f, 0.7071f, 0, Kind::Move},
      {"move sideways, any length", Kind::Move, Vec3(-3, 0, 0), false, -1, 0, 0, Kind::Move},
      {"y counts in the normalisation", Kind::Move, Vec3(0, 3, 4), false, 0, 0.8f, 0, Kind::Move},
      {"ladder lean", Kind::MoveAndJump, Vec3(-1, 0, 0.5f), false, -0.8944f, 0.4472f, 0.5f,
       Kind::MoveAndJump},
      {"jump", Kind::Jump, Vec3(1, 0, 1), false, 0, 0, 1, Kind::Jump},
      {"jump once", Kind::Jump, Vec3(0), true, 0, 0, 1, Kind::Default},
      {"move once", Kind::Move, Vec3(0, 0, 1), true, 0, 1, 0, Kind::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int jumps = 0;
    constexpr int kFrames = 2000;
    for (int i = 0; i < kFrames; ++i) {
      RaceAiBrain b;
      b.CurrentBehaviour = AiBehaviour::Make(c.kind, c.dir, c.doOnce);
      const RaceAiBrain::Steer s = b.Execute(At(0, 0), nullptr, kDt, {0.3f, 0.3f, false});
      EXPECT_NEAR(s.h, c.h, 1e-3f);
      EXPECT_NEAR(s.v, c.v, 1e-3f);
      EXPECT_EQ(b.CurrentBehaviour->BehaviourEnum, c.after);
      jumps += s.wantJump;
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_NEAR(static_cast<float>(jumps) / kFrames, c.jumpShare, 0.04f);
  }

  // MoveAndJump's even chance is per 1/60 s of game time: the same jump rate per second at any frame time.
  for (const float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
    SCOPED_TRACE(dt);
    int jumps = 0;
    constexpr int kFrames = 4000;
    for (int i = 0; i < kFrames; ++i) {
      RaceAiBrain b;
      b.CurrentBehaviour = AiBehaviour::Make(Kind::MoveAndJump, Vec3(0, 0, 1));
      jumps += b.Execute(At(0, 0), nullptr, dt, {}).wantJump;
    }
    EXPECT_NEAR(static_cast<float>(jumps) / kFrames, 1.0f - std::pow(0.5f, dt * 60.0f), 0.03f);
  }
}

TEST_F(Brain, WithoutABehaviourHeadsForTheGoalAndJumpsAThirdOfTheTimesItsTimerRunsOut) {
  Node* goal = S().CreateNode("win");
  struct Case {
    Vec3 goal;
    float h, v;
  };
  // h > 0 moves towards world -x.
  for (const Case& c :
       {Case{Vec3(-10, 0.85f, -10), 0.7071f, 1}, Case{Vec3(10, 0.85f, -10), -0.7071f, 1},
        Case{Vec3(0, 0.85f, -50), 0, 1}, Case{Vec3(6, 0.85f, 0), -1, 0}, Case{Vec3(0, 0.85f, 10), 0, 1}}) {
    goal->GetTransform().SetPosition(c.goal);
    RaceAiBrain b;
    const RaceAiBrain::Steer s = b.Execute(At(0, 0), goal, kDt, {});
    EXPECT_NEAR(s.h, c.h, 1e-3f) << c.goal.x << "," << c.goal.z;
    EXPECT_EQ(s.v, c.v) << c.goal.x << "," << c.goal.z;
  }

  // The jump timer: a wish only in frames where the countdown ran out, then about one in three.
  goal->GetTransform().SetPosition(Vec3(0, 0, -100));
  RaceAiBrain b;
  b.JumpTime = 0.5f;
  int decisions = 0;
  int jumps = 0;
  for (int i = 0; i < 6000; ++i) {
    const bool due = b._jumpTime - 0.125f <= 0;
    const RaceAiBrain::Steer s = b.Execute(At(0, 0), goal, 0.125f, {});
    if (!due) {
      ASSERT_FALSE(s.wantJump) << "frame " << i;
    }
    decisions += due;
    jumps += s.wantJump;
  }
  EXPECT_NEAR(decisions, 6000 / 4, 1);  // a 0.5 s countdown in 0.125 s frames (the first is due at once)
  EXPECT_NEAR(static_cast<float>(jumps) / decisions, 1.0f / 3.0f, 0.05f);

  // Without a goal the previous input stays.
  const RaceAiBrain::Steer kept = RaceAiBrain().Execute(At(0, 0), nullptr, kDt, {0.25f, -0.5f, true});
  EXPECT_EQ(kept.h, 0.25f);
  EXPECT_EQ(kept.v, -0.5f);
  EXPECT_FALSE(kept.wantJump);
}

TEST_F(Brain, OnFlatGroundTheThinkStepChoosesNothing) {
  Floor();
  RaceAiBrain b;
  b.CurrentBehaviour = AiBehaviour::Make(Kind::MoveAndJump, Vec3(1, 0, 0));
  b.Think(World(), At(0, 0));
  EXPECT_EQ(b.CurrentBehaviour->BehaviourEnum, Kind::Default);
}

TEST_F(Brain, StandingOnALogLeansAgainstItsDriftAndOnAPlankWalksToItsHighSide) {
  struct Case {
    const char* name;
    const char* layer;
    float plankAngle;
    float runnerX;  // the plank or log is centred on x = 0
    Kind kind;
    Vec3 dir;
  };
  // Drift 3 m/s at speed 8: lean 2 x 3 / 8 = 0.75.
  const Case cases[] = {
      {"log, right of its middle", "Wood", 0, 4, Kind::MoveAndJump, Vec3(0.75f, 0, 1)},
      {"log, near its middle", "Wood", 0, 1, Kind::MoveAndJump, Vec3(-0.75f, 0, 1)},
      {"log, left of it", "Wood", 0, -2, Kind::MoveAndJump, Vec3(-0.75f, 0, 1)},
      {"plank tilted +, low half", "Ladder", 20, -2, Kind::MoveAndJump, Vec3(-1, 0, 0.5f)},
      {"plank tilted +, high half", "Ladder", 20, 2, Kind::Move, Vec3(0.02f, 0, 0.5f)},
      {"plank tilted -, low half", "Ladder", 340, -2, Kind::MoveAndJump, Vec3(-0.02f, 0, 0.5f)},
      {"plank tilted -, high half", "Ladder", 340, 2, Kind::Move, Vec3(1, 0, 0.5f)},
      {"plank, dead centre", "Ladder", 20, 0, Kind::Default, Vec3(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floor();
    Node* under = Box("under", Vec3(0, -0.5f, 0), Vec3(12, 1, 12), c.layer);
    under->GetTransform().SetLocalEulerAngles(Vec3(0, 0, c.plankAngle));
    // Drifting on a plank is not a thing, but it shows that only the log reads the drift.
    const AiBehaviour b = ThinkAt(At(c.runnerX, 0, 8, Vec2(-3, 0)));
    EXPECT_EQ(b.BehaviourEnum, c.kind);
    if (c.kind != Kind::Default) {
      EXPECT_NEAR(b.MoveDirection.x, c.dir.x, 1e-4f);
      EXPECT_NEAR(b.MoveDirection.z, c.dir.z, 1e-4f);
    }
    S().FlushDestroyed();
    scene_ = std::make_unique<engine::Scene>();
  }
}

TEST_F(Brain, AtAGapItJumpsToWhatLiesBeyondWaitsForAPlankOrLooksSideways) {
  struct Case {
    const char* name;
    const char* farLayer;  // what lies 5 m ahead below the runner; nullptr: nothing
    float farAngle;
    float leftX, rightX;  // ledges below the course level, 0 for none
    int type;
    Kind kind;
    Vec3 dir;
  };
  const Case cases[] = {
      {"a log beyond", "Wood", 0, 0, 0, 1, Kind::MoveAndJump, Vec3(0, 0, 1)},
      {"a level plank beyond", "Ladder", 0, 0, 0, 1, Kind::MoveAndJump, Vec3(0, 0, 1)},
      {"a plank tilted 8 degrees", "Ladder", 8, 0, 0, 1, Kind::MoveAndJump, Vec3(0, 0, 1)},
      {"a tilted plank beyond", "Ladder", 30, 0, 0, 1, Kind::Idle, Vec3(0)},
      {"a plank tilted the other way", "Ladder", 330, 0, 0, 1, Kind::Idle, Vec3(0)},
      {"plain floor beyond", "Floor", 0, 0, 0, 1, Kind::Default, Vec3(0)},
      // No way round on either side: it runs at the gap and jumps (walking sideways pinned it at the rail).
      {"nothing anywhere", nullptr, 0, 0, 0, 1, Kind::MoveAndJump, Vec3(0, 0, 1)},
      {"the far ledge towards -x", nullptr, 0, -12, 4, 1, Kind::Move, Vec3(1, 0, 0)},
      {"the far ledge towards +x", nullptr, 0, -4, 12, 1, Kind::Move, Vec3(1, 0, 0)},
      {"ledges alike", nullptr, 0, -6, 6, 1, Kind::Move, Vec3(-1, 0, 0)},
      {"only a ledge towards +x", nullptr, 0, 0, 6, 1, Kind::Move, Vec3(-1, 0, 0)},
      {"mirrored runner", nullptr, 0, -12, 4, -1, Kind::Move, Vec3(-1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floor(Vec3(0, 0, 10), Vec3(40, 1, 20.5f));  // ends 0.25 m ahead of the runner
    if (c.farLayer) {
      Node* far = Box("far", Vec3(0, -0.5f, -6), Vec3(6, 1, 4), c.farLayer);
      far->GetTransform().SetLocalEulerAngles(Vec3(0, 0, c.farAngle));
    }
    // Side ledges at the height of the sideways look (2.5 m below the body's middle).
    if (c.leftX != 0) Box("ledgeL", Vec3(c.leftX, -1.65f, -5), Vec3(1, 1, 4));
    if (c.rightX != 0) Box("ledgeR", Vec3(c.rightX, -1.65f, -5), Vec3(1, 1, 4));
    const AiBehaviour b = ThinkAt(At(0, 0), c.type);
    EXPECT_EQ(b.BehaviourEnum, c.kind);
    EXPECT_NEAR(b.MoveDirection.x, c.dir.x, 1e-4f);
    EXPECT_NEAR(b.MoveDirection.z, c.dir.z, 1e-4f);
    scene_ = std::make_unique<engine::Scene>();
  }
}

TEST_F(Brain, AtADoorRowItSidestepsTowardsAnUntriedDoorOnceADoorIsKnown) {
  struct Case {
    const char* name;
    bool frontKnown;
    const char* frontName;
    float frontZ;
    float untriedX;  // an untried "对象001" door to the side; 0 for none
    float untriedZ;
    Kind kind;
    Vec3 dir;
  };
  const Case cases[] = {
      {"untried door in front", false, "对象001", -4, -3, -4, Kind::Default, Vec3(0)},
      {"known door, untried one towards -x, close", true, "对象001", -4, -3, -4, Kind::MoveAndJump,
       Vec3(1, 0, -0.5f)},
      {"known door, untried one towards +x, close", true, "对象003", -4, 3, -4, Kind::MoveAndJump,
       Vec3(-1, 0, -0.5f)},
      {"known door, still far", true, "对象001", -5.6f, -3, -5.6f, Kind::MoveAndJump, Vec3(1, 0, 0)},
      {"known door, none untried", true, "对象001", -4, 0, 0, Kind::MoveAndJump, Vec3(0, 0, -0.5f)},
      {"door sill, untried door behind it towards +x", false, "di", -3, 3, -8, Kind::MoveAndJump,
       Vec3(-1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floor();
    Node* front = DoorPiece(c.frontName, Vec3(0, 2, c.frontZ));
    if (c.frontKnown) GameAiModel::Ins().Doors.push_back(RaceAiBrain::DoorGroup(*front)->InstanceId());
    if (c.untriedX != 0) DoorPiece("对象001", Vec3(c.untriedX, 2, c.untriedZ));
    const AiBehaviour b = ThinkAt(At(0, 0));
    EXPECT_EQ(b.BehaviourEnum, c.kind);
    EXPECT_NEAR(b.MoveDirection.x, c.dir.x, 1e-4f);
    EXPECT_NEAR(b.MoveDirection.z, c.dir.z, 1e-4f);
    EXPECT_FALSE(b.DoOnce);
    GameAiModel::Ins().ClearData();
    scene_ = std::make_unique<engine::Scene>();
  }
}

TEST_F(Brain, AFalseWallAheadSendsItTowardsTheOtherFalseWallsAndSkipsTheGapLook) {
  struct Case {
    float sideX;  // another false wall behind the first, to the side; 0 for none
    float x;
  };
  for (const Case& c : {Case{-6, 1}, Case{6, -1}, Case{0, 0}}) {
    SCOPED_TRACE(c.sideX);
    // No floor ahead at all: without the false wall the gap look would choose a sideways Move.
    Floor(Vec3(0, 0, 10), Vec3(40, 1, 20.5f));
    Box("fake", Vec3(0, 1.5f, -3), Vec3(4, 3, 0.5f), "FalseWall");
    if (c.sideX != 0) Box("fake2", Vec3(c.sideX, 3.35f, -8), Vec3(4, 3, 1), "FalseWall");
    const AiBehaviour b = ThinkAt(At(0, 0));
    EXPECT_EQ(b.BehaviourEnum, Kind::MoveAndJump);
    EXPECT_NEAR(b.MoveDirection.x, c.x, 1e-4f);
    EXPECT_EQ(b.MoveDirection.z, 0.0f);
    scene_ = std::make_unique<engine::Scene>();
  }
}

TEST_F(Brain, TheAutopilotAssistJumpsGapsAndLowObstaclesOnPurposeAndNeverAtRandom) {
  struct Case {
    const char* name;
    bool gap;       // the floor ends 0.25 m ahead
    bool obstacle;  // a knee-high box 0.8 m ahead
    bool ledge;     // a ledge below the course towards +x, where a computer runner may walk round
    bool assist;
    bool jumpsEveryFrame;
    Kind thought;
  };
  const Case cases[] = {
      {"flat, assisted", false, false, false, true, false, Kind::Default},
      {"gap, assisted", true, false, true, true, true, Kind::Default},
      {"gap, computer runner", true, false, true, false, false, Kind::Move},
      {"low box, assisted", false, true, false, true, true, Kind::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gap)
      Floor(Vec3(0, 0, 10), Vec3(40, 1, 20.5f));
    else
      Floor();
    if (c.obstacle) Box("box", Vec3(0, 0.3f, -0.8f), Vec3(4, 0.6f, 0.4f), "Default");
    if (c.ledge) Box("ledge", Vec3(6, -1.65f, -5), Vec3(1, 1, 4));
    Node* goal = S().CreateNode("win");
    goal->GetTransform().SetPosition(Vec3(0, 0.85f, -100));
    RaceAiBrain b;
    b.Assist = c.assist;
    b.JumpTime = 0.1f;  // many random draws
    b._changeTime2 = 0;
    bool thoughtOk = true;
    int jumps = 0;
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) {
      jumps += b.Tick(&World(), At(0, 0), goal, kDt, {}).wantJump;
      if (i == 0) thoughtOk = b.CurrentBehaviour->BehaviourEnum == c.thought;
    }
    EXPECT_TRUE(thoughtOk);
    if (c.jumpsEveryFrame) {
      EXPECT_EQ(jumps, kFrames);
    } else {
      // Assisted: no random jumps; a computer runner at the edge turns along it instead of jumping.
      EXPECT_EQ(jumps, 0);
    }
    scene_ = std::make_unique<engine::Scene>();
  }
}

TEST_F(Brain, OnASidewaysConveyorTheAutopilotLeansAgainstTheDriftAndAComputerRunnerDoesNot) {
  Floor();
  Node* goal = S().CreateNode("win");
  goal->GetTransform().SetPosition(Vec3(0, 0.85f, -100));
  struct Case {
    bool assist;
    Vec2 drift;
    float h;  // h > 0 moves towards -x: against a drift towards +x
  };
  for (const Case& c : {Case{true, Vec2(3, 0), 3.0f / 8}, Case{true, Vec2(-12, 0), -1.0f},
                        Case{true, Vec2(0, 2), 0}, Case{false, Vec2(3, 0), 0}}) {
    SCOPED_TRACE(testing::Message() << "assist " << c.assist << " drift " << c.drift.x);
    RaceAiBrain b;
    b.Assist = c.assist;
    b.ChangeTime = b._changeTime2 = 1e6f;
    const RaceAiBrain::Steer s = b.Tick(&World(), At(0, 0, 8, c.drift), goal, kDt, {});
    EXPECT_NEAR(s.h, c.h, 1e-4f);
    EXPECT_EQ(s.v, 1.0f);
  }
}

TEST_F(Brain, WorldInputBecomesStickInputInTheCameraFrame) {
  struct Case {
    float yaw;
    float h, v;
    Vec2 stick;
  };
  // Facing the course (yaw 0) the stick is the world input; a camera turned half round flips both axes.
  for (const Case& c : {Case{0, 0.5f, 1, Vec2(0.5f, 1)}, Case{180, 0.5f, 1, Vec2(-0.5f, -1)},
                        Case{90, 0, 1, Vec2(-1, 0)}, Case{0, 1, 1, Vec2(1, 1)}}) {
    const engine::Quat frame = engine::EulerToQuat(Vec3(0, c.yaw, 0));
    const Vec2 stick = RaceAiBrain::WorldToStick(c.h, c.v, frame);
    // Moving by frame * (-stick.x, 0, -stick.y) must be moving by (-h, 0, -v).
    const Vec3 moved = frame * Vec3(-stick.x, 0, -stick.y);
    EXPECT_NEAR(stick.x, c.stick.x, 1e-4f) << c.yaw;
    EXPECT_NEAR(stick.y, c.stick.y, 1e-4f) << c.yaw;
    EXPECT_NEAR(moved.x, -c.h, 1e-4f) << c.yaw;
    EXPECT_NEAR(moved.z, -c.v, 1e-4f) << c.yaw;
  }
}

}  // namespace
}  // namespace aitest
