// The computer runners' records: the line format and its faults, and the shipped content.
#include <gtest/gtest.h>

#include "game/profile/ConfigLoadError.h"
#include "game/profile/JsonManager.h"

namespace {

TEST(JsonManagerTest, ReadsOneRecordPerLine) {
  const auto records = JsonManager::Parse("data.txt",
                                          "{\"ID\":1,\"Role\":2,\"skin\":3,\"Speed\":4.5,\"Mass\":1}\r\n"
                                          "{\"Mass\":0.5,\"Speed\":0,\"skin\":0,\"Role\":0,\"ID\":1002}");
  ASSERT_EQ(records.size(), 2u);
  const PersonInfo& a = records.at(1);
  EXPECT_EQ(a.Role, 2);
  EXPECT_EQ(a.skin, 3);
  EXPECT_EQ(a.Speed, 4.5f);
  EXPECT_EQ(a.Mass, 1.0f);  // an integer literal is a number too
  EXPECT_EQ(records.at(1002).Mass, 0.5f);
}

TEST(JsonManagerTest, AFaultyLineFailsTheLoadWithItsLineAndKey) {
  const std::string good = "{\"ID\":1,\"Role\":1,\"skin\":1,\"Speed\":0,\"Mass\":1}";
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* key;
    const char* reason;
  };
  const Case cases[] = {
      {"trailing line feed", good + "\n", 2, "", "empty line"},
      {"empty line between records", good + "\n\n" + good, 2, "", "empty line"},
      {"empty resource", "", 1, "", "empty line"},
      {"truncated record", good + "\n{\"ID\":2,\"Role\":1", 2, "", "malformed JSON"},
      {"two records on a line", good + good, 1, "", "malformed JSON"},
      {"array instead of object", "[1,2,3]", 1, "", "not a JSON object"},
      {"missing Speed", "{\"ID\":1,\"Role\":1,\"skin\":1,\"Mass\":1}", 1, "Speed", "missing"},
      {"text ID", "{\"ID\":\"1\",\"Role\":1,\"skin\":1,\"Speed\":0,\"Mass\":1}", 1, "ID", "not an integer"},
      {"fractional Role", "{\"ID\":1,\"Role\":1.5,\"skin\":1,\"Speed\":0,\"Mass\":1}", 1, "Role",
       "not an integer"},
      {"ID beyond 32 bits", "{\"ID\":3000000000,\"Role\":1,\"skin\":1,\"Speed\":0,\"Mass\":1}", 1, "ID",
       "32-bit"},
      {"text Speed", "{\"ID\":1,\"Role\":1,\"skin\":1,\"Speed\":\"fast\",\"Mass\":1}", 1, "Speed",
       "not a number"},
      {"misspelt key", "{\"ID\":1,\"Role\":1,\"Skin\":1,\"skin\":1,\"Speed\":0,\"Mass\":1}", 1, "Skin",
       "unknown key"},
      {"duplicate ID", good + "\n" + good, 2, "ID", "duplicate ID 1"},
      // Found by the fuzzer: these escaped as bare parser exceptions or converted with undefined behaviour.
      {"number beyond any type", "{\"ID\":1,\"Role\":1,\"skin\":1,\"Speed\":44444E444444444444,\"Mass\":1}",
       1, "", "malformed JSON"},
      {"ID beyond 64 bits", "{\"ID\":18446744073709551615,\"Role\":1,\"skin\":1,\"Speed\":0,\"Mass\":1}", 1,
       "ID", "out of the 32-bit range"},
      {"Speed beyond a float", "{\"ID\":1,\"Role\":1,\"skin\":1,\"Speed\":1e300,\"Mass\":1}", 1, "Speed",
       "out of the range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      JsonManager::Parse("Configs/data.txt", c.text);
      ADD_FAILURE() << "loaded";
    } catch (const ConfigLoadError& e) {
      EXPECT_EQ(e.File(), "Configs/data.txt");
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_EQ(e.Attribute(), c.key) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(JsonManagerTest, TheShippedDataCoversEveryLevelWithComputerRunners) {
  const auto records = JsonManager::JsonData();
  EXPECT_FALSE(records.count(0)) << "the tutorial has no computer runners";
  // The race levels carry a pace measured over many seeds (negative values hold the rivals back); a level
  // without one follows the steady curve (one foster level every two race levels). A measured pace only ever
  // holds the rivals back from that curve.
  for (int level = 1; level <= 65; ++level) {
    ASSERT_TRUE(records.count(level)) << level;
    const float speed = records.at(level).Speed;
    EXPECT_GE(speed, -48.0f) << level;
    EXPECT_LE(speed, 39.0f) << level;
    if (level > 20) {
      EXPECT_LE(speed, static_cast<float>((level - 1) / 2)) << "faster than the steady curve: " << level;
    }
  }
  for (int mode : {1000, 2000, 3000}) {
    float easier = -1;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
      ASSERT_TRUE(records.count(mode + difficulty)) << mode + difficulty;
      EXPECT_GT(records.at(mode + difficulty).Speed, easier) << mode + difficulty;
      easier = records.at(mode + difficulty).Speed;
    }
  }
  EXPECT_EQ(records.size(), 65u + 9u);
}

}  // namespace
