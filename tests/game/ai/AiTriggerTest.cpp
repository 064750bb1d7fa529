// The trigger volumes that steer computer runners: what each hands out on entry and on exit, that only
// runners tagged "Ai" are touched, the plank volume's re-aiming by tilt, the log volume's push scaled by the
// human runner's speed, and a hand-over through the physics layer.
#include <gtest/gtest.h>

#include <cmath>

#include "AiFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ai/AiTrigger.h"
#include "game/ai/AiTriggerExitJump.h"
#include "game/ai/AiTriggerLadder.h"
#include "game/ai/AiTriggerWood.h"
#include "game/ai/LanGanTrigger.h"
#include "game/ai/RaceAutopilot.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameRoleContorll.h"

namespace aitest {
namespace {

using Kind = AiBehaviourEnum;

// The tests here, except the last, call OnTriggerEnter and OnTriggerExit by hand with the runner's
// own collider, so a result depends on the volume's reaction and not on the physics step finding
// an overlap.
class Triggers : public AiFixture {
 protected:
  // Dereferences without a check: the runner must carry a CapsuleCollider, which it gets from the
  // Ai template.
  static engine::Collider& ColliderOf(GameAiFool* ai) {
    return *ai->GetNode()->GetComponent<engine::CapsuleCollider>();
  }
  // MoveDirection.y is left unchecked; the steering read here is sideways x and forward z.
  static void Expect(const AiBehaviour& b, Kind kind, Vec3 dir, bool once) {
    EXPECT_EQ(b.BehaviourEnum, kind);
    EXPECT_NEAR(b.MoveDirection.x, dir.x, 1e-5f);
    EXPECT_NEAR(b.MoveDirection.z, dir.z, 1e-5f);
    EXPECT_EQ(b.DoOnce, once);
  }
};

// Runs no frames, so neither the runner's own thinking nor the physics layer can replace a
// behaviour between a call and its check.
TEST_F(Triggers, EachVolumeHandsItsBehaviourOnEntryAndItsOwnOnExit) {
  enum Which { kAiTrigger, kLanGan, kExitJump, kLadder };
  struct Case {
    const char* name;
    Which which;
    Kind enter;
    Vec3 enterDir;
    Kind exit;
    bool exitOnce;
  };
  const Case cases[] = {
      {"AiTrigger", kAiTrigger, Kind::MoveAndJump, Vec3(-0.5f, 0, 1), Kind::Default, false},
      {"LanGanTrigger", kLanGan, Kind::MoveAndJump, Vec3(0, 0, 1), Kind::Default, false},
      {"AiTriggerExitJump", kExitJump, Kind::Move, Vec3(0, 0, 1), Kind::Jump, true},
      {"AiTriggerLadder", kLadder, Kind::Idle, Vec3(0), Kind::Jump, true},
  };
  // Builds the volume from z = -6 to -4 while the runner stands at the origin. AiTrigger is the
  // one kind here given its own direction, and it must be set before the entry that hands it out.
  auto make = [this](Which w) -> engine::Behaviour* {
    const Vec3 at(0, 1, -5), size(4, 2, 2);
    switch (w) {
      case kAiTrigger: {
        auto* v = Volume<AiTrigger>(at, size);
        v->Direction = Vec3(-0.5f, 0, 1);
        return v;
      }
      case kLanGan:
        return Volume<LanGanTrigger>(at, size);
      case kExitJump:
        return Volume<AiTriggerExitJump>(at, size);
      case kLadder:
        return Volume<AiTriggerLadder>(at, size);
    }
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
    const AiBehaviourPtr before = ai->CurrentBehaviour;
    engine::Behaviour* volume = make(c.which);
    volume->OnTriggerEnter(ColliderOf(ai));
    Expect(*ai->CurrentBehaviour, c.enter, c.enterDir, false);
    EXPECT_NE(ai->CurrentBehaviour, before) << "a new behaviour object";
    const AiBehaviourPtr given = ai->CurrentBehaviour;
    volume->OnTriggerExit(ColliderOf(ai));
    ASSERT_TRUE(ai->CurrentBehaviour);
    // Comparing with the pointer kept from the entry shows that leaving swaps the object rather
    // than editing the one handed out before.
    EXPECT_NE(ai->CurrentBehaviour, given);
    Expect(*ai->CurrentBehaviour, c.exit, Vec3(0), c.exitOnce);

    // The player's runner (tag "Main") and untagged bodies pass untouched.
    ai->GetNode()->SetTag("Main");
    // Comparing the pointer after both calls also catches a volume that hands out a new behaviour
    // with equal contents, which a check of kind and direction would miss.
    const AiBehaviourPtr kept = ai->CurrentBehaviour;
    volume->OnTriggerEnter(ColliderOf(ai));
    volume->OnTriggerExit(ColliderOf(ai));
    EXPECT_EQ(ai->CurrentBehaviour, kept);
    // A fresh scene drops this case's runner and volume. AllAiTrans lives in the model singleton
    // and outlasts the scene, so it is emptied by hand or the next case would start with entries
    // for runners that are gone.
    scene_ = std::make_unique<engine::Scene>();
    GameModel::Ins().AllAiTrans.clear();
  }
}

TEST_F(Triggers, TheRailingLaneSteersThePlayersAutopilotLikeAComputerRunner) {
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  Node* player = ai->GetNode();
  player->SetTag("Main");
  player->AddComponent<RaceAutopilot>();
  // The slot is the address of the autopilot's behaviour pointer, so reading **slot after a call
  // shows the current behaviour even when the volume has replaced the object.
  AiBehaviourPtr* slot = RaceAutopilot::BehaviourOf(ColliderOf(ai));
  ASSERT_NE(slot, nullptr);
  auto* lane = Volume<LanGanTrigger>(Vec3(0, 1, -5), Vec3(4, 2, 2));
  lane->OnTriggerEnter(ColliderOf(ai));
  Expect(**slot, Kind::MoveAndJump, Vec3(0, 0, 1), false);
  lane->OnTriggerExit(ColliderOf(ai));
  Expect(**slot, Kind::Default, Vec3(0), false);
  // A computer runner's own volume kinds keep to computer runners.
  auto* other = Volume<AiTrigger>(Vec3(0, 1, -5), Vec3(4, 2, 2));
  // A direction unlike zero makes a wrong hand-over show up against the Default behaviour left by
  // the railing's exit.
  other->Direction = Vec3(1, 0, 1);
  other->OnTriggerEnter(ColliderOf(ai));
  Expect(**slot, Kind::Default, Vec3(0), false);
}

// The expected x is the floor's Dir.x times its Speed divided by the player's Speed: 1 * 4 / 8 =
// 0.5, 4 / 4 = 1 and 4 / 16 = 0.25. The forward part stays at 0.7 throughout.
TEST_F(Triggers, TheLogVolumeScalesItsPushByTheHumanRunnersSpeedAtEntry) {
  Node* log = Box("log", Vec3(0, -0.5f, -5), Vec3(20, 1, 3), "Wood");
  auto* floor = log->AddComponent<GameMoveFloorEffect>();
  floor->Dir = Vec2(1, 0);
  floor->Speed = 4;
  Node* holder = S().CreateNode("holder", log);
  auto* volume = Volume<AiTriggerWood>(Vec3(0, 1, -5), Vec3(20, 2, 3), holder);
  Node* playerNode = S().CreateNode("player");
  auto* player = playerNode->AddComponent<GameRoleContorll>();
  GameAiFool* ai = Runner(0, Vec3(0, 0, -5));
  struct Case {
    float playerSpeed;
    float x;
  };
  // The runner enters three times with no exit between, so a push worked out once and kept would
  // fail from the second case on.
  for (const Case& c : {Case{8, 0.5f}, Case{4, 1.0f}, Case{16, 0.25f}}) {
    player->Speed = c.playerSpeed;
    volume->OnTriggerEnter(ColliderOf(ai));
    Expect(*ai->CurrentBehaviour, Kind::Move, Vec3(c.x, 0, 0.7f), false);
  }
  volume->OnTriggerExit(ColliderOf(ai));
  Expect(*ai->CurrentBehaviour, Kind::Jump, Vec3(0), true);
}

TEST_F(Triggers, ThePlankVolumeReAimsItsRunnersEveryFrameByTheTilt) {
  struct Case {
    const char* name;
    float tilt;     // the volume's rotation about z (degrees)
    float runnerX;  // the volume stands at x = 0
    Kind kind;      // Default: left as the runner had it
    float x;
  };
  // A positive MoveDirection.x steers towards world -x, so a runner at x = 14 given a positive x
  // walks back to the volume at x = 0. Tilts of 3 and 357 degrees both count as level, 20 as
  // tilted one way, 200 and 340 as tilted the other. On level planks, 8 m away is left alone while
  // 12 m is re-aimed.
  const Case cases[] = {
      {"level, far towards +x", 0, 14, Kind::Move, 1},
      {"level, far towards -x", 3, -14, Kind::Move, -1},
      {"level, near", 0, 8, Kind::Default, 0},
      {"level by 357 degrees, far", 357, 12, Kind::Move, 1},
      {"tilted +, -x half", 20, -2, Kind::MoveAndJump, -0.02f},
      {"tilted +, +x half", 20, 2, Kind::Move, -1},
      {"tilted +, middle", 20, 0, Kind::Default, 0},
      {"tilted -, +x half", 200, 2, Kind::MoveAndJump, 0.02f},
      {"tilted -, -x half", 340, -2, Kind::Move, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* pivot = S().CreateNode("plank");
    pivot->GetTransform().SetEulerAngles(Vec3(0, 0, c.tilt));
    auto* volume = Volume<AiTriggerLadder>(Vec3(0, 1, -5), Vec3(30, 2, 3), pivot);
    // Set again in world space, so that the volume stands at x = 0 whatever the pivot's tilt did
    // to its offset.
    volume->GetTransform().SetPosition(Vec3(0, 1, -5));
    // Outside the box itself, so that only this entry lists it; the tick reads x alone.
    GameAiFool* ai = Runner(0, Vec3(c.runnerX, 0, 10));
    Frames(1);
    // The entry lists the runner but also hands it Idle. Kind and direction are then put back to
    // Default and zero, so the cases where the plank does nothing can be told from those it
    // re-aims.
    volume->OnTriggerEnter(ColliderOf(ai));
    // What its own think chose stays unless the plank re-aims it.
    ai->CurrentBehaviour->BehaviourEnum = Kind::Default;
    ai->CurrentBehaviour->MoveDirection = Vec3(0);
    const AiBehaviourPtr held = ai->CurrentBehaviour;
    Frames(1);
    EXPECT_EQ(ai->CurrentBehaviour, held) << "edited in place";
    EXPECT_EQ(ai->CurrentBehaviour->BehaviourEnum, c.kind);
    // Level: x of the normalised way from the runner to the volume (the runner walks towards it).
    const Vec3 way = glm::normalize(volume->GetTransform().Position() - ai->GetTransform().Position());
    // For level planks c.x gives just the sign. With the runner at (14, 0, 10) the way is (-14, 1,
    // -15), about 20.5 long, so the expected x is 14 / 20.5, about 0.68. Tilted cases use c.x as
    // it stands.
    const float x = c.kind == Kind::Move && (c.tilt < 5 || c.tilt > 355) ? c.x * std::abs(way.x) : c.x;
    EXPECT_NEAR(ai->CurrentBehaviour->MoveDirection.x, x, 1e-4f);
    scene_ = std::make_unique<engine::Scene>();
    GameModel::Ins().AllAiTrans.clear();
  }
}

TEST_F(Triggers, ThePlankVolumeListsARunnerOncePerEntry) {
  auto* volume = Volume<AiTriggerLadder>(Vec3(0, 1, -5), Vec3(30, 2, 3));
  GameAiFool* a = Runner(0, Vec3(0, 0, 10));  // outside the box: only these calls list them
  GameAiFool* b = Runner(1, Vec3(2, 0, 10));
  volume->OnTriggerEnter(ColliderOf(a));
  volume->OnTriggerEnter(ColliderOf(b));
  volume->OnTriggerEnter(ColliderOf(a));
  // The list keeps duplicates: a, b, a gives three entries, and one exit removes one of them,
  // leaving b, a. A runner that entered twice therefore stays listed until its second exit.
  ASSERT_EQ(volume->_ais.size(), 3u);
  volume->OnTriggerExit(ColliderOf(a));
  ASSERT_EQ(volume->_ais.size(), 2u);
  EXPECT_EQ(volume->_ais[0].Get(), b) << "the first entry went";
  EXPECT_EQ(volume->_ais[1].Get(), a);
  engine::Node::Destroy(b->GetNode());
  // No exit is called for the destroyed runner, so the volume has to drop the dead entry during
  // its own frames.
  Frames(2);
  ASSERT_EQ(volume->_ais.size(), 1u) << "a destroyed runner drops out";
  EXPECT_EQ(volume->_ais[0].Get(), a);
}

TEST_F(Triggers, ARunnerCrossingAJumpOffVolumeRunsStraightAndJumpsAsItLeaves) {
  Floor();
  Node* win = S().CreateNode("win");
  win->GetTransform().SetPosition(Vec3(-30, 0, -200));  // the goal heading alone would drift sideways
  // Spans z = -10 to -2, across the path of a runner heading from z = 0 towards -z.
  Volume<AiTriggerExitJump>(Vec3(0, 1, -6), Vec3(40, 2, 8));
  GameAiFool* ai = Runner(0, Vec3(0, 0, 0));
  ai->Brain.ChangeTime = 1e6f;  // nothing but the volume steers
  ai->Brain._changeTime2 = 1e6f;
  Go();
  bool steered = false;
  float xWhileInside = 0;
  // At the default speed of 8 the far side, 10 m away, is reached in about 1.25 s, or 75 frames of
  // 60 a second, so 120 leaves room to spare. The loop stops at the jump, so the position checks
  // below read the take-off point.
  for (int f = 0; f < 120 && !ai->IsJumping(); ++f) {
    Frames(1);
    // Move marks the time inside, since entry hands it out and exit replaces it with Jump. The x
    // kept is that of the last such frame.
    if (ai->CurrentBehaviour->BehaviourEnum == Kind::Move) {
      steered = true;
      xWhileInside = ai->GetTransform().Position().x;
      EXPECT_EQ(ai->Input(), Vec2(0, 1));
    }
  }
  // Without this, a runner that never met the volume would skip the input check inside the loop
  // unnoticed.
  EXPECT_TRUE(steered);
  EXPECT_TRUE(ai->IsJumping()) << "jumped on leaving";
  EXPECT_LT(ai->GetTransform().Position().z, -9.5f) << "the jump came at the far side of the volume";
  EXPECT_NEAR(ai->GetTransform().Position().x, xWhileInside, 0.05f) << "straight ahead while inside";
}

}  // namespace
}  // namespace aitest
