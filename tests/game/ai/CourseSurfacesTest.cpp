// Conveyors, slow zones and respawn volumes act on computer runners as they do on the player.
#include <gtest/gtest.h>

#include "AiFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/runner/GameAddEffect.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameReduceSpeedEffect.h"
#include "game/runner/GameRelifeWall.h"

namespace aitest {
namespace {

class CourseSurfaces : public AiFixture {
 protected:
  /// A computer runner standing at `at`, holding `Idle` so that only the surfaces move it.
  GameAiFool* IdleRunner(Vec3 at) {
    GameAiFool* ai = Runner(0, at);
    ai->Brain.ChangeTime = 1e6f;
    ai->Brain._changeTime2 = 1e6f;
    Go();
    Frames(1);
    ai->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Idle, Vec3(0), false);
    return ai;
  }
  template <class Effect>
  Effect* Surface(Vec3 centre, Vec3 size) {
    Node* n = Trigger("Surface", centre, size);
    auto* effect = n->AddComponent<Effect>();
    n->AddComponent<GameAddEffect>()->EffectScript = effect;
    return effect;
  }
};

TEST_F(CourseSurfaces, AConveyorCarriesAStandingComputerRunnerUntilItLeaves) {
  Floor();
  auto* belt = Surface<GameMoveFloorEffect>(Vec3(0, 1, 0), Vec3(12, 2, 4));
  belt->Dir = Vec2(1, 0);
  belt->Speed = 4;
  GameAiFool* ai = IdleRunner(Vec3(0, 0, 0));
  Frames(2);
  EXPECT_EQ(ai->AddSpeed(), Vec2(4, 0));
  Seconds(0.5f);
  EXPECT_NEAR(ai->GetTransform().Position().x, 2.0f, 0.2f) << "carried along +X without moving itself";
  Seconds(1.5f);  // off the belt's end at x = 6
  EXPECT_EQ(ai->AddSpeed(), Vec2(0, 0));
  const float x = ai->GetTransform().Position().x;
  Seconds(0.5f);
  EXPECT_NEAR(ai->GetTransform().Position().x, x, 0.05f) << "no drift once off the belt";
}

TEST_F(CourseSurfaces, ASlowZoneScalesTheRunSpeedAndLeavingSetsTheResetSpeed) {
  Floor();
  auto* slow = Surface<GameReduceSpeedEffect>(Vec3(0, 1, -6), Vec3(10, 2, 6));
  slow->SpeedScale = 0.5f;
  GameAiFool* ai = IdleRunner(Vec3(0, 0, 0));
  ai->Speed = 8;
  ai->CurrentBehaviour = AiBehaviour::Make(AiBehaviourEnum::Move, Vec3(0, 0, 1), false);  // z > 0: ahead
  Seconds(0.6f);  // into the zone, 3 m ahead
  EXPECT_FLOAT_EQ(ai->Speed, 4.0f);
  Seconds(2.0f);  // out of its far side
  EXPECT_FLOAT_EQ(ai->Speed, GameAiFool::kResetSpeed) << "leaving sets 10 whatever the level speed was";
}

TEST_F(CourseSurfaces, ARespawnedComputerRunnerWaitsASecondBeforeItThinksAgain) {
  Box("Floor", Vec3(0, -0.5f, 40), Vec3(60, 1, 100));
  Trigger("RelifeWall", Vec3(0, -9, 0), Vec3(200, 2, 400))->AddComponent<GameRelifeWall>();
  GameModel::Ins().AiLifePoint = Vec3(0, 0, 10);
  GameModel::Ins().AiLifeLimit = 0;
  GameAiFool* ai = IdleRunner(Vec3(0, 0.5f, -20));  // over the void: it falls into the wall
  ai->GetNode()->GetComponent<engine::RigidBody>()->SetKinematic(false);
  int framesHeld = 0;
  for (int frame = 0; frame < 240 && framesHeld == 0; ++frame) {
    Frames(1);
    if (!ai->CanControl) {
      for (; !ai->CanControl && framesHeld < 200; ++framesHeld) Frames(1);
    }
  }
  ASSERT_GT(framesHeld, 0) << "the wall took control while it put the runner back";
  EXPECT_NEAR(framesHeld * kDt, 1.0f, 0.1f);
  EXPECT_NEAR(ai->GetTransform().Position().z, 10.0f, 0.5f);
}

}  // namespace
}  // namespace aitest
