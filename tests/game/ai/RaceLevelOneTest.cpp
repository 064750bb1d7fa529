// Eleven computer runners race level 1, with the player's runner standing on its slot: several qualify
// within the round clock, and a second run with the same seed replays the first exactly. The level carries
// jump-off volumes before its gap edges and its step, as the course kit places them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "AiFixture.h"
#include "game/ai/AiTriggerExitJump.h"
#include "game/runner/GameRoleContorll.h"

namespace aitest {
namespace {

class RaceLevelOne : public AiFixture {
 protected:
  struct Result {
    std::vector<int> arrivals;  // ids in order of qualifying
    std::vector<int> arrivalFrames;
    std::string furthest;  // each runner's smallest z, for the failure message
  };

  Result Race(uint64_t seed, size_t stopAfter = 100) {
    scene_ = std::make_unique<engine::Scene>();
    engine::Random::Seed(seed);
    GameModel& model = GameModel::Ins();
    model.ResetForTests();
    GameAiModel::Ins().ClearData();
    model.LevelCurrent = 1;
    model.SetAiCountAndRandom();
    EXPECT_EQ(model.MaxAiLoadCount, 12);
    GameMineModel::Ins().RolePosIndex = 4;

    Node* world = S().CreateNode("world");
    engine::Templates::Instantiate("Maps/1", world);
    Frames(1);  // the platform takes its working scale
    EXPECT_EQ(world->GetComponentsInChildren<AiTriggerExitJump>(true).size(), 4u)
        << "level 1: the conveyor's end, the step and both sides of the platform";
    Node* roles = S().CreateNode("Roles");
    Node* player = engine::Templates::Instantiate("Prefab/Roles/Role", roles);
    player->AddComponent<GameRoleContorll>();
    std::vector<GameAiFool*> runners;
    for (int n = 0; n <= model.MaxAiLoadCount - 2; ++n) runners.push_back(Runner(n, Vec3(0), roles));
    MsgManager::Ins().ExecuteMsg(MSG::OnRolePosReset);
    Frames(2);
    MsgProbe probe({MSG::OnSomeBodyWin, MSG::OnGameWin});
    Go();

    Result r;
    std::vector<float> furthest(runners.size(), 1e9f);
    std::vector<engine::Handle<GameAiFool>> handles(runners.begin(), runners.end());
    constexpr int kRoundFrames = 60 * 420;  // the 7-minute round clock
    for (int f = 0; f < kRoundFrames && probe.Count(MSG::OnGameWin) == 0 && r.arrivals.size() < stopAfter;
         ++f) {
      const size_t before = probe.log.size();
      Frames(1);
      for (size_t i = before; i < probe.log.size(); ++i) {
        r.arrivals.push_back(probe.ints[i]);
        r.arrivalFrames.push_back(f);
      }
      if (f % 30 == 0)
        for (size_t i = 0; i < handles.size(); ++i)
          if (GameAiFool* ai = handles[i].Get(); ai && ai->GetNode()->ActiveInHierarchy())
            furthest[i] = std::min(furthest[i], ai->GetTransform().Position().z);
    }
    std::ostringstream os;
    for (size_t i = 0; i < furthest.size(); ++i) os << " " << i << ":" << furthest[i];
    r.furthest = os.str();
    MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
    Frames(1);
    return r;
  }
};

TEST_F(RaceLevelOne, SeveralComputerRunnersQualifyWithinTheRoundClockAndASeededRunReplays) {
  const Result first = Race(11);
  std::printf("level 1: %zu of 11 qualified, the first after %.1f s, the last after %.1f s\n",
              first.arrivals.size(), first.arrivalFrames.empty() ? 0.0 : first.arrivalFrames.front() / 60.0,
              first.arrivalFrames.empty() ? 0.0 : first.arrivalFrames.back() / 60.0);
  EXPECT_GE(first.arrivals.size(), 5u) << "runners' furthest z (goal at -68):" << first.furthest;
  std::vector<int> sorted = first.arrivals;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each runner qualifies once";
  for (int id : first.arrivals) {
    EXPECT_GE(id, 0);
    EXPECT_LE(id, 10);
  }
  const size_t replayed = std::min<size_t>(first.arrivals.size(), 3);
  const Result again = Race(11, replayed);
  ASSERT_EQ(again.arrivals.size(), replayed);
  EXPECT_TRUE(std::equal(again.arrivals.begin(), again.arrivals.end(), first.arrivals.begin()));
  EXPECT_TRUE(
      std::equal(again.arrivalFrames.begin(), again.arrivalFrames.end(), first.arrivalFrames.begin()));
}

// The end of level 1's sideways conveyor: a runner there sees no floor 1 m and 5 m ahead (the gap is 5 m
// long) and nothing on either side below the course. Walking sideways, it used to stay pinned against the
// right rail by the conveyor's drift for the rest of the round (seed 14 at 0.016666 s: two rivals).
TEST_F(RaceLevelOne, ARunnerAtTheConveyorsEndGetsAcrossTheGapInsteadOfStayingPinnedAtTheRail) {
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    for (const Vec3 at : {Vec3(-13.95f, 0, 34.07f), Vec3(-13.95f, 0, 34.97f), Vec3(-20, 0, 34.5f)}) {
      SCOPED_TRACE(testing::Message() << "dt " << dt << ", at " << at.x << " " << at.z);
      scene_ = std::make_unique<engine::Scene>();
      engine::Random::Seed(14);
      GameModel& model = GameModel::Ins();
      model.ResetForTests();
      model.LevelCurrent = 1;
      Node* world = S().CreateNode("world");
      engine::Templates::Instantiate("Maps/1", world);
      Frames(1, dt);
      GameAiFool* ai = Runner(0, at);
      ai->Brain._changeTime2 = 0;  // it looks at the edge in its first frame, as the pinned runners did
      Go();
      bool across = false;
      bool fell = false;
      const int frames = static_cast<int>(std::lround(6.0f / dt));
      for (int f = 0; f < frames && !across && !fell; ++f) {
        Frames(1, dt);
        const Vec3 p = ai->GetTransform().Position();
        across = p.z < 28.0f && p.y > -0.2f;  // standing on the floor beyond the gap (it ends at z = 29)
        fell = p.y < -1.0f;
      }
      EXPECT_TRUE(across) << "at " << ai->GetTransform().Position().z;
      EXPECT_FALSE(fell);
    }
  }
}

}  // namespace
}  // namespace aitest
