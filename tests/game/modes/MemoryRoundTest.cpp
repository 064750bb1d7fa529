// The memory rounds: the distractor draw, a sub-round from the answer to the vanishing of the wrong tiles
// and the return of every tile, the last sub-round's single tile, and the computer runner that loses its
// floor.
#include <set>

#include "FloorRoundFixture.h"

namespace modestest {
namespace {

using MemoryRound = FloorRoundFixture;

TEST_F(MemoryRound, ADistractorIsNeverTheAnswerAndComesFromTheSubRoundsRange) {
  struct Case {
    int d, t;
    int range;  // distractors come from [0, range)
  };
  // With the answer inside the range one more picture stands in for it; an answer beyond it draws from [0,
  // d).
  const Case cases[] = {{3, 0, 4}, {3, 2, 4}, {7, 6, 8}, {5, 5, 5}, {4, 13, 4}, {7, 13, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " t " << c.t);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int p = SpecialLevelChild::DrawDistractor(c.d, c.t);
      ASSERT_NE(p, c.t);
      ASSERT_GE(p, 0);
      ASSERT_LT(p, c.range);
      seen.insert(p);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.t < c.range ? c.range - 1 : c.range)
        << "every other picture turns up";
  }
}

class MemorySubRounds : public MemoryRound {
 protected:
  void Build(int level) {
    GameModel::Ins().LevelCurrent = level;
    sequencer = S().CreateNode("level")->AddComponent<GameRootTest>();
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 6; ++col) tiles.push_back(MemoryTile(Vec3(col * 5.0f, 0, row * 5.0f)));
    Frames(1);
  }
  int ActiveTiles() const {
    int n = 0;
    for (auto* t : tiles) n += t->GetNode()->ActiveSelf();
    return n;
  }
  GameRootTest* sequencer = nullptr;
  std::vector<SpecialLevelChild*> tiles;
};

TEST_F(MemorySubRounds, WrongTilesVanishThreeSecondsAfterTheAnswerAndEveryTileComesBack) {
  Build(1002);
  MsgProbe probe({MSG::OnSpecialLevelNewRound, MSG::OnSpecialLevelChildShow, MSG::OnSpecialLevelShowResult});
  ASSERT_EQ(GameModel::Ins().SpecialList.size(), 24u);
  EXPECT_EQ(sequencer->PictureCount(), 14);
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialLevelStart);

  const GameModel& m = GameModel::Ins();
  ASSERT_EQ(m.SpecialCurrentSomeSure.size(), 5u);
  EXPECT_EQ(std::set<int>(m.SpecialCurrentSomeSure.begin(), m.SpecialCurrentSomeSure.end()).size(), 5u);
  const int target = m.SpecialCurrentTarget;
  EXPECT_GE(target, 0);
  EXPECT_LT(target, 14);
  for (auto* t : tiles) {
    EXPECT_EQ(t->Picture() == target, t->IsCorrect()) << "tile " << t->Id();
    EXPECT_FALSE(t->PictureShown()) << "pictures stay hidden until a flash";
  }

  Seconds(14.9f);
  EXPECT_EQ(probe.Count(MSG::OnSpecialLevelChildShow), 7) << "a flash every 2 s";
  EXPECT_EQ(probe.Count(MSG::OnSpecialLevelShowResult), 0);
  Seconds(0.2f);
  ASSERT_EQ(probe.Count(MSG::OnSpecialLevelShowResult), 1);
  for (auto* t : tiles) EXPECT_FALSE(t->PictureShown());
  Seconds(2.8f);
  EXPECT_EQ(ActiveTiles(), 24) << "nobody falls before the 3 s are up";
  Seconds(0.3f);
  EXPECT_EQ(ActiveTiles(), 5);
  for (auto* t : tiles) {
    EXPECT_EQ(t->GetNode()->ActiveSelf(), t->IsCorrect());
    if (t->IsCorrect()) {
      EXPECT_TRUE(t->PictureShown());
    }
  }
  Seconds(2.0f);  // 5 s after the answer: the next sub-round
  EXPECT_EQ(m.SpecialCurrentRound, 1);
  EXPECT_EQ(probe.Count(MSG::OnSpecialLevelNewRound), 2);
  EXPECT_EQ(ActiveTiles(), 24) << "a vanished tile is back for the next sub-round";
}

TEST_F(MemorySubRounds, TheLastSubRoundKeepsOneTileAndThenThePlayerHasWon) {
  Build(1000);
  MsgProbe probe({MSG::OnGameWin});
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialLevelStart);
  const GameModel& m = GameModel::Ins();
  std::vector<size_t> drawn;
  for (int r = 0; r < 10; ++r) {
    ASSERT_EQ(m.SpecialCurrentRound, r);
    drawn.push_back(m.SpecialCurrentSomeSure.size());
    EXPECT_LT(m.SpecialCurrentTarget, 4);
    Seconds(18.1f);
    EXPECT_EQ(ActiveTiles(), m.SpecialRoundVal[static_cast<size_t>(r)]) << "sub-round " << r;
    Seconds(2.0f);
  }
  EXPECT_EQ(drawn, (std::vector<size_t>{5, 5, 4, 4, 3, 3, 2, 2, 1, 1}));
  ASSERT_EQ(probe.Count(MSG::OnGameWin), 1);
  EXPECT_EQ(probe.ints[0], m.RoleId);
  EXPECT_EQ(m.CurrentSelfWinNum, 1);
  EXPECT_FALSE(sequencer->BeginGame);
}

TEST_F(MemoryRound, AComputerRunnerThatLosesItsFloorForASecondStopsSteeringForGood) {
  GameModel::Ins().LevelCurrent = 1000;
  Node* floor = Floor(Vec3(0), Vec3(20, 1, 20));
  SpecialAi* ai = ModeRunner<SpecialAi>(0, Vec3(0, 0, 0));
  Frames(1);
  Go();
  Frames(30);
  ASSERT_TRUE(ai->CanControl);
  floor->SetActive(false);
  Seconds(0.9f);
  EXPECT_TRUE(ai->CanControl) << "not yet a second without floor";
  Seconds(0.2f);
  EXPECT_TRUE(ai->IsFalling());
  EXPECT_FALSE(ai->CanControl);
  EXPECT_NEAR(ai->Speed, 7.0f, 1e-4f);
  // Catch it again: it lands, stops falling, and still never steers again.
  Floor(Vec3(0, ai->GetTransform().Position().y - 1.0f, 0), Vec3(200, 1, 200));
  Seconds(2.0f);
  EXPECT_FALSE(ai->CanControl);
}

TEST_F(MemorySubRounds, InTheLastSubRoundARunnerHeadsForTheOneTileWithATenthsChancePlusLuck) {
  Build(1000);
  GameModel& m = GameModel::Ins();
  m.SpecialCurrentRound = 9;
  m.SpecialCurrentSomeSure = {5};
  SpecialAi* ai = ModeRunner<SpecialAi>(0, Vec3(12, 0, 7));
  Frames(1);
  Go();
  int correct = 0;
  const int trials = 1500;
  for (int i = 0; i < trials; ++i) {
    ai->OnSpecialLevelShowResult({});
    Frames(1);
    ASSERT_NE(ai->FindTarget(), nullptr);
    // A correct pick is the tile itself; a random pick is a tile's picture node, which may be the same tile.
    const engine::Node* tile = tiles[5]->GetNode();
    correct += ai->FindTarget() == tile || ai->FindTarget()->Parent() == tile;
  }
  const float expected = 0.1f + 0.9f / 24.0f;
  EXPECT_NEAR(static_cast<float>(correct) / trials, expected, 0.03f);
}

}  // namespace
}  // namespace modestest
