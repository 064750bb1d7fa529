// The game's process-wide state goes through one reset registry: every owner a session touches is reset by a
// fresh start, and a new round resets only what the last round left behind (the profile stays).
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/ResetRegistry.h"
#include "game/match/GameAiModel.h"
#include "game/match/GameModel.h"
#include "game/modes/GhostRound.h"
#include "game/profile/GameMineModel.h"
#include "game/services/SocialSdk.h"

namespace {

TEST(ProcessStateReset, AFreshStartResetsEveryOwnerAndANewRoundOnlyTheRoundsState) {
  auto dirty = [] {
    GameMineModel::Ins().Coin = 777;
    GameModel::Ins().SpecialCurrentRound = 7;
    GameAiModel::Ins().Doors = {1, 2, 3};
    GhostRound::SetOutcome("placed");
    SocialSdk::Initialise();
  };
  dirty();
  ResetRegistry::NewRound();
  EXPECT_TRUE(GameAiModel::Ins().Doors.empty());
  EXPECT_EQ(GhostRound::Outcome(), "running");
  EXPECT_EQ(GameMineModel::Ins().Coin, 777) << "a new round keeps the profile";
  EXPECT_EQ(GameModel::Ins().SpecialCurrentRound, 7);

  dirty();
  ResetRegistry::ResetAll();
  EXPECT_EQ(GameMineModel::Ins().Coin, 0);
  EXPECT_EQ(GameModel::Ins().SpecialCurrentRound, 0);
  EXPECT_TRUE(GameAiModel::Ins().Doors.empty());
  EXPECT_EQ(GhostRound::Outcome(), "running");
  EXPECT_FALSE(SocialSdk::IsInitialised());
  for (const char* owner : {"GameMineModel", "GameModel", "SocialSdk"}) {
    const auto owners = ResetRegistry::Owners(ResetRegistry::Scope::Process);
    EXPECT_NE(std::find(owners.begin(), owners.end(), owner), owners.end()) << owner;
  }
}

}  // namespace
