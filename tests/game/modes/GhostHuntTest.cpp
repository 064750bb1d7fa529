// The ghosts' rules that are easy to get wrong: the contact time of the first catch only, the quarry a
// ghost picks and switches to, what a catch does, the spawn on level 3002, and the round's end and the
// human runner's placing at the NowPeople thresholds of each level and ghost kind.
#include "game/modes/GhostFixture.h"

namespace ghosttest {
namespace {

class GhostHunt : public GhostFixture {};

TEST_F(GhostHunt, OnlyTheFirstCatchNeedsContactTimeLaterOnesHappenAtTheFirstTouch) {
  Arena();
  Node* a = Runner("A", Vec3(0, 0, 0));
  Node* b = Runner("B", Vec3(20, 0, 0));
  GameModel::Ins().AllAiTrans = {a, b};
  GhostsAi* g = Ghost(Vec3(0, 0, 1), /*contact=*/1.0f, /*rest=*/0.5f);
  MsgProbe probe({MSG::OnAiRoleFail});

  // Touching from the first frame on: still in just before 1 s of contact, out just after.
  Seconds(0.9f);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(probe.Count(MSG::OnAiRoleFail), 0);
  Seconds(0.2f);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(GameModel::Ins().NowPeople, 23);
  EXPECT_EQ(g->_ghostsAi, GhostsAi::GhostsAi_::Rest);

  // After the rest the ghost goes for B; B steps right next to it and is caught in that very frame.
  Seconds(0.6f);
  ASSERT_EQ(g->Agent.Get(), b);
  b->GetTransform().SetPosition(g->GetTransform().Position() + Vec3(1, 0, 0));
  Frames(1);
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(GameModel::Ins().NowPeople, 22);
  EXPECT_EQ(probe.Count(MSG::OnAiRoleFail), 2);
}

TEST_F(GhostHunt, ContactTimeAddsUpOverSeparateTouches) {
  Arena();
  Node* a = Runner("A", Vec3(0, 0, 0));
  GameModel::Ins().AllAiTrans = {a};
  GhostsAi* g = Ghost(Vec3(0, 0, 1), 1.0f);
  g->GetNode()->GetComponent<engine::NavMeshAgent>()->SetEnabled(false);  // the ghost stands still
  Seconds(0.6f);
  a->GetTransform().SetPosition(Vec3(10, 0, 0));  // away: the contact pauses, it is not reset
  Seconds(1.0f);
  EXPECT_TRUE(a->ActiveSelf());
  a->GetTransform().SetPosition(Vec3(0, 0, 0));
  Seconds(0.3f);
  EXPECT_TRUE(a->ActiveSelf());
  Seconds(0.2f);
  EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(GhostHunt, FirstQuarryIsTheNearestComputerRunnerNeverTheHumanRunner) {
  Arena();
  Node* far = Runner("far", Vec3(20, 0, 0));
  Node* near = Runner("near", Vec3(8, 0, 0));
  Node* gone = Runner("gone", Vec3(1, 0, 0));
  gone->SetActive(false);
  Node* human = Runner("human", Vec3(2, 0, 0), "Main");
  GhostContorll* player = human->AddComponent<GhostContorll>();
  ASSERT_EQ(GameModel::Ins().GhostContorll.Get(), player);
  GameModel::Ins().AllAiTrans = {far, near, gone};
  GhostsAi* g = Ghost(Vec3(0, 0, 0));
  g->butArray = GameModel::Ins().AllAiTrans;
  g->ChooseFirstQuarry();
  EXPECT_EQ(g->Agent.Get(), near);
  // The human runner is appended on every choice.
  EXPECT_EQ(std::count_if(g->butArray.begin(), g->butArray.end(), [&](auto& h) { return h.Get() == human; }),
            1);

  // A switch may turn the ghost on the human runner when it is nearer and within range...
  MsgProbe probe({MSG::OnAgentUpdate});
  g->ChangeAgent();
  EXPECT_EQ(g->Agent.Get(), human);
  EXPECT_EQ(probe.Count(MSG::OnAgentUpdate), 1);
  EXPECT_TRUE(GhostsAi::MarkerShowing(human));  // the human runner's controller shows its marker
  // ...but never to a runner another ghost already chases (its marker showing).
  Node* taken = Runner("taken", Vec3(0.5f, 0, 0));
  GhostsAi::Marker(*taken)->SetActive(true);
  g->butArray.emplace_back(taken);
  g->ChangeAgent();
  EXPECT_EQ(g->Agent.Get(), human);
}

TEST_F(GhostHunt, TheHighVariantOnlyTakesQuarriesStandingHigher) {
  Arena();
  Node* low = Runner("low", Vec3(3, 0, 0));
  Node* high = Runner("high", Vec3(6, 2, 0));
  GameModel::Ins().AllAiTrans = {high, low};
  GhostsAi2* g = Ghost<GhostsAi2>(Vec3(0, 0, 0));
  g->butArray = GameModel::Ins().AllAiTrans;
  g->ChooseFirstQuarry();
  EXPECT_EQ(g->Agent.Get(), high);  // low is nearer but not higher
  g->ChangeAgent();
  EXPECT_EQ(g->Agent.Get(), high);
}

TEST_F(GhostHunt, OnLevel3002EveryThirdCatchSpawnsOneGhost) {
  Arena();
  GameModel::Ins().LevelCurrent = 3002;
  std::vector<engine::Handle<Node>> runners;
  for (int i = 0; i < 4; ++i) runners.emplace_back(Runner("R" + std::to_string(i), Vec3(0, 0, 0)));
  GameModel::Ins().AllAiTrans = runners;
  GhostsAi* g = Ghost(Vec3(0, 0, 0), 0.0f, 0.1f);
  MsgProbe probe({MSG::OnGenerateGhost});
  Seconds(2.0f);  // four catches, each followed by its rest
  EXPECT_EQ(g->catches, 4);
  EXPECT_EQ(probe.Count(MSG::OnGenerateGhost), 1);
  EXPECT_EQ(g->count, 1);  // counting started again: the fourth rest has ended
}

struct PlayerCaught {
  int level;
  bool high;  // caught by a GhostsAi2
  int nowPeople;
  bool wins;
};

class CaughtPlayer : public GhostFixture, public ::testing::WithParamInterface<PlayerCaught> {};

TEST_P(CaughtPlayer, IsPlacedOrFailsByTheRunnersStillIn) {
  const PlayerCaught c = GetParam();
  Arena();
  GameModel& m = GameModel::Ins();
  m.LevelCurrent = c.level;
  m.NowPeople = c.nowPeople;
  m.RoleControl = true;
  Node* human = Runner("human", Vec3(0, 0, 0), "Main");
  human->AddComponent<GhostContorll>();
  m.AllAiTrans = {};
  GhostsAi* g = c.high ? Ghost<GhostsAi2>(Vec3(5, 0, 0)) : Ghost(Vec3(5, 0, 0));
  g->Agent = human;
  g->time = g->Time_;  // the ghost has caught before: the touch catches at once
  MsgProbe probe({MSG::OnGameWin, MSG::OnMainRoleFail});
  g->Catch();
  EXPECT_FALSE(human->ActiveSelf());
  EXPECT_FALSE(m.RoleControl);
  EXPECT_FALSE(m.AiRoleControl);
  EXPECT_EQ(m.NowPeople, c.nowPeople - 1);
  if (c.wins) {
    ASSERT_EQ(probe.Count(MSG::OnGameWin), 1);
    EXPECT_EQ(probe.ints[0], m.RoleId);
    EXPECT_EQ(m.CurrentSelfWinNum, c.nowPeople);
    EXPECT_EQ(GhostRound::Outcome(), "placed");
  } else {
    EXPECT_EQ(probe.Count(MSG::OnMainRoleFail), 1);
    EXPECT_EQ(probe.Count(MSG::OnGameWin), 0);
    EXPECT_EQ(m.CurrentSelfWinNum, 0);
    EXPECT_EQ(GhostRound::Outcome(), "caught");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, CaughtPlayer,
    ::testing::Values(PlayerCaught{3000, false, 10, false}, PlayerCaught{3000, false, 9, true},
                      PlayerCaught{3001, false, 10, false}, PlayerCaught{3001, false, 9, true},
                      PlayerCaught{3002, false, 2, true}, PlayerCaught{3000, true, 10, false},
                      PlayerCaught{3000, true, 9, true}, PlayerCaught{3001, true, 9, false},
                      PlayerCaught{3002, true, 2, false}));

struct RoundEnd {
  int level;
  bool high;
  int nowPeople;
  float after;  // seconds until the round ends; < 0: it does not end
};

class RoundEnds : public GhostFixture, public ::testing::WithParamInterface<RoundEnd> {};

TEST_P(RoundEnds, WithTheHumanRunnerFirstAtTheLevelsThreshold) {
  const RoundEnd c = GetParam();
  Arena();
  GameModel& m = GameModel::Ins();
  m.LevelCurrent = c.level;
  m.NowPeople = c.nowPeople;
  m.RoleControl = true;
  Node* far = Runner("far", Vec3(30, 0, 30));
  m.AllAiTrans = {far};
  if (c.high)
    Ghost<GhostsAi2>(Vec3(-30, 0, -30));
  else
    Ghost(Vec3(-30, 0, -30));
  MsgProbe probe({MSG::OnGameWin});
  Frames(2);
  if (c.after < 0) {
    Seconds(2.0f);
    EXPECT_EQ(probe.Count(MSG::OnGameWin), 0);
    EXPECT_TRUE(m.AiRoleControl);
    return;
  }
  EXPECT_FALSE(m.AiRoleControl);  // the hunt stops at once
  if (c.after > 0) {
    Seconds(c.after - 0.1f);
    EXPECT_EQ(probe.Count(MSG::OnGameWin), 0);
    Seconds(0.2f);
  }
  ASSERT_EQ(probe.Count(MSG::OnGameWin), 1);
  EXPECT_EQ(probe.ints[0], m.RoleId);
  EXPECT_EQ(m.CurrentSelfWinNum, 1);
  EXPECT_EQ(GhostRound::Outcome(), "won");
}

INSTANTIATE_TEST_SUITE_P(Thresholds, RoundEnds,
                         ::testing::Values(RoundEnd{3000, false, 10, 1.0f}, RoundEnd{3000, false, 11, -1},
                                           RoundEnd{3000, false, 9, -1}, RoundEnd{3001, false, 1, 0},
                                           RoundEnd{3001, false, 2, -1}, RoundEnd{3002, false, 1, 0},
                                           RoundEnd{3002, false, 0, 0}, RoundEnd{3002, true, 1, 0},
                                           RoundEnd{3002, true, 0, -1}, RoundEnd{3001, true, 2, -1}));

TEST_F(GhostHunt, TheFirstArenaEndsOnlyWhileTheHumanRunnerIsStillIn) {
  Arena();
  GameModel& m = GameModel::Ins();
  m.LevelCurrent = 3000;
  m.NowPeople = 10;
  m.RoleControl = true;
  m.AllAiTrans = {Runner("far", Vec3(30, 0, 30))};
  Ghost(Vec3(-30, 0, -30));
  MsgProbe probe({MSG::OnGameWin});
  Frames(2);
  m.RoleControl = false;  // the human runner fell off meanwhile
  Seconds(1.5f);
  EXPECT_EQ(probe.Count(MSG::OnGameWin), 0);
}

}  // namespace
}  // namespace ghosttest
