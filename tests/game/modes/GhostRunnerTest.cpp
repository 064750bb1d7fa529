// The arena root's timings and the human runner's controller in the ghost-chase levels: the first ghost's
// release, the survival countdown, tank steering, the jump kept while airborne, and falling off.
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/modes/GhostFixture.h"
#include "game/modes/Ghostslevel.h"
#include "game/profile/GameLanguageModel.h"
#include "game/runner/GameAddEffect.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameReduceSpeedEffect.h"

namespace ghosttest {
namespace {

// Builds the arena root by hand rather than from a template, so a test controls exactly which
// labels and which ghost it has.
class GhostArena : public GhostFixture {
 protected:
  /// An arena root with its labels and an inactive first ghost.
  Ghostslevel* Level() {
    Node* root = S().CreateNode("3001(Clone)");
    Node* canvas = root->CreateChild("Canvas");
    // Both labels are in place before the Ghostslevel component is added, so they are there
    // whenever it looks for them.
    canvas->CreateChild("Text")->AddComponent<engine::Text>();
    canvas->CreateChild("QT")->AddComponent<engine::Text>();
    Node* ghost = root->CreateChild("Ghost");
    // The ghost starts inactive, which lets a test read its release straight from ActiveSelf.
    ghost->SetActive(false);
    auto* level = root->AddComponent<Ghostslevel>();
    level->Ghost = ghost;
    return level;
  }
};

TEST_F(GhostArena, TheFirstGhostIsReleasedThreeSecondsAfterTheRoundOpens) {
  // The fixture switches this on, so it is cleared here; otherwise the check after the start
  // message would pass even if the message did nothing.
  GameModel::Ins().AiRoleControl = false;
  Ghostslevel* level = Level();
  EXPECT_EQ(GameModel::Ins().NowPeople, 24);
  Frames(1);
  MsgManager::Ins().ExecuteMsg(MSG::OnBeeLevelStart);
  EXPECT_TRUE(GameModel::Ins().RoleControl);
  EXPECT_TRUE(GameModel::Ins().AiRoleControl);
  // The two waits bracket the release: at 2.95 s the ghost must still be hidden, at 3.05 s it must
  // be out.
  Seconds(2.95f);
  EXPECT_FALSE(level->Ghost->ActiveSelf());
  Seconds(0.1f);
  EXPECT_TRUE(level->Ghost->ActiveSelf());
}

TEST_F(GhostArena, TheSurvivalCountdownShowsEverySecondDownToZeroAndEndsNothing) {
  Ghostslevel* level = Level();
  // Shortened so that the whole countdown fits into the frames watched below.
  level->CountDownTime = 3;
  Frames(1);
  MsgManager::Ins().ExecuteMsg(MSG::OnBeeLevelStart);
  Seconds(3.05f);  // released
  std::vector<std::string> shown;
  for (int i = 0; i < 6 * 60; ++i) {
    Frames(1);
    // Only changes of the label are recorded, since one text stands for many frames. A skipped
    // second, a repeated one or a step past zero would all alter the list.
    const std::string& t = level->qTime->text;
    if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
  }
  // The prefix goes through the same language lookup, so the expectation holds in whichever
  // language is selected. The full-width colon and the space before it are part of the comparison.
  const std::string prefix = GameLanguageModel::Ins().GetRealLanguage("幸存倒计时");
  EXPECT_EQ(shown, (std::vector<std::string>{prefix + "0 ：03", prefix + "0 ：02", prefix + "0 ：01",
                                             prefix + "0 ：00"}));
  // Running out only sets the flag: both control switches stay on, so the hunt and the player
  // carry on.
  EXPECT_TRUE(level->_timeout);
  EXPECT_TRUE(GameModel::Ins().AiRoleControl);
  EXPECT_TRUE(GameModel::Ins().RoleControl);
}

TEST_F(GhostArena, ANewGhostIsMadeAtTheFirstGhostsPoseWithItsHuntingValues) {
  Floor(0, Vec3(80, 1, 80));
  Ghostslevel* level = Level();
  level->GhostPrefab = "Prefab/Ghost/Ghost";
  Node* first = engine::Templates::Instantiate("Prefab/Ghost/Ghost", level->GetNode());
  first->SetName("Ghost");
  first->GetTransform().SetPosition(Vec3(4, 0, -7));
  // An arbitrary value set on this one ghost, so finding 77 on the plain copy proves that it came
  // from the first ghost and not from the template.
  GhostsAi::Exactly<GhostsAi>(*first)->Detectionrange = 77;
  level->Ghost = first;
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    Node* copy = level->MakeGhost(high);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->Name(), "Ghost(Clone)");
    EXPECT_NEAR(glm::distance(copy->GetTransform().Position(), Vec3(4, 0, -7)), 0.0f, 1e-4f);
    GhostsAi* hunter = GhostsAi::Hunter(*copy);
    ASSERT_NE(hunter, nullptr);
    EXPECT_TRUE(hunter->Enabled());
    // GhostsAi2 derives from GhostsAi, so Hunter can return either kind through the same pointer;
    // the cast tells which one is hunting.
    EXPECT_EQ(dynamic_cast<GhostsAi2*>(hunter) != nullptr, high);
    EXPECT_FLOAT_EQ(hunter->Detectionrange, high ? 240.0f : 77.0f);
    EXPECT_TRUE(copy->Child(2)->ActiveSelf());  // the puff
  }
}

class GhostPlayer : public GhostFixture {
 protected:
  // Puts a controllable player on the floor. The order matters: floor and start rows exist and the
  // slot is chosen before the reset message, and control is granted only after a frame has passed.
  GhostContorll* Player(int slot = 0) {
    Floor(0, Vec3(120, 1, 120));
    StartRows();
    Node* role = engine::Templates::Instantiate("Prefab/Roles/Role", S().CreateNode("Roles"));
    auto* c = role->AddComponent<GhostContorll>();
    GameMineModel::Ins().RolePosIndex = slot;
    MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
    Frames(1);
    GameModel::Ins().RoleControl = true;
    MsgManager::Ins().ExecuteMsg(MSG::OnRoleCanBehaviour);
    Seconds(0.5f);  // settle on the floor
    return c;
  }
};

TEST_F(GhostPlayer, TheStickSteersLikeATankSidewaysOnlyTurns) {
  GhostContorll* c = Player();
  EXPECT_FLOAT_EQ(c->Speed, 8.0f);  // the role's base speed, no upgrades
  engine::Transform& t = c->GetTransform();
  const Vec3 start = t.Position();
  const float yaw = t.EulerAngles().y;
  GameRoleContorll::HoldStick(engine::Vec2(1, 0));
  Seconds(1.0f);
  // Height is left out of the distance, so slight settling on the floor does not count as
  // movement.
  EXPECT_LT(glm::distance(Vec3(start.x, 0, start.z), Vec3(t.Position().x, 0, t.Position().z)), 0.05f);
  float turned = t.EulerAngles().y - yaw;
  // Yaw can wrap during the turn: from 350 to 20 degrees the difference is -330, and adding 360
  // gives the real 30.
  if (turned < 0) turned += 360;
  EXPECT_NEAR(turned, 30.0f, 1.0f);  // RotateSpeed degrees in one second, to the right
  GameRoleContorll::HoldStick(engine::Vec2(0, 1));
  const Vec3 before = t.Position();
  Seconds(1.0f);
  const Vec3 moved = t.Position() - before;
  EXPECT_NEAR(glm::length(Vec3(moved.x, 0, moved.z)), 8.0f, 0.3f);
  // After the turn the path must follow the runner's own facing, not a world axis; 0.99 allows
  // about 8 degrees of deviation.
  EXPECT_GT(glm::dot(glm::normalize(Vec3(moved.x, 0, moved.z)), t.Forward()), 0.99f);
}

TEST_F(GhostPlayer, AJumpRequestedInTheAirIsKeptForTheNextGroundedRequest) {
  GhostContorll* c = Player();
  engine::RigidBody* body = c->rigidbody.Get();
  ASSERT_NE(body, nullptr);
  // A kinematic body would not fall, and the landings below depend on falling.
  EXPECT_FALSE(body->IsKinematic());
  c->WantJump();
  Frames(1);
  EXPECT_FALSE(c->isjump);  // jumped
  Seconds(1.5f);            // the cooldown has passed; back on the floor
  EXPECT_TRUE(c->isjump);
  // Lifted into the air: a request does nothing and the jump stays available.
  c->GetTransform().SetPosition(c->GetTransform().Position() + Vec3(0, 6, 0));
  // The flag must survive this request: were the jump spent in the air, isjump would read false
  // one frame later.
  c->WantJump();
  Frames(1);
  EXPECT_TRUE(c->isjump);
  Seconds(2.0f);  // fallen back down
  c->WantJump();
  Frames(1);
  EXPECT_FALSE(c->isjump);
}

TEST_F(GhostPlayer, ConveyorsAndSlowZonesActOnItAsOnTheRacePlayer) {
  GhostContorll* c = Player();
  engine::Collider& body = *c->GetNode()->GetComponent<engine::Collider>();
  Node* surface = S().CreateNode("Surface");
  auto* add = surface->AddComponent<GameAddEffect>();
  auto* belt = surface->AddComponent<GameMoveFloorEffect>();
  belt->Dir = engine::Vec2(1, 1);  // world +x and world -z, as for every runner
  belt->Speed = 3;
  add->EffectScript = belt;
  engine::Transform& t = c->GetTransform();
  Vec3 from = t.Position();
  // The trigger calls are made by hand, so the surface needs no collider and the runner may leave
  // its place without ending the effect.
  add->OnTriggerEnter(body);
  Seconds(1.0f);
  // Dir is not normalised: (1, 1) at speed 3 gives 3 m along each axis in one second, about 4.2 m
  // diagonally.
  EXPECT_NEAR(t.Position().x - from.x, 3.0f, 0.1f);
  EXPECT_NEAR(t.Position().z - from.z, -3.0f, 0.1f);
  add->OnTriggerExit(body);
  from = t.Position();
  Seconds(0.5f);
  EXPECT_NEAR(glm::distance(t.Position(), from), 0.0f, 0.05f) << "no drift once off the belt";

  auto* slow = surface->AddComponent<GameReduceSpeedEffect>();
  slow->SpeedScale = 0.5f;
  // Swapped only after the belt's exit, so that each effect receives both its enter and its exit.
  add->EffectScript = slow;
  add->OnTriggerEnter(body);
  EXPECT_FLOAT_EQ(c->Speed, 4.0f);
  add->OnTriggerExit(body);
  EXPECT_FLOAT_EQ(c->Speed, c->_defaultSpeed);
  // Checked against the number as well, because a slow zone that had changed _defaultSpeed itself
  // would still pass the line before.
  EXPECT_FLOAT_EQ(c->Speed, 8.0f);
}

struct FallCase {
  int nowPeople;
  bool placed;
};

class FallingOff : public GhostPlayer, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallingOff, FailsWithMoreThanNineRunnersInElseIsPlacedAtTheCount) {
  GhostContorll* c = Player();
  GameModel& m = GameModel::Ins();
  m.NowPeople = GetParam().nowPeople;
  // Created after the player is set up, so the log holds only what the fall sends.
  MsgProbe probe({MSG::OnGameWin, MSG::OnMainRoleFail});
  // The runner is put far below the floor directly, so one frame is enough and no real fall has to
  // be simulated.
  c->GetTransform().SetPosition(Vec3(0, -281, 0));
  Frames(1);
  EXPECT_FALSE(c->GetNode()->ActiveSelf());
  EXPECT_FALSE(m.RoleControl);
  EXPECT_FALSE(m.AiRoleControl);
  if (GetParam().placed) {
    ASSERT_EQ(probe.Count(MSG::OnGameWin), 1);
    // The count still includes the falling player, so with 9 in it finishes ninth.
    EXPECT_EQ(m.CurrentSelfWinNum, GetParam().nowPeople);
  } else {
    EXPECT_EQ(probe.Count(MSG::OnMainRoleFail), 1);
    EXPECT_EQ(probe.Count(MSG::OnGameWin), 0);
  }
  Frames(5);
  // The log covers both messages, so a second report of either kind in the extra frames would show
  // here.
  EXPECT_EQ(probe.log.size(), 1u);  // counted once
}

// The two values on either side of the limit: 10 still fails, 9 is the highest count that earns a
// placing.
INSTANTIATE_TEST_SUITE_P(Thresholds, FallingOff, ::testing::Values(FallCase{10, false}, FallCase{9, true}));

}  // namespace
}  // namespace ghosttest
