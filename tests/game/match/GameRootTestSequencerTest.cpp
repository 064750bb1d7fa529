// The memory-round sequencer: ten sub-rounds of a 15 s choosing phase and a 5 s wait, the answer and the
// correct tiles drawn per sub-round, the countdown labels, and the player's win after the last one.
#include <gtest/gtest.h>

#include <set>

#include "MatchFixture.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/GameRootTest.h"

namespace match_test {
namespace {

// Runs the memory-round sequencer on a small hand-built level and checks its timing from the
// recorded messages. MemoryLevel fills the model's tile list and the sequencer's labels,
// OnSpecialLevelStart sets the sub-rounds going, and Frames or RunUntil moves time on. The
// sequencer publishes its draws in GameModel, so they have to be copied at each new sub-round
// before the next one overwrites them.
class SequencerTest : public MatchFixture {
 protected:
  // A memory level: the sequencer with two countdown labels, and `tiles` floor tiles.
  GameRootTest* MemoryLevel(int level, int tiles) {
    GameModel& m = GameModel::Ins();
    m.LevelCurrent = level;
    // The list lives in the GameModel singleton, so tiles from an earlier level would otherwise be
    // counted as part of this floor.
    m.SpecialList.clear();
    engine::Node* lv = scene.CreateNode("memory");
    for (int i = 0; i < tiles; ++i)
      m.SpecialList.emplace_back(
          lv->CreateChild("tile" + std::to_string(i))->AddComponent<engine::MeshRenderer>());
    for (const char* name : {"screenA", "screenB"})
      labels.push_back(lv->CreateChild(name)->AddComponent<engine::Text>());
    auto* seq = lv->AddComponent<GameRootTest>();
    // The labels have to be in place before OnSpecialLevelStart, which begins the countdown they
    // show.
    for (auto* t : labels) seq->Texts.emplace_back(t);
    return seq;
  }
  // Times are counted from `startAt`, so they compare directly with offsets such as 20 s for the
  // second sub-round.
  std::vector<double> TimesOf(const std::string& name) const {
    std::vector<double> out;
    for (const Posted& p : posted)
      if (p.name == name) out.push_back(p.at - startAt);
    return out;
  }
  std::vector<engine::Text*> labels;
  double startAt = 0;
};

constexpr float kStep = 0.125f;  // exact in binary, so phase ends land on frames

TEST_F(SequencerTest, TenSubRoundsOfChoosingAndWaitingEndWithThePlayersWin) {
  GameRootTest* seq = MemoryLevel(1001, 9);
  // Nine tiles still give 8 pictures, so targets run from 0 to 7 while tile indices run from 0 to
  // 8.
  EXPECT_EQ(seq->PictureCount(), 8);
  posted.clear();
  startAt = engine::Time::TimeSinceStart();
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialLevelStart);
  GameModel& m = GameModel::Ins();
  EXPECT_TRUE(m.RoleControl && m.AiRoleControl) << "the start releases every runner";
  // The first sub-round is drawn while the start message is handled, before the listener below
  // exists. Its draw is therefore copied by hand, and the listener adds the other nine.
  std::vector<std::vector<int32_t>> draws = {m.SpecialCurrentSomeSure};
  std::vector<int> targets = {m.SpecialCurrentTarget};
  MsgManager::Ins().AddMsgListen(MSG::OnSpecialLevelNewRound, CallBack(this, 3, [&](const MsgArgs&) {
                                   draws.push_back(m.SpecialCurrentSomeSure);
                                   targets.push_back(m.SpecialCurrentTarget);
                                 }));
  Frames(4, kStep);  // 0.5 s into the choosing phase
  // 14.5 s remain, and the label shows whole seconds rounded down.
  EXPECT_EQ(labels[0]->GetText(), "14");
  EXPECT_EQ(labels[1]->GetText(), "14");
  // 2000 steps of 0.125 s allow 250 s, enough for the 200 s that ten sub-rounds take.
  ASSERT_TRUE(RunUntil([&] { return Count("OnGameWin") > 0; }, 2000, kStep));

  const auto rounds = TimesOf("OnSpecialLevelNewRound");
  ASSERT_EQ(rounds.size(), 10u);
  const auto results = TimesOf("OnSpecialLevelShowResult");
  ASSERT_EQ(results.size(), 10u);
  for (size_t r = 0; r < 10; ++r) {
    // A sub-round lasts 15 + 5 = 20 s, so sub-round 3 begins at 60 s and shows its result at 75 s.
    EXPECT_NEAR(rounds[r], 20.0 * r, 1e-6) << "sub-round " << r << " begins";
    EXPECT_NEAR(results[r], 20.0 * r + 15.0, 1e-6) << "sub-round " << r << " shows its result";
    ASSERT_EQ(draws[r].size(), static_cast<size_t>(m.SpecialRoundVal[r])) << "sub-round " << r;
    // A set drops repeats, so equal sizes mean that no tile was drawn twice.
    EXPECT_EQ(std::set<int32_t>(draws[r].begin(), draws[r].end()).size(), draws[r].size())
        << "distinct tiles";
    for (int32_t t : draws[r]) EXPECT_TRUE(t >= 0 && t < 9);
    EXPECT_TRUE(targets[r] >= 0 && targets[r] < 8);
  }
  // The pictures show every 2 s of a choosing phase: 7 times in each 15 s.
  const auto shows = TimesOf("OnSpecialLevelChildShow");
  ASSERT_EQ(shows.size(), 70u);
  EXPECT_NEAR(shows[0], 2.0, 1e-6);
  EXPECT_NEAR(shows[6], 14.0, 1e-6);
  // The eighth show is 2 s into the second sub-round (20 + 2), so the 2 s count starts afresh and
  // does not run on through the wait.
  EXPECT_NEAR(shows[7], 22.0, 1e-6);
  EXPECT_NEAR(TimesOf("OnGameWin").at(0), 200.0, 1e-6);
  EXPECT_EQ(posted.back().ints, std::vector<int>{1000});
  EXPECT_EQ(m.CurrentSelfWinNum, 1);
  EXPECT_FALSE(seq->BeginGame);
  EXPECT_FALSE(m.RoleControl) << "the sequencer drops control when the round ends";
  EXPECT_EQ(labels[0]->GetText(), "") << "labels are cleared while waiting";

  // A second memory level played afterwards starts again at sub-round 0 with five tiles.
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialLevelStart);
  EXPECT_EQ(m.SpecialCurrentRound, 0);
  EXPECT_EQ(m.SpecialCurrentSomeSure.size(), 5u);
}

TEST_F(SequencerTest, AFallOutStopsTheSequencerAndTooFewTilesKeepThePreviousDraw) {
  // Four tiles are one fewer than the five the first sub-round asks for.
  GameRootTest* seq = MemoryLevel(1000, 4);
  EXPECT_EQ(seq->PictureCount(), 4);
  std::vector<std::string> lines;
  const int listener =
      engine::Log::AddListener([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
  // A known draw is planted first, so finding it unchanged shows that the refused draw wrote
  // nothing.
  GameModel::Ins().SpecialCurrentSomeSure = {1, 3};
  MsgManager::Ins().ExecuteMsg(MSG::OnSpecialLevelStart);
  engine::Log::RemoveListener(listener);
  EXPECT_EQ(GameModel::Ins().SpecialCurrentSomeSure, (std::vector<int32_t>{1, 3}))
      << "5 tiles asked of a floor of 4";
  // The logged text says that there are not that many tiles, followed by the number asked for.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "没那么多格子:5"), lines.end());
  EXPECT_TRUE(GameModel::Ins().SpecialCurrentTarget >= 0 && GameModel::Ins().SpecialCurrentTarget < 4);

  // 40 steps are 5 s, well inside the choosing phase, with pictures already shown at 2 s and 4 s.
  Frames(40, kStep);
  MsgManager::Ins().ExecuteMsg(MSG::OnMainRoleFail);
  EXPECT_FALSE(seq->BeginGame);
  EXPECT_FALSE(GameModel::Ins().RoleControl || GameModel::Ins().AiRoleControl);
  const int shows = Count("OnSpecialLevelChildShow");
  // Another 25 s would take a running sequencer past its result at 15 s and into the next
  // sub-round, so an unchanged count means it has stopped.
  Frames(200, kStep);
  EXPECT_EQ(Count("OnSpecialLevelChildShow"), shows) << "nothing runs after a fall-out";
  EXPECT_EQ(Count("OnGameWin"), 0);
}

}  // namespace
}  // namespace match_test
