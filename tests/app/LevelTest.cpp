// The tutorial and race level 1 as built: their conventions (start rows, goal, checkpoints, respawn volume,
// fall zone, surfaces, a gap) and a whole run of level 1 by the autopilot through 23 standing runners.
#include <gtest/gtest.h>

#include "app/QuorvaleApp.h"
#include "game/match/GameWinItem.h"
#include "game/runner/GameCameraFollow.h"
#include "game/runner/GameJoin.h"
#include "game/runner/GameMoveFloorEffect.h"
#include "game/runner/GameReduceSpeedEffect.h"
#include "game/runner/GameRelifePoint.h"
#include "game/runner/GameRelifeWall.h"
#include "game/runner/RunnerFixture.h"

namespace runnertest {
namespace {

// Levels name components of every layer (obstacles, race-AI volumes), so all of them are registered.
class Levels : public RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    app::RegisterAllComponents();
  }
  // Each call hangs the level under a new "world" node and returns the level itself, so callers
  // remove both by destroying the level's parent.
  Node* Load(int id) {
    Node* world = S().CreateNode("world");
    return engine::Templates::Instantiate("Maps/" + std::to_string(id), world);
  }
  // Casts a ray from 20 above the point, 40 long, so it finds floor up to 20 above or below: for y
  // = 0 it covers 20 down to -20. Only the Floor layer counts, and triggers are ignored.
  bool FloorBelow(Vec3 at) {
    engine::RaycastHit hit;
    auto* physics = S().GetSystem<engine::PhysicsWorld>();
    return physics->Raycast(at + Vec3(0, 20, 0), Vec3(0, -1, 0), &hit, 40,
                            1u << engine::Layers::Require("Floor"), engine::QueryTriggerInteraction::Ignore);
  }
};

TEST_F(Levels, BothLevelsFollowTheCourseConventions) {
  for (int id : {0, 1}) {
    SCOPED_TRACE(id);
    Node* level = Load(id);
    Frames(1);
    for (int row = 0; row < 4; ++row) EXPECT_NE(level->Find("cAndR/" + std::to_string(row)), nullptr);
    Node* win = level->Find("win");
    ASSERT_NE(win, nullptr);
    EXPECT_NE(win->GetComponent<GameWinItem>(), nullptr);
    EXPECT_GE(level->GetComponentsInChildren<GameRelifePoint>(true).size(), 2u);
    EXPECT_GE(level->GetComponentsInChildren<GameRelifeWall>(true).size(), 1u);
    EXPECT_GE(level->GetComponentsInChildren<GameMoveFloorEffect>(true).size(), 1u);
    EXPECT_GE(level->GetComponentsInChildren<GameReduceSpeedEffect>(true).size(), 1u);
    EXPECT_GE(level->GetComponentsInChildren<GameJoin>(true).size(), 1u);
    // Adds one for each box collider that is both on the Fall layer and a trigger; a solid
    // collider on that layer does not count.
    int fallZones = 0;
    for (auto* c : level->GetComponentsInChildren<engine::BoxCollider>(true))
      fallZones += c->GetNode()->Layer() == engine::Layers::Require("Fall") && c->IsTrigger();
    EXPECT_GE(fallZones, 1);

    // Every start slot stands on the floor; the course has a gap between the start and the goal.
    Node* rows = level->Find("cAndR");
    // Four rows of six places: slot 15 is row 2 (15 / 6), place 3 (15 % 6), at local x = 3 * 5 -
    // 12 = 3. Over a row, local x runs from -12 to 13.
    for (int s = 0; s < 24; ++s) {
      const Vec3 slot = rows->Find(std::to_string(s / 6))
                            ->GetTransform()
                            .TransformPoint(Vec3((s % 6) * 5.0f - 12.0f, -278.47f, 0));
      EXPECT_TRUE(FloorBelow(slot)) << "slot " << s;
      EXPECT_NEAR(slot.y, 0.0f, 0.05f) << "slot " << s;
      EXPECT_NEAR(slot.x, -28.0f, 13.0f) << "slot " << s;
    }
    const float startZ = rows->Find("0")->GetTransform().Position().z;
    const float goalZ = win->GetTransform().Position().z;
    EXPECT_LT(goalZ, startZ) << "courses run towards -z";
    // Walks the line x = -28 in steps of 0.5 and counts changes from floor to no floor, so a wide
    // gap counts once, however many samples fall in it.
    int gaps = 0;
    bool wasFloor = true;
    for (float z = startZ; z > goalZ; z -= 0.5f) {
      const bool f = FloorBelow(Vec3(-28, 0, z));
      gaps += wasFloor && !f;
      wasFloor = f;
    }
    EXPECT_GE(gaps, 1);
    // Both levels share one scene, so this one has to go before the next loads, or its floors
    // could answer the next level's rays.
    engine::Node::Destroy(level->Parent());
    Frames(1);
  }
}

TEST_F(Levels, TheAutopilotRunsEachLevelToTheGoalPastStandingRunners) {
  struct Case {
    int level;
    int playerSlot;
    int standing;  // computer runners on the other slots, standing still
  };
  // Level 1: slot 15 is in row 2, so two rows of computer runners stand in front. The tutorial has none.
  const Case cases[] = {{1, 15, 11}, {0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    MsgProbe probe({MSG::OnGameWin});
    // The reset comes before LevelCurrent is set, so it cannot undo the choice of level.
    GameModel::Ins().ResetForTests();
    GameMineModel::Ins().CurrentReCount = 0;
    GameModel::Ins().LevelCurrent = c.level;
    Node* level = Load(c.level);
    Node* roles = S().CreateNode("Roles");
    Node* cam = S().CreateNode("Main Camera");
    cam->SetTag("MainCamera");
    GameRoleContorll* p = Player(c.playerSlot, roles);
    // s walks the slots and n counts the runners placed, so names stay consecutive even where the
    // player's slot is skipped. With 11 runners and the player on 15, slots 0 to 10 are filled.
    for (int s = 0, n = 0; n < c.standing; ++s) {
      if (s == c.playerSlot) continue;
      Node* ai = engine::Templates::Instantiate("Prefab/Roles/Ai", roles);
      ai->SetName(std::to_string(n++));
      ai->SetParent(level->Find("cAndR/" + std::to_string(s / 6)), false);
      // Set after the reparenting, because the position is relative to the start row.
      ai->GetTransform().SetLocalPosition(Vec3((s % 6) * 5.0f - 12.0f, -278.47f, 0));
    }
    auto* follow = cam->AddComponent<GameCameraFollow>();
    follow->Target = p->GetNode();
    Frames(2);
    Go();
    // A static switch, not tied to this player, so it is turned off again before the next case.
    GameRoleContorll::SetAutoplay(true);
    int frames = 0;
    // Ends at the first win message or after 3600 frames; in the second case the count below fails
    // and prints where the runner stopped.
    while (probe.Count(MSG::OnGameWin) == 0 && frames < 60 * 60) {
      Frames(1);
      ++frames;
    }
    const Vec3 at = p->GetTransform().Position();
    ASSERT_EQ(probe.Count(MSG::OnGameWin), 1) << "stuck at " << at.x << ", " << at.y << ", " << at.z;
    // The win message carries a role id; comparing it with the player's keeps a computer runner's
    // win from passing.
    EXPECT_EQ(probe.ints[0], GameModel::Ins().RoleId);
    EXPECT_EQ(GameModel::Ins().CurrentSelfWinNum, 1);
    EXPECT_LT(frames, 60 * 40) << "a run takes well under 40 s";
    EXPECT_EQ(GameMineModel::Ins().CurrentReCount, 0) << "the autopilot jumped every gap";
    GameRoleContorll::SetAutoplay(false);
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    engine::Node::Destroy(level->Parent());
    engine::Node::Destroy(roles);
    engine::Node::Destroy(cam);
    Frames(1);
  }
}

}  // namespace
}  // namespace runnertest
