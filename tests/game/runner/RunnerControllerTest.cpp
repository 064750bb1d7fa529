// The player's runner: start slots, property-derived numbers, moving and jumping on a floor, knock-downs by
// contact impulse, the stick frame and the desktop/console input.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RunnerFixture.h"
#include "engine/physics/Collision.h"
#include "game/profile/GameLocalSave.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/RunnerConsole.h"

namespace runnertest {
namespace {

using Controller = RunnerFixture;

TEST_F(Controller, StartSlotsHangUnderTheirRowAtTheColumnOffsets) {
  Node* level = StartRows();
  Node* roles = S().CreateNode("Roles");
  // Slot s stands in row s / 6 and column s % 6, so these are the edges of the rows: slot 5 is row
  // 0 at x = 5 * 5 - 12 = 13, and slot 6 starts row 1 again at x = -12.
  const int slots[] = {0, 1, 5, 6, 11, 12, 17, 18, 23};
  for (int s : slots) {
    SCOPED_TRACE(s);
    GameRoleContorll* c = Player(s, roles);
    Node* runner = c->GetNode();
    ASSERT_NE(runner->Parent(), nullptr);
    EXPECT_EQ(runner->Parent(), level->Find("cAndR/" + std::to_string(s / 6)));
    const Vec3 local = runner->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(local.x, (s % 6) * 5.0f - 12.0f);
    EXPECT_FLOAT_EQ(local.y, -278.47f);
    EXPECT_FLOAT_EQ(local.z, 0.0f);
    // StartRows lifts the rows to y = 278.47, so a local y of -278.47 comes out at world height 0.
    // The wider tolerance allows for float rounding in that sum.
    EXPECT_NEAR(runner->GetTransform().Position().y, 0.0f, 1e-3f) << "the slot stands on the start line";
    engine::Node::Destroy(runner);
    S().FlushDestroyed();
  }
}

TEST_F(Controller, SpeedJumpAndKnockDownTimeComeFromTheWornRoleAndItsLevels) {
  struct Case {
    int role;
    int speedLevel, jumpLevel, agileLevel;
    float speed, jump, controlTime;
  };
  const Case cases[] = {
      {2000, 10, 0, 0, 8.875f, 5.0f, 2.0f},   // family 2 gains 0.0875 per speed level
      {1000, 10, 0, 0, 8.625f, 5.0f, 2.0f},   // the other families 0.0625
      {1001, 4, 10, 5, 8.25f, 5.3f, 1.5f},    // jump 0.03 per level, agile takes 0.1 s per level
      {3000, 10, 10, 0, 8.75f, 5.55f, 2.0f},  // family 3: 0.075 speed, 0.055 jump
      {5000, 0, 0, 20, 8.0f, 5.0f, 0.0f},
  };
  StartRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // The levels are saved per family, not per role: 1000 and 1001 both divide to family 1. Each
    // case therefore writes all three levels, so that the second does not inherit the Speed level
    // 10 of the first.
    const std::string family = std::to_string(c.role / 1000);
    GameLocalSave::SetRoleId(GameLocalSave::Key::CurrentRoleId, std::to_string(c.role));
    GameLocalSave::SetRoleProp(GameLocalSave::Key::RoleProp, "Speed", family, c.speedLevel);
    GameLocalSave::SetRoleProp(GameLocalSave::Key::RoleProp, "Jump", family, c.jumpLevel);
    GameLocalSave::SetRoleProp(GameLocalSave::Key::RoleProp, "Agile", family, c.agileLevel);
    // The runner has to be created after the save is written, because its numbers are worked out
    // from the saved role and levels at that point. For role 1001 that gives 8 + 4 * 0.0625 = 8.25
    // speed and 2 - 5 * 0.1 = 1.5 s.
    GameRoleContorll* p = Player();
    EXPECT_EQ(GameMineModel::Ins().CurrentRoleId, c.role) << "the worn role is reloaded from the save";
    EXPECT_NEAR(p->Speed, c.speed, 1e-4f);
    EXPECT_NEAR(p->DefaultSpeed(), c.speed, 1e-4f);
    EXPECT_NEAR(p->Jump, c.jump, 1e-4f);
    EXPECT_NEAR(p->ControlTime, c.controlTime, 1e-4f);
    EXPECT_FLOAT_EQ(p->ControlGroundTime, 1.0f) << "no property changes the ground time";
    engine::Node::Destroy(p->GetNode());
    S().FlushDestroyed();
  }
}

TEST_F(Controller, RunsAtItsSpeedInThePivotFrameAndFacesWhereItRuns) {
  Floor();
  StartRows();
  // The camera hangs under a pivot turned 90 degrees: "up" on the stick is then the pivot's -forward.
  Node* pivot = S().CreateNode("set");
  Node* cam = pivot->CreateChild("Main Camera");
  cam->SetTag("MainCamera");
  struct Case {
    float yaw;
    engine::Vec2 stick;
    Vec3 direction;
  };
  const Case cases[] = {
      {0, {0, 1}, {0, 0, -1}},   // away from the camera, along the course
      {0, {1, 0}, {-1, 0, 0}},   // right as the camera (looking along -z) sees it
      {90, {0, 1}, {-1, 0, 0}},  // the pivot turned: away from the camera is now -x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "yaw " << c.yaw << " stick " << c.stick.x << "," << c.stick.y);
    pivot->GetTransform().SetEulerAngles(Vec3(0, c.yaw, 0));
    GameRoleContorll* p = Player(2);
    Go();
    Frames(30);  // settle on the floor
    const Vec3 from = p->GetTransform().Position();
    p->WantMove(c.stick.x, c.stick.y);
    Seconds(1.0f);
    const Vec3 moved = p->GetTransform().Position() - from;
    // The motion is split along the expected direction: about 8 m in one second at speed 8, with
    // 0.3 m of slack. The next check takes what is left over after removing that part, so sideways
    // drift or a change of height also fails.
    EXPECT_NEAR(glm::dot(moved, c.direction), p->Speed, 0.3f);
    EXPECT_NEAR(glm::length(moved - c.direction * glm::dot(moved, c.direction)), 0.0f, 0.05f);
    EXPECT_NEAR(p->GetTransform().Position().y, 0.0f, 0.05f) << "still on the floor";
    EXPECT_GT(glm::dot(p->GetTransform().Forward(), c.direction), 0.99f);
    // Clearing the map destroys this runner, and the frame after it lets the destruction finish.
    // Otherwise the next case would put its runner on slot 2 while the old one is still in the
    // scene.
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    Frames(1);
  }
}

TEST_F(Controller, AWallOnOneSideStopsOnlyThatPartOfTheMotion) {
  Floor();
  StartRows();
  GameRoleContorll* p = Player(2);  // at x = -2
  // The wall is 0.6 wide, so its near face is at x = -2.7, 0.7 m from the runner's centre. It
  // reaches from z = -20 to 20, long enough to stay beside the runner for the whole run.
  Box("Wall", Vec3(-3.0f, 1, 0), Vec3(0.6f, 2, 40), "Default");
  Go();
  Frames(30);
  const Vec3 from = p->GetTransform().Position();
  p->WantMove(1, 1);  // right is world -x here: into the wall, and forward
  Seconds(0.5f);
  const Vec3 moved = p->GetTransform().Position() - from;
  EXPECT_NEAR(moved.x, 0.0f, 0.05f);
  // Forward motion keeps the full Speed on a diagonal stick: 0.5 s at 8 is 4 m. A direction scaled
  // to unit length would give about 2.8 m and fail.
  EXPECT_NEAR(moved.z, -0.5f * p->Speed, 0.2f);
}

TEST_F(Controller, JumpsOncePerLockEvenAfterLandingEarly) {
  Floor();
  StartRows();
  GameRoleContorll* p = Player(2);
  Go();
  Frames(30);
  p->Jump = 2;  // a hop of 3 m/s: back on the floor after about 0.6 s, well inside the 1.3 s lock
  p->WantJump();
  Frames(1);
  EXPECT_TRUE(p->IsJumping());
  Seconds(0.25f);
  // About 0.27 s after the request a 3 m/s hop is close to its peak of roughly 0.45 m, so 0.3
  // separates a real jump from standing.
  const float top = p->GetTransform().Position().y;
  EXPECT_GT(top, 0.3f);
  Seconds(0.6f);
  EXPECT_NEAR(p->GetTransform().Position().y, 0.0f, 0.05f) << "landed";
  p->WantJump();  // about 0.9 s after the first: still locked
  // An accepted second jump would be near its peak by now, so a height of zero means the request
  // was refused.
  Seconds(0.25f);
  EXPECT_NEAR(p->GetTransform().Position().y, 0.0f, 0.05f);
  Seconds(0.3f);
  // About 1.42 s have passed since the first jump, so the 1.3 s lock is over. Being out of the
  // jump also shows that the refused request was neither kept for later nor extended the lock.
  EXPECT_FALSE(p->IsJumping());
  engine::Input::InjectKey(engine::Key::Space, true);  // Space does what the jump button does
  Frames(1);
  engine::Input::InjectKey(engine::Key::Space, false);
  Seconds(0.25f);
  EXPECT_GT(p->GetTransform().Position().y, 0.3f);
}

TEST_F(Controller, TheJumpImpulseIsOneAndAHalfTimesJumpStrength) {
  Floor();
  StartRows();
  GameRoleContorll* p = Player(2);
  Go();
  Frames(30);
  p->WantJump();
  Frames(1);
  Frames(1);
  auto* body = p->GetNode()->GetComponent<engine::RigidBody>();
  // One physics step of gravity has already acted on the 1 kg runner.
  EXPECT_NEAR(body->Velocity().y, 1.5f * p->Jump, 0.45f);
}

// Builds a contact from a force by multiplying it with the fixed step, since a collision carries
// an impulse. The tests can then name values on either side of the knock-down limit, 150 and 250,
// whatever the step length is.
engine::Collision GearHit(Node* gear, float force) {
  engine::Collision c;
  c.node = gear;
  c.impulse = Vec3(force * engine::Time::FixedDeltaTime(), 0, 0);
  return c;
}

TEST_F(Controller, HardGearHitsTakeControlAwayAndSoftOnesOnlyTumble) {
  Floor();
  StartRows();
  // The gear stands 28 m away from the runner, so the physics never produces a contact of its own
  // and the hand-made collisions below are the sole hits.
  Node* gear = Box("Gear", Vec3(30, 1, 0), Vec3(1), "Gear");
  GameRoleContorll* p = Player(2);
  Go();
  Frames(30);
  auto* anim = p->GetNode()->GetComponent<GameRoleAnimation>();
  ASSERT_TRUE(anim->RoleAnimator);

  p->OnCollisionEnter(GearHit(gear, 150));
  EXPECT_TRUE(p->InControl());
  // Either answer counts: the trigger may still be waiting for the animator or may already have
  // moved it into the state.
  EXPECT_TRUE(anim->RoleAnimator->IsTriggerSet("Tumble") || anim->RoleAnimator->IsInState("Tumble"));

  // A real shove and a hard hit: the runner slides away without control ...
  auto* body = p->GetNode()->GetComponent<engine::RigidBody>();
  body->AddForce(Vec3(12, 0, 0), engine::ForceMode::Impulse);
  p->OnCollisionEnter(GearHit(gear, 250));
  EXPECT_FALSE(p->InControl());
  // No frame has run since the hit, so the countdown still holds its full 2 s.
  EXPECT_FLOAT_EQ(p->ControlTimeLeft(), p->ControlTime);
  const Vec3 before = p->GetTransform().Position();
  p->WantMove(0, 1);
  // 0.8 s stays below the 1 s ground time. The further 0.4 s below brings the total to 1.2 s, past
  // the ground time but short of ControlTime.
  Seconds(0.8f);
  EXPECT_FALSE(p->InControl());
  EXPECT_NEAR(p->GetTransform().Position().z, before.z, 0.05f) << "the stick does nothing while knocked down";
  EXPECT_GT(p->GetTransform().Position().x - before.x, 3.0f) << "the impulse pushed it";
  // ... and gets it back after one second on the ground, although it is still sliding and ControlTime
  // (2 s) has not run out.
  Seconds(0.4f);
  EXPECT_TRUE(p->InControl());
  EXPECT_GT(glm::length(body->Velocity()), 1.0f);
  // -1 is the value of the countdown while no knock-down is running.
  EXPECT_FLOAT_EQ(p->ControlTimeLeft(), -1.0f);
}

TEST_F(Controller, AHeavyGearFlyingIntoTheRunnerKnocksItDown) {
  Floor();
  StartRows();
  GameRoleContorll* p = Player(2);
  Go();
  Frames(30);
  // The gear's near face starts 3.5 m from the runner's centre and closes at 12 m/s, so it hits
  // within about 0.3 s. The check at 0.5 s then falls before a second on the ground could give
  // control back.
  Node* gear = Box("Gear", p->GetTransform().Position() + Vec3(4, 0.9f, 0), Vec3(1), "Gear");
  auto* body = gear->AddComponent<engine::RigidBody>();
  body->SetMass(50);
  body->SetUseGravity(false);
  body->SetVelocity(Vec3(-12, 0, 0));
  Seconds(0.5f);
  EXPECT_FALSE(p->InControl()) << "the contact impulse over the step is far above 200";
}

TEST_F(Controller, DesktopKeysStandInForTheStickAndTheConsoleHoldsIt) {
  Floor();
  StartRows();
  GameRoleContorll* p = Player(2);
  Go();
  Frames(30);
  Vec3 from = p->GetTransform().Position();
  engine::Input::InjectKey(engine::Key::W, true);
  Seconds(0.5f);
  engine::Input::InjectKey(engine::Key::W, false);
  Frames(1);
  // Half a second at speed 8 covers about 4 m; the bound of 3 leaves room for getting up to speed.
  EXPECT_LT(p->GetTransform().Position().z - from.z, -3.0f) << "W runs away from the camera";

  from = p->GetTransform().Position();
  EXPECT_EQ(RunnerConsole::Stick("1 0"), "stick: 1.00 0.00");
  Seconds(0.5f);
  EXPECT_LT(p->GetTransform().Position().x - from.x, -3.0f) << "a held stick right runs towards -x";
  EXPECT_EQ(RunnerConsole::Stick("off"), "stick: released");
  from = p->GetTransform().Position();
  Seconds(0.3f);
  // The start point is taken before any frame runs after the release. One more frame at 8 m/s
  // would already cover 0.13 m, so the runner has to stop in the very first frame.
  EXPECT_NEAR(glm::length(p->GetTransform().Position() - from), 0.0f, 0.05f);
}

TEST_F(Controller, ConsoleRejectsMalformedInputPrecisely) {
  struct Case {
    std::string (*call)(std::string_view);
    const char* args;
    const char* mentions;
  };
  // Each case pairs a bad argument with a piece of text the error must contain, so the message has
  // to name the actual problem: range, number format, missing value, key name or switch word.
  const Case cases[] = {
      {RunnerConsole::Stick, "2 0", "-1..1"},           {RunnerConsole::Stick, "x 0", "not a number"},
      {RunnerConsole::Stick, "1", "expected"},          {RunnerConsole::Key, "Q down", "unknown key"},
      {RunnerConsole::Key, "W sideways", "down or up"}, {RunnerConsole::Autoplay, "maybe", "on or off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    try {
      c.call(c.args);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // Key names and switch words are accepted in any of the cases tried here, and the reply gives
  // the normal spelling: "space" becomes "Space" and "ON" becomes "on".
  EXPECT_EQ(RunnerConsole::Key("space down"), "key: Space down");
  EXPECT_EQ(RunnerConsole::Autoplay("ON"), "autoplay: on");
  EXPECT_TRUE(GameRoleContorll::Autoplay());
  // No runner was created in this test, and the command answers with a message instead of
  // throwing.
  EXPECT_EQ(RunnerConsole::Jump(), "jump: no runner in play");
}

TEST_F(Controller, TheRoundsEndAndClearingStopTheRunner) {
  Floor();
  StartRows();
  GameRoleContorll* p = Player(2);
  Go();
  Frames(10);
  // The handle outlives the node, so it can still be asked whether the node is gone after the map
  // is cleared; a raw pointer would dangle.
  engine::Handle<Node> node(p->GetNode());
  auto* body = p->GetNode()->GetComponent<engine::RigidBody>();
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {MsgValue(GameModel::Ins().RoleId)});
  EXPECT_FALSE(GameModel::Ins().RoleControl);
  EXPECT_TRUE(body->IsKinematic());
  MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
  Frames(1);
  EXPECT_TRUE(node.IsGone());
}

TEST_F(Controller, DroppingIntoAFallZoneFailsTheRoundOrPlacesTheRunnerByWhoIsLeft) {
  struct Case {
    int othersLeft;
    bool fails;
    int placing;
  };
  // The placing is the number of others left plus one: 9 others give place 10, while 10 others
  // would give place 11, which fails the round and leaves the placing at 0.
  const Case cases[] = {{10, true, 0}, {9, false, 10}, {23, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.othersLeft);
    // The probe is made anew in each case, so its counts start at zero and its listeners are
    // removed before the next one.
    MsgProbe probe({MSG::OnMainRoleFail, MSG::OnGameWin});
    GameModel::Ins().CurrentSelfWinNum = 0;
    GameModel::Ins().CurrentHaveRoleCount = c.othersLeft;
    Node* fall = Trigger("FallZone", Vec3(0, -20, 0), Vec3(200, 2, 400), "Fall");
    StartRows();
    GameRoleContorll* p = Player(2);
    engine::Handle<Node> runner(p->GetNode());
    Go();
    // The zone's top is at y = -19, which a free fall reaches after about 2 s, so 2.5 s leaves
    // time for the trigger to act.
    Seconds(2.5f);  // nothing below the slot: the runner drops 20 m
    EXPECT_FALSE(GameModel::Ins().RoleControl);
    EXPECT_FALSE(GameModel::Ins().AiRoleControl);
    EXPECT_FALSE(runner->ActiveSelf());
    EXPECT_TRUE(runner->GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_EQ(probe.Count(MSG::OnMainRoleFail), c.fails ? 1 : 0);
    EXPECT_EQ(probe.Count(MSG::OnGameWin), c.fails ? 0 : 1);
    if (!c.fails) {
      EXPECT_EQ(probe.ints.back(), GameModel::Ins().RoleId);
    }
    EXPECT_EQ(GameModel::Ins().CurrentSelfWinNum, c.placing);
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    engine::Node::Destroy(fall);
    // StartRows builds a new level in each case, so the old one has to go first or two start-row
    // levels would stand in the scene.
    engine::Node::Destroy(S().FindNode("level"));
    Frames(1);
  }
}

TEST_F(Controller, InHiveFallLevelsEverySecondWithoutFloorSlowsTheRunnerUntilItLands) {
  GameModel::Ins().LevelCurrent = 2000;
  Node* ground = Floor();
  // The runner comes to rest on this box, yet it still counts as falling: landing depends on the
  // layer, not on being stopped.
  ground->SetLayer(engine::Layers::Require("Default"));  // solid, but not a floor
  StartRows();
  GameRoleContorll* p = Player(2);
  Go();
  Seconds(2.5f);
  EXPECT_TRUE(p->IsFalling());
  // Two full seconds fit into 2.5 s, each multiplying the speed by 0.7: 8 * 0.49 = 3.92.
  EXPECT_NEAR(p->Speed, 8.0f * 0.7f * 0.7f, 1e-4f);
  // Changing the layer under the standing runner is enough to count as landing. One frame later
  // the slowdown is dropped completely and the speed is back at its default.
  ground->SetLayer(engine::Layers::Require("Floor"));
  Frames(1);
  EXPECT_FALSE(p->IsFalling());
  EXPECT_FLOAT_EQ(p->Speed, p->DefaultSpeed());
}

}  // namespace
}  // namespace runnertest
