// Surfaces acting on the runner (conveyors, slow zones, carried platforms) and the checkpoints and respawn
// volumes that catch falls.
#include <gtest/gtest.h>

#include "RunnerFixture.h"
#include "game/runner/GameAddEffect.h"
#include "game/runner/GameJoin.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameReduceSpeedEffect.h"
#include "game/runner/GameRelifePoint.h"
#include "game/runner/GameRelifeWall.h"

namespace runnertest {
namespace {

// Drives a runner through trigger volumes and over the edge of a floor, then compares its speed,
// parent and position with figures worked out from the set-up. A volume is a trigger node carrying
// an effect, join or respawn component; tests place it, advance the simulation with Frames or
// Seconds, and read the result from the runner or from the GameModel and GameMineModel singletons.
// Distances rest on a run speed of 8 m/s, with forward along -Z. Volumes that must act from the
// start go in before StandingPlayer, which builds the floor, creates the runner and lets it
// settle.
class Surfaces : public RunnerFixture {
 protected:
  /// A conveyor volume: trigger plus effect, around `centre`.
  GameMoveFloorEffect* Conveyor(Vec3 centre, Vec3 size, engine::Vec2 dir, float speed) {
    Node* n = Trigger("Conveyor", centre, size);
    auto* effect = n->AddComponent<GameMoveFloorEffect>();
    effect->Dir = dir;
    effect->Speed = speed;
    // The effect only holds the settings; GameAddEffect on the same node has to point at it, or
    // entering the trigger would have nothing to apply.
    n->AddComponent<GameAddEffect>()->EffectScript = effect;
    return effect;
  }
  // Returns a runner that has stood for 20 frames with no input. Volumes placed beforehand have
  // already taken hold by then, so callers can read AddSpeed or a start position at once.
  GameRoleContorll* StandingPlayer(int slot = 2) {
    Floor();
    StartRows();
    GameRoleContorll* p = Player(slot);
    Go();
    Frames(20);
    return p;
  }
};

TEST_F(Surfaces, AConveyorCarriesAStandingRunnerAndOverlappingOnesAddUp) {
  // Slot 2 stands at x = -2, z = 0. A wide conveyor lies under it, a second narrower one only ahead.
  Conveyor(Vec3(0, 1, 0), Vec3(40, 2, 4), {1, 0}, 3);
  // The strip covers x -20 to 20 and z -2 to 2, so a drift of 3 m along X stays inside it for the
  // whole measurement.
  GameRoleContorll* p = StandingPlayer();
  EXPECT_EQ(p->AddSpeed(), engine::Vec2(3, 0));
  Vec3 from = p->GetTransform().Position();
  Seconds(1.0f);
  EXPECT_NEAR(p->GetTransform().Position().x - from.x, 3.0f, 0.15f) << "3 m/s along +X, without any input";
  EXPECT_NEAR(p->GetTransform().Position().z - from.z, 0.0f, 0.05f);

  // Centred on x = 10 and 40 wide, it spans x -10 to 30 and shares the first strip's z range, so
  // the runner is in both and the speeds sum to 3 + 3.
  Conveyor(Vec3(10, 1, 0), Vec3(40, 2, 4), {1, 0}, 3);  // reaches the runner now that it drifted in
  Frames(2);
  EXPECT_EQ(p->AddSpeed(), engine::Vec2(6, 0));
  // Leaving both: walk forward off their strip.
  p->WantMove(0, 1);
  // At 8 m/s this is about 4.8 m forward from z = 0, well beyond the strips' edge at z = -2.
  Seconds(0.6f);
  p->WantMove(0, 0);
  Frames(2);
  EXPECT_EQ(p->AddSpeed(), engine::Vec2(0, 0));
  // Sampled again after stopping, so the length check catches leftover motion on any axis, not
  // just the conveyor's.
  from = p->GetTransform().Position();
  Seconds(0.5f);
  EXPECT_NEAR(glm::length(p->GetTransform().Position() - from), 0.0f, 0.05f) << "no drift after leaving";
}

TEST_F(Surfaces, AConveyorAlongTheCourseUsesMinusZForItsSecondAxis) {
  // Dir's second component is positive yet the expected motion is negative z: {0, 1} at speed 2
  // gives -2 m after one second. The 40 m depth keeps the runner inside throughout.
  Conveyor(Vec3(0, 1, 0), Vec3(40, 2, 40), {0, 1}, 2);
  GameRoleContorll* p = StandingPlayer();
  const Vec3 from = p->GetTransform().Position();
  Seconds(1.0f);
  EXPECT_NEAR(p->GetTransform().Position().z - from.z, -2.0f, 0.12f);
}

TEST_F(Surfaces, ASlowZoneScalesTheRunSpeedAndLeavingRestoresIt) {
  // Spans z -10 to -2 and x -7 to 3, so the runner at x = -2 meets it head-on.
  Node* zone = Trigger("Slow", Vec3(-2, 1, -6), Vec3(10, 2, 8));
  auto* slow = zone->AddComponent<GameReduceSpeedEffect>();
  slow->SpeedScale = 0.5f;
  zone->AddComponent<GameAddEffect>()->EffectScript = slow;
  GameRoleContorll* p = StandingPlayer();
  EXPECT_FLOAT_EQ(p->Speed, 8.0f);
  p->WantMove(0, 1);
  Seconds(0.4f);  // 3.2 m: into the zone (it starts 2 m ahead)
  EXPECT_FLOAT_EQ(p->Speed, 4.0f);
  Vec3 from = p->GetTransform().Position();
  Seconds(0.5f);
  EXPECT_NEAR(from.z - p->GetTransform().Position().z, 2.0f, 0.15f) << "half speed inside";
  // Under 6 m of the zone remain, which 4 m/s covers in less than 1.5 s, so the runner is out
  // before Speed is read again.
  Seconds(2.0f);  // out the far side
  EXPECT_FLOAT_EQ(p->Speed, 8.0f);
  from = p->GetTransform().Position();
  Seconds(0.5f);
  EXPECT_NEAR(from.z - p->GetTransform().Position().z, 4.0f, 0.15f);
}

TEST_F(Surfaces, APlatformTakesItsScaleIntoItsPartsAndCarriesThePlayer) {
  Floor();
  StartRows();
  Node* home = S().CreateNode("Home");
  Node* platform = S().CreateNode("Platform");
  platform->GetTransform().SetPosition(Vec3(-2, 0, -6));
  // An uneven scale shows which factor reaches the parts: with (2, 1, 1), scaling by x and scaling
  // axis by axis give different sizes.
  platform->GetTransform().SetLocalScale(Vec3(2, 1, 1));
  Node* deck = platform->CreateChild("Deck");
  deck->GetTransform().SetLocalScale(Vec3(3, 0.5f, 2));
  auto* trigger = platform->AddComponent<engine::BoxCollider>();
  trigger->SetTrigger(true);
  trigger->SetSize(Vec3(2, 1, 2));
  trigger->SetCenter(Vec3(0, 1, 0));
  platform->SetLayer(engine::Layers::Require("Ignore Raycast"));
  auto* join = platform->AddComponent<GameJoin>();
  join->Parent = home;
  // No frame has run yet, so the scale is taken over as the component is added. A unit scale here
  // means a player parented to the platform is not stretched by it.
  EXPECT_EQ(platform->GetTransform().LocalScale(), Vec3(1));
  // The x scale of 2 multiplies all three axes: (3, 0.5, 2) becomes (6, 1, 4). Axis by axis it
  // would have been (6, 0.5, 2). The trigger's size follows the same rule.
  EXPECT_EQ(deck->GetTransform().LocalScale(), Vec3(6, 1, 4));
  EXPECT_EQ(trigger->Size(), Vec3(4, 2, 4));

  GameRoleContorll* p = Player(2);
  Go();
  p->WantMove(0, 1);
  Seconds(0.75f);  // 6 m: onto the platform
  p->WantMove(0, 0);
  Frames(2);
  // Being carried works through parenting, so the steps below mean nothing unless the runner has
  // become the platform's child.
  ASSERT_EQ(p->GetNode()->Parent(), platform);
  EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(1));
  const Vec3 before = p->GetTransform().Position();
  // Moves only the platform, with the runner's input at zero, so a change in the runner's x comes
  // from its parent.
  platform->GetTransform().SetPosition(platform->GetTransform().Position() + Vec3(0.5f, 0, 0));
  Frames(1);
  EXPECT_NEAR(p->GetTransform().Position().x - before.x, 0.5f, 0.02f) << "carried along";
  p->WantMove(0, 1);
  // About 4.8 m forward, more than the 2 m from the trigger's centre to its far edge.
  Seconds(0.6f);
  EXPECT_EQ(p->GetNode()->Parent(), home) << "back under Parent on leaving";
  EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(1));
}

class Respawns : public RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    // Keeps every logged line from here on, because the dead window's only visible sign in these
    // tests is a log message.
    logId_ = engine::Log::AddListener(
        [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The listener captures this fixture and writes to its lines, so it must be gone before the
    // fixture is destroyed.
    engine::Log::RemoveListener(logId_);
    RunnerFixture::TearDown();
  }
  /// Floor to z = -10, then nothing; a respawn volume 8 m below.
  void Course() {
    // The top face lies at y = 0 (centre -0.5, height 1), which is the height the landing checks
    // compare against; z runs from -10 to 90.
    Box("Floor", Vec3(0, -0.5f, 40), Vec3(60, 1, 100));
    Trigger("RelifeWall", Vec3(0, -9, 0), Vec3(200, 2, 400))->AddComponent<GameRelifeWall>();
    StartRows();
  }
  /// A checkpoint volume as levels make them: a unit box scaled to `width` x 2 x 1.
  Node* Checkpoint(Vec3 centre, float width) {
    Node* n = Trigger("Check", centre, Vec3(1));
    // The width goes into the node's scale, not the collider's size, because the respawn band is
    // read from the x scale: 20 gives a limit of 10, 8 gives 4.
    n->GetTransform().SetLocalScale(Vec3(width, 2, 1));
    return n;
  }
  /// Teleports the runner over the edge and lets it drop into the respawn volume.
  void Drop(Node* runner) {
    runner->GetTransform().SetPosition(Vec3(0, 0.5f, -15));
    // Long enough to reach the volume's top at y = -8, yet short enough to end while control is
    // still held, which callers check straight afterwards.
    Seconds(1.6f);
  }
  int logId_ = 0;
  std::vector<std::string> lines;
};

TEST_F(Respawns, TwoFreeRespawnsAtTheCheckpointThenTheDeadWindowIsNamed) {
  Course();
  GameRoleContorll* p = Player(2);
  Go();
  Frames(5);
  // A checkpoint ahead of the start moves the respawn point.
  Node* point = S().CreateNode("Point");
  point->GetTransform().SetPosition(Vec3(3, 0, -5));
  Node* cp = Checkpoint(Vec3(-2, 1, -3), 20);
  cp->AddComponent<GameRelifePoint>()->Point = point;
  p->WantMove(0, 1);
  // About 4 m of running, through the volume at z -3.5 to -2.5 and short of the floor's end at z =
  // -10.
  Seconds(0.5f);
  p->WantMove(0, 0);
  ASSERT_EQ(p->LifePoint, Vec3(3, 0, -5));
  EXPECT_FLOAT_EQ(p->LifeLimit, 10.0f);

  for (int fall = 1; fall <= 2; ++fall) {
    SCOPED_TRACE(fall);
    Drop(p->GetNode());
    EXPECT_EQ(GameMineModel::Ins().CurrentReCount, fall);
    EXPECT_FALSE(GameModel::Ins().RoleControl) << "held for about a second";
    const Vec3 at = p->GetTransform().Position();
    // The player lands on the point itself even though LifeLimit is 10; only the computer runners
    // are spread over a band.
    EXPECT_NEAR(at.x, 3, 0.05f);
    EXPECT_NEAR(at.z, -5, 0.05f);
    EXPECT_LT(at.y, 1.05f);
    Seconds(1.2f);
    EXPECT_TRUE(GameModel::Ins().RoleControl);
    EXPECT_NEAR(p->GetTransform().Position().y, 0, 0.05f) << "dropped back onto the floor";
  }
  EXPECT_TRUE(lines.empty() || std::none_of(lines.begin(), lines.end(), [](const std::string& l) {
                return l.find("GameDeadUi") != std::string::npos;
              }));
  Drop(p->GetNode());
  // The third fall leaves the count at 2: both free respawns are used up and the fall is not
  // added.
  EXPECT_EQ(GameMineModel::Ins().CurrentReCount, 2);
  const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("would open Prefab/Ui/GameDeadUi") != std::string::npos;
  });
  EXPECT_TRUE(named);
  Seconds(1.2f);
  EXPECT_TRUE(GameModel::Ins().RoleControl) << "until the window exists the round goes on";
  EXPECT_NEAR(p->GetTransform().Position().z, -5, 0.05f);
}

TEST_F(Respawns, CheckpointsMoveTheComputerRunnersPointOnlyWhenTheyOrAForcedPassReachThem) {
  Course();
  GameRoleContorll* p = Player(2);
  Go();
  // Read after Go, so it is the value the round itself starts with.
  const Vec3 start = GameModel::Ins().AiLifePoint;
  Node* point = S().CreateNode("Point");
  point->GetTransform().SetPosition(Vec3(0, 0, -4));
  Node* cp = Checkpoint(Vec3(-2, 1, -2), 8);
  auto* relife = cp->AddComponent<GameRelifePoint>();
  relife->Point = point;
  p->WantMove(0, 1);
  Seconds(0.4f);
  EXPECT_EQ(p->LifePoint, Vec3(0, 0, -4));
  EXPECT_EQ(GameModel::Ins().AiLifePoint, start) << "a pass without Force leaves the computer runners' point";

  // A computer runner reaching it moves the shared point and band for all of them.
  Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
  for (int i = 0; i <= 10; ++i) {  // carried across the checkpoint, kinematic as before its controller starts
    // Steps of 0.4 m cannot jump over a volume 1 m deep: i = 7 and 8 give z = -1.8 and -2.2, both
    // within -2.5 to -1.5.
    ai->GetTransform().SetPosition(Vec3(-6, 0, 1 - 0.4f * i));
    Frames(1);
  }
  ASSERT_LT(ai->GetTransform().Position().z, -1.0f) << "reached the checkpoint";
  EXPECT_EQ(GameModel::Ins().AiLifePoint, Vec3(0, 0, -4));
  EXPECT_FLOAT_EQ(GameModel::Ins().AiLifeLimit, 4.0f) << "half the checkpoint's x scale (8)";
}

TEST_F(Respawns, ComputerRunnersAlwaysRespawnSpreadWithinTheBand) {
  Course();
  // With the limit of 4 below, the allowed band is x -5 to 3, the bounds checked at the end.
  GameModel::Ins().AiLifePoint = Vec3(-1, 0, 10);
  GameModel::Ins().AiLifeLimit = 4;
  std::vector<Node*> ais;
  for (int i = 0; i < 12; ++i) {
    Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
    ai->GetTransform().SetPosition(Vec3(-20 + i * 3.0f, 0.5f, -20));
    // A kinematic body would hang in the air; clearing the flag lets the runner fall from z = -20,
    // beyond the floor's edge.
    ai->GetComponent<engine::RigidBody>()->SetKinematic(false);
    ais.push_back(ai);
  }
  // Look at each runner in the frame it reappears, before landing runners shove each other about.
  std::vector<float> xs(ais.size(), 1e9f);
  for (int frame = 0; frame < 150; ++frame) {
    Frames(1);
    for (size_t i = 0; i < ais.size(); ++i)
      if (xs[i] == 1e9f && std::abs(ais[i]->GetTransform().Position().z - 10) < 0.01f) {
        const Vec3 at = ais[i]->GetTransform().Position();
        xs[i] = at.x;
        EXPECT_NEAR(at.y, 1, 0.05f) << "1 m above the point";
      }
  }
  float minX = 1e9f, maxX = -1e9f;
  for (float x : xs) {
    // Stops here if a runner never reappeared, before its marker value could distort the minimum
    // and maximum.
    ASSERT_NE(x, 1e9f) << "every computer runner respawned";
    EXPECT_GE(x, -5.0f - 1e-3f);
    EXPECT_LE(x, 3.0f + 1e-3f);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  }
  EXPECT_GT(maxX - minX, 2.0f) << "spread sideways, not stacked";
  EXPECT_EQ(GameMineModel::Ins().CurrentReCount, 0) << "computer runners never use the player's respawns";
  Seconds(1.0f);
  for (Node* ai : ais) EXPECT_NEAR(ai->GetTransform().Position().y, 0, 0.1f) << "gravity is back";
}

}  // namespace
}  // namespace runnertest
