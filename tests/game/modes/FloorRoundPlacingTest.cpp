// Placings at the end of the floor rounds: the player's fall fails with more than nine computer runners still
// in and is placed behind them otherwise; the last computer runner's fall wins the round for the player.
#include "FloorRoundFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/match/GameRoot.h"
#include "support/ExpectErrorLog.h"

namespace modestest {
namespace {

using FloorRoundPlacing = FloorRoundFixture;

TEST_F(FloorRoundPlacing, ThePlayersFallFailsAboveNineRunnersStillInAndPlacesItBehindThemOtherwise) {
  struct Case {
    int level, stillIn;
    bool fails;
    int placing;
  };
  const Case cases[] = {{1000, 23, true, 0},
                        {1001, 10, true, 0},
                        {2000, 9, false, 10},
                        {2002, 1, false, 2},
                        {1002, 0, false, 1}};
  // A bare scene: the level has no start rows to stand the player in.
  testsupport::ExpectErrorLog noStartRows("has no start row", 0);
  float x = 0;
  for (const Case& c : cases) {
    x += 20;
    SCOPED_TRACE(testing::Message() << c.level << " with " << c.stillIn << " still in");
    MsgProbe probe({MSG::OnMainRoleFail, MSG::OnGameWin});
    GameModel& m = GameModel::Ins();
    m.LevelCurrent = c.level;
    m.CurrentHaveRoleCount = c.stillIn;
    m.CurrentSelfWinNum = 0;
    Node* roles = S().CreateNode("Roles");
    GameRoleContorll* player = Player(0, roles);
    Frames(1);
    Go();
    // The fall zone's trigger enter, as the physics step delivers it.
    Node* zone = Trigger("FallZone", Vec3(x, -30, 0), Vec3(4, 4, 4), "Fall");
    player->OnTriggerEnter(*zone->GetComponent<engine::BoxCollider>());
    Frames(1);
    EXPECT_EQ(probe.Count(MSG::OnMainRoleFail), c.fails ? 1 : 0);
    EXPECT_EQ(probe.Count(MSG::OnGameWin), c.fails ? 0 : 1);
    if (!c.fails) {
      ASSERT_FALSE(probe.ints.empty());
      EXPECT_EQ(probe.ints.back(), m.RoleId);
    }
    EXPECT_EQ(m.CurrentSelfWinNum, c.placing);
    engine::Node::Destroy(roles);
    engine::Node::Destroy(zone);
    Frames(1);
  }
}

TEST_F(FloorRoundPlacing, WhenTheLastComputerRunnerFallsThePlayerWinsFirstPlace) {
  GameModel& m = GameModel::Ins();
  m.LevelCurrent = 2000;
  Node* rootNode = S().CreateNode("GameRoot");
  rootNode->AddComponent<GameRoot>()->Load = false;
  Frames(2);  // its handlers are registered in its first frame
  MsgProbe probe({MSG::OnGameWin});
  Floor(Vec3(0), Vec3(10, 1, 10));
  m.CurrentHaveRoleCount = 2;
  BeeAi* a = ModeRunner<BeeAi>(0, Vec3(0, 0, 0));
  BeeAi* b = ModeRunner<BeeAi>(1, Vec3(3, 0, 0));
  Frames(1);
  Go();
  for (BeeAi* ai : {a, b}) {
    Trigger("FallZone", ai->GetTransform().Position() + Vec3(0, 1, 0), Vec3(2, 4, 2), "Fall");
    Frames(3);
  }
  EXPECT_TRUE(a->IsOut());
  EXPECT_TRUE(b->IsOut());
  EXPECT_EQ(m.CurrentHaveRoleCount, 0);
  ASSERT_EQ(probe.Count(MSG::OnGameWin), 1) << "the last fall ends the round, and only it";
  EXPECT_EQ(probe.ints[0], m.RoleId);
  EXPECT_EQ(m.CurrentSelfWinNum, 1);
}

}  // namespace
}  // namespace modestest
