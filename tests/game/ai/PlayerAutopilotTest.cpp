// The race-AI steering driving the player's runner, the way the autopilot uses it: every frame the brain's
// world input becomes stick input in the camera's frame (held through the console's stick) plus a jump
// request. With the assist on (jumping edges and low obstacles) it runs level 1 to the goal past standing
// computer runners.
#include <gtest/gtest.h>

#include <cstdio>

#include "AiFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ai/RaceAiBrain.h"
#include "game/runner/GameCameraFollow.h"
#include "game/runner/GameRoleContorll.h"

namespace aitest {
namespace {

class PlayerAutopilot : public AiFixture {
 protected:
  void TearDown() override {
    GameRoleContorll::HoldStick(std::nullopt);
    AiFixture::TearDown();
  }
};

TEST_F(PlayerAutopilot, RaceAiSteeringRunsThePlayersRunnerThroughTheTutorialAndLevelOne) {
  struct Case {
    int level;
    int slot;
    int standing;  // computer runners that never get the round's start
  };
  // Level 1 from slot 15 (row 2): two rows of runners stand in front.
  for (const Case& c : {Case{1, 15, 11}, Case{0, 2, 0}}) {
    SCOPED_TRACE(c.level);
    scene_ = std::make_unique<engine::Scene>();
    GameModel::Ins().ResetForTests();
    GameMineModel::Ins().CurrentReCount = 0;
    GameModel& model = GameModel::Ins();
    model.LevelCurrent = c.level;
    MsgProbe probe({MSG::OnGameWin});
    Node* world = S().CreateNode("world");
    engine::Templates::Instantiate("Maps/" + std::to_string(c.level), world);
    Node* roles = S().CreateNode("Roles");
    Node* cam = S().CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    GameMineModel::Ins().RolePosIndex = c.slot;
    Node* playerNode = engine::Templates::Instantiate("Prefab/Roles/Role", roles);
    auto* player = playerNode->AddComponent<GameRoleContorll>();
    model.MaxAiLoadCount = 12;
    for (int n = 0; n < c.standing; ++n) Runner(n, Vec3(0), roles);
    MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
    cam->AddComponent<GameCameraFollow>()->Target = playerNode;
    Frames(2);
    // Only the player's runner is let go: the computer runners stay kinematic where they stand.
    player->OnRoleCanBehaviour({});

    RaceAiBrain brain;
    brain.Assist = true;
    brain.DrawTimes();
    const float centre = playerNode->GetComponent<engine::CapsuleCollider>()->Center().y;
    RaceAiBrain::Steer last;
    int frames = 0;
    for (; probe.Count(MSG::OnGameWin) == 0 && frames < 60 * 120; ++frames) {
      const RaceAiView view{playerNode, playerNode->GetTransform().Position() + Vec3(0, centre, 0),
                            player->Speed, player->AddSpeed()};
      last = brain.Tick(S().GetSystem<engine::PhysicsWorld>(), view, S().FindNode("win"), kDt, last);
      // The controller steers in the frame of the camera's parent (the follow pivot).
      const engine::Quat frame =
          cam->Parent() ? cam->Parent()->GetTransform().Rotation() : engine::Quat(1, 0, 0, 0);
      GameRoleContorll::HoldStick(RaceAiBrain::WorldToStick(last.h, last.v, frame));
      if (last.wantJump) player->WantJump();
      Frames(1);
    }
    const Vec3 at = playerNode->GetTransform().Position();
    ASSERT_EQ(probe.Count(MSG::OnGameWin), 1) << "stuck at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_EQ(probe.ints[0], model.RoleId);
    EXPECT_LT(frames, 60 * 40) << "well within the round";
    EXPECT_EQ(GameMineModel::Ins().CurrentReCount, 0) << "it jumped every gap";
    std::printf("autopilot: level %d in %.1f s, %d respawns\n", c.level, frames / 60.0,
                GameMineModel::Ins().CurrentReCount);
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    Frames(1);
  }
}

}  // namespace
}  // namespace aitest
