// What the foster window's Speed levels are for: the player's runner, created for a round with the worn
// family's stored level, covers the same straight measurably faster.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/profile/GameLocalSave.h"
#include "game/runner/RunnerFixture.h"

namespace runnertest {
namespace {

using FosterSpeed = RunnerFixture;

TEST_F(FosterSpeed, AHigherSpeedLevelCoversAStraightFaster) {
  Floor();
  StartRows();
  Node* pivot = S().CreateNode("set");
  pivot->CreateChild("Main Camera")->SetTag("MainCamera");
  constexpr float kStraight = 40.0f;
  auto timeFor = [&](int level) {
    GameLocalSave::SetRoleProp(GameLocalSave::Key::RoleProp, "Speed", "1", level);
    GameRoleContorll* p = Player(2);
    Go();
    Frames(30);  // settle on the floor
    const float startZ = p->GetTransform().Position().z;
    int frames = 0;
    while (startZ - p->GetTransform().Position().z < kStraight && frames < 60 * 30) {
      p->WantMove(0, 1);
      Frames(1);
      ++frames;
    }
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    Frames(1);
    return frames * kDt;
  };
  const float slow = timeFor(0);
  const float fast = timeFor(20);
  const float fastest = timeFor(39);
  std::printf("40 m straight: %.3f s at Speed level 0, %.3f s at 20, %.3f s at 39\n", slow, fast, fastest);
  // Base speed 8, family 1 gains 0.0625 per level: 8, 9.25 and 10.4375 units per second.
  EXPECT_NEAR(slow, kStraight / 8.0f, 0.15f);
  EXPECT_NEAR(fast, kStraight / 9.25f, 0.15f);
  EXPECT_NEAR(fastest, kStraight / 10.4375f, 0.15f);
  EXPECT_LT(fast, slow - 0.5f);
  EXPECT_LT(fastest, fast - 0.3f);
}

}  // namespace
}  // namespace runnertest
