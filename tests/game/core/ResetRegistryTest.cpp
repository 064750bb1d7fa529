// ResetRegistry: a new round resets only what a round leaves behind; a fresh start resets everything; an
// owner registering again replaces its reset rather than running it twice.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/core/ResetRegistry.h"

namespace {

bool Has(const std::vector<std::string>& owners, const char* owner) {
  return std::find(owners.begin(), owners.end(), owner) != owners.end();
}

TEST(ResetRegistry, ANewRoundResetsTheRoundsStateAndAFreshStartEverything) {
  int round = 0, process = 0, replaced = 0;
  ResetRegistry::Add("test round", ResetRegistry::Scope::Round, [&] { ++replaced; });
  ResetRegistry::Add("test round", ResetRegistry::Scope::Round, [&] { ++round; });
  ResetRegistry::Add("test process", ResetRegistry::Scope::Process, [&] { ++process; });
  ResetRegistry::NewRound();
  EXPECT_EQ(round, 1);
  EXPECT_EQ(process, 0);
  ResetRegistry::ResetAll();
  EXPECT_EQ(round, 2);
  EXPECT_EQ(process, 1);
  EXPECT_EQ(replaced, 0);
  EXPECT_TRUE(Has(ResetRegistry::Owners(ResetRegistry::Scope::Round), "test round"));
  EXPECT_TRUE(Has(ResetRegistry::Owners(ResetRegistry::Scope::Process), "test process"));
  // Leave nothing pointing at this test's counters.
  ResetRegistry::Add("test round", ResetRegistry::Scope::Round, [] {});
  ResetRegistry::Add("test process", ResetRegistry::Scope::Process, [] {});
}

}  // namespace
