// The computer runner's controller in a scene: its reactions to the round messages, the start slots and
// level speeds of its reset, how it runs, stops at walls and jumps, the knock-down by gears, the drift and
// slowing hooks of surfaces, and the shared door memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AiFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "game/ai/AiTriggerExitJump.h"
#include "game/ai/GameAiFool.h"
#include "game/runner/GameRoleShowCamera.h"

namespace aitest {
namespace {

using Kind = AiBehaviourEnum;

class Fool : public AiFixture {
 protected:
  engine::RigidBody* Body(GameAiFool* ai) { return ai->GetNode()->GetComponent<engine::RigidBody>(); }
  /// Keeps the think step from running (so only the behaviour given holds).
  static void NoThinking(GameAiFool* ai) {
    ai->Brain.ChangeTime = 1e6f;
    ai->Brain._changeTime2 = 1e6f;
  }
  void Hand(GameAiFool* ai, Kind kind, Vec3 dir = Vec3(0), bool once = false) {
    ai->CurrentBehaviour = AiBehaviour::Make(kind, dir, once);
  }
  engine::Collision HitBy(Node* other, Vec3 impulse) {
    engine::Collision c;
    c.node = other;
    c.collider = other->GetComponent<engine::Collider>();
    c.impulse = impulse;
    return c;
  }
};

TEST_F(Fool, ReactsToTheRoundMessages) {
  Floor();
  GameAiFool* ai = Runner(4, Vec3(0, 0, 0));
  GameAiFool* other = Runner(5, Vec3(5, 0, 0));
  Frames(1);
  ASSERT_TRUE(Body(ai)->IsKinematic()) << "the template starts kinematic";
  EXPECT_EQ(ai->WinObj(), nullptr);
  Node* win = S().CreateNode("win");

  ai->CanControl = false;
  Go();
  EXPECT_TRUE(GameModel::Ins().AiRoleControl);
  EXPECT_TRUE(ai->CanControl);
  EXPECT_FALSE(Body(ai)->IsKinematic());
  EXPECT_EQ(ai->WinObj(), win) << "the goal is looked up again when the round starts";

  // Another runner qualifying changes nothing here; our own id retires us.
  MsgManager::Ins().ExecuteMsg(MSG::OnSomeBodyWin, {5});
  EXPECT_TRUE(ai->GetNode()->ActiveSelf());
  EXPECT_FALSE(other->GetNode()->ActiveSelf());
  EXPECT_FALSE(other->CanControl);
  EXPECT_TRUE(Body(other)->IsKinematic());
  EXPECT_TRUE(GameModel::Ins().AiRoleControl) << "the others run on";

  // The first-run start (with an argument) leaves the runner where it is; without one it resets.
  ai->GetTransform().SetPosition(Vec3(3, 0, -20));
  MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset, {1});
  EXPECT_EQ(ai->GetTransform().Position(), Vec3(3, 0, -20));
  MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
  EXPECT_NE(ai->GetTransform().Position(), Vec3(3, 0, -20));

  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {9});
  EXPECT_FALSE(GameModel::Ins().AiRoleControl);
  EXPECT_TRUE(Body(ai)->IsKinematic());

  Go();
  MsgManager::Ins().ExecuteMsg(MSG::OnGameReadyReplay, {1});
  EXPECT_FALSE(GameModel::Ins().AiRoleControl);
  EXPECT_TRUE(Body(ai)->IsKinematic());

  Go();
  engine::Handle<Node> node(ai->GetNode());
  MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
  EXPECT_FALSE(GameModel::Ins().AiRoleControl);
  EXPECT_FALSE(node->ActiveSelf());
  Frames(1);
  EXPECT_TRUE(node.IsGone());
  EXPECT_EQ(MsgManager::Ins().ListenerCount(MSG::OnRoleCanBehaviour), 0u) << "handlers leave with the runner";
}

TEST_F(Fool, ResetPutsEachRunnerOnItsOwnStartSlotAndLeavesOutTheSpareOnes) {
  struct Case {
    int id;
    int playerSlot;
    int maxLoad;
    bool active;
    int slot;
  };
  const Case cases[] = {
      {3, 5, 12, true, 3},     // an ordinary slot
      {5, 5, 12, true, 11},    // the player's slot: moved to the last one
      {0, 0, 24, true, 23},    // likewise in a 24-runner round (row 3)
      {10, 5, 12, true, 10},   // the last computer runner of a 12-runner round
      {11, 5, 12, false, 0},   // one too many for 12 runners
      {2003, 5, 12, true, 3},  // ids count modulo 2000
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Node* level = StartRows();
    GameModel::Ins().MaxAiLoadCount = c.maxLoad;
    GameMineModel::Ins().RolePosIndex = c.playerSlot;
    GameAiFool* ai = Runner(c.id, Vec3(100, 5, 100));
    ai->ResetRoleData();
    EXPECT_EQ(ai->GetNode()->ActiveSelf(), c.active);
    if (c.active) {
      const Vec3 at = ai->GetTransform().Position();
      EXPECT_NEAR(at.x, (c.slot % 6) * 5.0f - 12.0f, 1e-3f);
      EXPECT_NEAR(at.y, 0.0f, 1e-3f);
      EXPECT_NEAR(at.z, 3.0f * (c.slot / 6), 1e-3f);
      EXPECT_EQ(ai->GetNode()->Parent()->Name(), std::to_string(c.slot / 6));
    }
    engine::Node::Destroy(level);
    engine::Node::Destroy(ai->GetNode());
    Frames(1);
  }
}

TEST_F(Fool, ResetWearsTheDrawnLookAndTakesTheLevelSpeedsWhenTheLevelHasAnEntry) {
  StartRows();
  GameModel& model = GameModel::Ins();
  GameMineModel& mine = GameMineModel::Ins();
  model.MaxAiLoadCount = 12;
  model.LevelCurrent = 7;
  mine.RoleDefaultProp["2"].Speed = 9;
  mine.RoleDefaultProp["2"].Jump = 6;
  model.AiRandomSkin[1] = RandomSkinData{2001, "002", "001"};
  GameAiFool* ai = Runner(1);
  ai->ResetRoleData();
  EXPECT_EQ(ai->RoleId(), 2001);
  EXPECT_EQ(ai->GetNode()->GetComponentInChildren<GameRoleShowCamera>(true)->CurrentRole(), 2001);
  EXPECT_EQ(ai->Speed, 8.0f) << "no entry for level 7: the speeds stay";
  EXPECT_EQ(ai->Jump, 5.0f);

  mine.JsonConfigs[7] = PersonInfo{7, 2, 1, 4.0f, 1.0f};
  ai->ResetRoleData();
  // The level entry's speed raises both: base of family 2 plus 4 foster levels at the worn role's gains.
  EXPECT_NEAR(ai->Speed, 9 + 4 * mine.GetUpScale(0), 1e-5f);
  EXPECT_NEAR(ai->Jump, 6 + 4 * mine.GetUpScale(3), 1e-5f);
  EXPECT_GT(ai->Speed, 9.0f);
  EXPECT_EQ(ai->Person().ID, 7);

  // Slowing surfaces multiply; leaving one restores 10 whatever the level speed was.
  ai->ChangeSpeed(0.5f);
  EXPECT_NEAR(ai->Speed, (9 + 4 * mine.GetUpScale(0)) * 0.5f, 1e-5f);
  ai->ResetSpeed();
  EXPECT_EQ(ai->Speed, 10.0f);
}

TEST_F(Fool, StandsStillUntilTheRoundLetsItRunThenHeadsForTheGoal) {
  Floor();
  Node* win = S().CreateNode("win");
  win->GetTransform().SetPosition(Vec3(-20, 0, -200));
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  Frames(30);
  EXPECT_NEAR(ai->GetTransform().Position().z, 0.0f, 1e-3f);
  Go();
  ai->CanControl = false;  // held by the respawn wall
  Frames(30);
  EXPECT_NEAR(ai->GetTransform().Position().z, 0.0f, 0.05f);
  ai->CanControl = true;
  Seconds(2);
  const Vec3 at = ai->GetTransform().Position();
  // Forward input 1 at 8 m/s; the sideways part leans a little towards the goal's x.
  EXPECT_NEAR(at.z, -16.0f, 1.0f);
  EXPECT_LT(at.x, -0.3f);
  EXPECT_GT(ai->GetTransform().Forward().z, 0.9f * -1.0f - 0.1f);
}

TEST_F(Fool, AWallAheadStopsItUntilARandomJumpCarriesItOver) {
  Floor();
  Box("wall", Vec3(0, 0.6f, -2), Vec3(20, 1.2f, 0.4f), "Default");
  Node* win = S().CreateNode("win");
  win->GetTransform().SetPosition(Vec3(0, 0, -100));
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  Go();
  bool stoppedAtWall = false;
  bool over = false;
  for (int f = 0; f < 60 * 20 && !over; ++f) {
    Frames(1);
    const float z = ai->GetTransform().Position().z;
    stoppedAtWall = stoppedAtWall || (!ai->IsJumping() && z > -1.6f && ai->Input().y == 0);
    over = z < -3.0f;
    if (!ai->IsJumping()) {
      ASSERT_GT(z, -1.75f) << "walked through the wall at frame " << f;
    }
  }
  EXPECT_TRUE(stoppedAtWall) << "the forward probe zeroes the forward input at the wall";
  EXPECT_TRUE(over) << "a random jump takes it over within 20 s";
}

TEST_F(Fool, JumpsOnlyFromTheFloorAndOnlyOncePerJumpLock) {
  // A one-off jump handed out in the air is used up without a jump.
  Floor();
  GameAiFool* air = Runner(0, Vec3(30, 6, 0));
  NoThinking(air);
  Go();
  Hand(air, Kind::Jump, Vec3(0), true);
  Frames(1);
  EXPECT_EQ(air->CurrentBehaviour->BehaviourEnum, Kind::Default);
  EXPECT_FALSE(air->IsJumping());

  // Grounded MoveAndJump: jumps almost at once, again right after each 1.2 s lock.
  GameAiFool* ai = Runner(1, Vec3(0, 0, 0));
  NoThinking(ai);
  Frames(2);
  Hand(ai, Kind::MoveAndJump, Vec3(0));
  int jumps = 0;
  bool was = false;
  for (int f = 0; f < 60 * 6; ++f) {
    Frames(1);
    jumps += ai->IsJumping() && !was;
    was = ai->IsJumping();
  }
  // 6 s: a jump lasts 1.2 s of lock plus the air time left after it; at least three, at most five.
  EXPECT_GE(jumps, 3);
  EXPECT_LE(jumps, 5);

  // A Default runner on a floor that is not "Floor" never jumps.
  scene_ = std::make_unique<engine::Scene>();
  Floor(Vec3(0), Vec3(60, 1, 400), "Default");
  GameAiFool* slab = Runner(2, Vec3(0, 0, 0));
  NoThinking(slab);
  Go();
  Frames(1);
  Hand(slab, Kind::Jump);
  for (int f = 0; f < 120; ++f) {
    Frames(1);
    ASSERT_FALSE(slab->IsJumping());
  }
}

TEST_F(Fool, WhileJumpingItIgnoresWallsBesideIt) {
  Floor();
  Box("side", Vec3(-1.2f, 2, 0), Vec3(0.4f, 4, 20), "Default");  // towards world -x
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  NoThinking(ai);
  Go();
  Frames(1);
  Hand(ai, Kind::Move, Vec3(1, 0, 0));  // towards world -x
  Frames(30);
  // The probe reaches 1 m sideways: it stops with the wall's face (x = -1) at the probe's end.
  EXPECT_GT(ai->GetTransform().Position().x, -0.25f) << "the side probe holds it back";
  Hand(ai, Kind::MoveAndJump, Vec3(1, 0, 0));
  Frames(12);
  ASSERT_TRUE(ai->IsJumping());
  EXPECT_LT(ai->GetTransform().Position().x, -0.4f) << "no probes while jumping";
}

TEST_F(Fool, GearsKnockItDownAndItRecovers) {
  Floor();
  Node* gear = Box("gear", Vec3(20, 1, 0), Vec3(1, 1, 1), "Gear");
  Node* ball = Box("ball", Vec3(-20, 1, 0), Vec3(1, 1, 1), "BallGear");
  Node* wall = Box("wall", Vec3(0, 1, 20), Vec3(1, 1, 1), "Default");
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  NoThinking(ai);
  Go();
  Frames(2);

  ai->OnCollisionEnter(HitBy(wall, Vec3(0, 0, 50)));
  EXPECT_TRUE(ai->InControl()) << "walls do not knock down";

  ai->OnCollisionEnter(HitBy(gear, Vec3(5, 0, 0)));
  EXPECT_FALSE(ai->InControl());
  EXPECT_EQ(ai->ControlTimeLeft(), 2.0f);
  Hand(ai, Kind::Move, Vec3(0, 0, 1));
  Body(ai)->SetVelocity(Vec3(4, 0, 0));
  Frames(30);
  const float left = ai->ControlTimeLeft();
  EXPECT_LT(left, 1.6f);
  EXPECT_FALSE(ai->InControl());
  ai->OnCollisionEnter(HitBy(ball, Vec3(5, 0, 0)));
  EXPECT_EQ(ai->ControlTimeLeft(), left) << "a second hit keeps the remaining time";

  for (int f = 0; f < 60 * 4 && !ai->InControl(); ++f) Frames(1);
  EXPECT_TRUE(ai->InControl());
  EXPECT_EQ(ai->ControlTimeLeft(), -1.0f);
  EXPECT_EQ(Body(ai)->Constraints() & engine::kFreezeRotation, engine::kFreezeRotation);

  // A touch without impulse while fresh from a hit gives control back at once.
  ai->OnCollisionEnter(HitBy(gear, Vec3(0)));
  EXPECT_TRUE(ai->InControl());
  EXPECT_EQ(ai->ControlTimeLeft(), 0.0f);
}

TEST_F(Fool, DriftsWithMovingFloorsWhileInControl) {
  Floor();
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  NoThinking(ai);
  Go();
  Frames(1);
  Hand(ai, Kind::Idle);
  ai->SetAddSpeed(3, 0);
  ai->SetAddSpeed(0, 1);
  Seconds(1);
  EXPECT_NEAR(ai->GetTransform().Position().x, 3.0f, 0.1f);
  EXPECT_NEAR(ai->GetTransform().Position().z, -1.0f, 0.1f);
  ai->SetAddSpeed(-3, -1);
  EXPECT_EQ(ai->AddSpeed(), Vec2(0));
}

TEST_F(Fool, BumpingIntoADoorTeachesEveryRunnerThatDoor) {
  Floor();
  Node* group = S().CreateNode("DoorGroup");
  Node* frame = group->CreateChild("frame");
  Node* panel = Box("对象003", Vec3(0, 2, -5), Vec3(2, 4, 0.5f), "StaticDoor", frame);
  Node* decoy =
      Box("对象001", Vec3(6, 2, -5), Vec3(2, 4, 0.5f), "Ignore2", S().CreateNode("G2")->CreateChild("f"));
  GameAiFool* a = Runner(0, Vec3(0, 0, 0));
  GameAiFool* b = Runner(1, Vec3(3, 0, 0));
  a->OnCollisionEnter(HitBy(decoy, Vec3(0, 0, 1)));
  EXPECT_TRUE(GameAiModel::Ins().Doors.empty()) << "pieces on Ignore2 are not doors";
  a->OnCollisionEnter(HitBy(panel, Vec3(0, 0, 1)));
  b->OnCollisionEnter(HitBy(panel, Vec3(0, 0, 1)));
  EXPECT_EQ(GameAiModel::Ins().Doors, std::vector<uint64_t>{group->InstanceId()});
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

// A runner crossing the exit-jump volume before a gap, as the course kit builds them (the volume ends a
// metre before the lip): it jumps while it still stands and comes down across. The exit used to be seen
// when the runner was already past the lip, and the jump it handed out needs the floor under the runner.
class ExitJumpAtFrameTime : public AiFixture, public ::testing::WithParamInterface<float> {};

TEST_P(ExitJumpAtFrameTime, ARivalJumpsTheGapAndLandsAcross) {
  const float dt = GetParam();
  struct Pace {
    float speed, jump;  // the default pace, and a slowed one as easy levels give their rivals
  };
  for (const Pace pace : {Pace{8.0f, 5.0f}, Pace{6.5f, 4.3f}, Pace{9.5f, 5.5f}}) {
    for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
      SCOPED_TRACE(testing::Message() << "speed " << pace.speed << ", seed " << seed);
      scene_ = std::make_unique<engine::Scene>();
      engine::Random::Seed(seed);
      Box("near", Vec3(0, -0.5f, 15), Vec3(30, 1, 30));  // floor up to the lip at z = 0
      Box("far", Vec3(0, -0.5f, -24), Vec3(30, 1, 40));  // the gap: z 0 .. -4
      Box("pit", Vec3(0, -20.5f, 0), Vec3(60, 1, 200), "Default");
      Volume<AiTriggerExitJump>(Vec3(0, 1.5f, 3.5f), Vec3(28.4f, 3, 5));  // z 6 .. 1
      Node* win = S().CreateNode("win");
      win->GetTransform().SetPosition(Vec3(0, 0.85f, -200));
      GameAiFool* ai = Runner(0, Vec3(1.5f * static_cast<float>(seed) - 3, 0, 16));
      ai->Speed = pace.speed;
      ai->Jump = pace.jump;
      Go();
      float lowest = 0;
      const int frames = static_cast<int>(std::lround(4.0f / dt));
      for (int f = 0; f < frames; ++f) {
        Frames(1, dt);
        lowest = std::min(lowest, ai->GetTransform().Position().y);
      }
      EXPECT_LT(ai->GetTransform().Position().z, -6.0f) << "across the gap";
      EXPECT_GT(lowest, -0.5f) << "never dropped below the floor's top";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ExitJumpAtFrameTime, ::testing::Values(1.0f / 30.0f, 1.0f / 60.0f));

}  // namespace
}  // namespace aitest
