// The race recorder of the balancing runs: which piece of the course a point belongs to, and one recorded
// round in which the runners are moved by hand: a rival that stands still, one that drops into a gap and
// respawns, one that qualifies, and the round running out of time.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "MatchFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/match/GameModel.h"
#include "game/match/GameWinItem.h"
#include "game/match/MatchConsole.h"
#include "game/match/RaceStats.h"

namespace match_test {
namespace {

TEST(RaceStatsPieces, KitSectionsRunFromTheirEntranceToTheNextOnesAndAPointOffTheCourseTakesTheNearest) {
  engine::Scene scene;
  engine::Node* map = scene.CreateNode("7");
  const std::pair<const char*, float> sections[] = {
      {"01_Checkpoint", 52}, {"00_Start", 96}, {"02_Gap_4", 44}};
  for (const auto& [name, z] : sections) scene.CreateNode(name, map)->GetTransform().SetPosition({0, 0, z});
  scene.CreateNode("RelifeWall", map)->GetTransform().SetPosition({0, -9, 40});
  const std::vector<RaceStats::Piece> pieces = RaceStats::PiecesOf(*map);
  ASSERT_EQ(pieces.size(), 3u) << "the catchers and the scenery are no pieces";
  EXPECT_EQ(pieces[0].name, "00_Start");
  EXPECT_EQ(pieces[2].name, "02_Gap_4");
  const std::pair<float, int> cases[] = {{90, 0},    {52.5f, 0}, {52, 1}, {45, 1},
                                         {43.9f, 2}, {-300, 2},  {150, 0}};
  for (const auto& [z, piece] : cases) EXPECT_EQ(RaceStats::PieceAt(pieces, z), piece) << "z " << z;
  EXPECT_EQ(RaceStats::PieceAt({}, 0), -1);
}

TEST(RaceStatsPieces, HandMadeLevelsArePiecedByTheirFloors) {
  engine::Scene scene;
  engine::Node* map = scene.CreateNode("1");
  auto box = [&](const char* name, const char* layer, float z, float length) {
    engine::Node* n = scene.CreateNode(name, map);
    n->SetLayer(engine::Layers::NameToLayer(layer));
    n->GetTransform().SetPosition({0, -0.5f, z});
    n->AddComponent<engine::BoxCollider>()->SetSize({20, 1, length});
  };
  box("Floor2", "Floor", -30, 20);  // z -40 .. -20
  box("Floor1", "Floor", 0, 20);    // z -10 .. 10
  box("Wall", "Default", 0, 80);
  box("Bridge", "Floor", -30, 4);  // z -32 .. -28, inside Floor2's depth: no hole
  const std::vector<RaceStats::Piece> pieces = RaceStats::PiecesOf(*map);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0].name, "Floor1");
  EXPECT_FLOAT_EQ(pieces[0].zMax, 10);
  EXPECT_EQ(pieces[1].name, "Gap_Floor1_Floor2") << "the hole between two floors is a piece";
  EXPECT_FLOAT_EQ(pieces[1].zMin, -20);
  EXPECT_FLOAT_EQ(pieces[1].zMax, -10);
  EXPECT_EQ(pieces[2].name, "Floor2");
  EXPECT_EQ(pieces[3].name, "Bridge");
  EXPECT_EQ(RaceStats::PieceAt(pieces, -14), 1);
  EXPECT_EQ(RaceStats::PieceAt(pieces, -25), 2);
  EXPECT_EQ(RaceStats::PieceAt(pieces, -30), 2) << "overlapping floors: the one further front";
  EXPECT_EQ(RaceStats::PieceAt(pieces, -60), 2) << "beyond the course: the nearest floor";
}

class RaceStatsRound : public MatchFixture {
 protected:
  void WriteKitLevel(int id) {
    WriteAsset("Maps/" + std::to_string(id) + ".json", R"({"name": "Level", "children": [
      {"name": "00_Start", "transform": {"position": [-28, 0, 96]}},
      {"name": "01_Gap_4", "transform": {"position": [-28, 0, 40]}},
      {"name": "02_Finish", "transform": {"position": [-28, 0, 36]}},
      {"name": "cAndR", "children": [
        {"name": "0", "transform": {"position": [-28, 278.47, 60]}},
        {"name": "1", "transform": {"position": [-28, 278.47, 64]}}]},
      {"name": "win", "transform": {"position": [-28, 1, -140]},
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 4, 2]}, {"type": "GameWinItem"}]}]})");
  }
  engine::Node* Ai(int id) const { return GameModel::Ins().AllAiTrans.at(static_cast<size_t>(id)).Get(); }
  static void Put(engine::Node* n, float x, float y, float z) { n->GetTransform().SetPosition({x, y, z}); }
  /// The "key=value" fields of the first report line of `kind` whose fields include `match`.
  static std::map<std::string, std::string> Line(const std::string& report, const std::string& kind,
                                                 const std::string& match = "") {
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind(kind + " ", 0) != 0 || line.find(match) == std::string::npos) continue;
      std::map<std::string, std::string> fields;
      std::istringstream words(line.substr(kind.size() + 1));
      std::string w;
      while (words >> w)
        if (auto eq = w.find('='); eq != std::string::npos) fields[w.substr(0, eq)] = w.substr(eq + 1);
      return fields;
    }
    return {};
  }
};

TEST_F(RaceStatsRound, AStallAFallIntoTheGapAQualifierAndTheClockRunningOut) {
  WriteKitLevel(7);
  EXPECT_THROW(MatchConsole::RaceStats(""), std::logic_error) << "nothing records yet";
  MatchConsole::RaceStats("on");
  MatchConsole::Level("7");
  ASSERT_TRUE(RunUntil([&] { return Count("OnBeginCameraEffect") == 1; }));
  MsgManager::Ins().ExecuteMsg(MSG::OnBeginTimeCount);
  ASSERT_TRUE(RunUntil([&] { return Count("OnRoleCanBehaviour") == 1; }));
  ASSERT_GE(GameModel::Ins().AllAiTrans.size(), 3u);
  RaceStats* stats = RaceStats::Current();
  ASSERT_TRUE(stats && stats->Recording());

  // 25 s: rival 0 stands at (-20, 0, 70); rival 1 walks to the gap's lip, drops in at 6 s, respawns at the
  // start and walks on; rival 2 walks all the time and qualifies at 20 s; rival 3 jumps at 10 s from 8 m
  // before the gap, tops out 4 m before it and comes down into it. Frames of 0.05 s.
  Put(Ai(0), -20, 0, 70);
  float z1 = 60, z2 = 60, y1 = 0;
  bool jumped = false;
  for (int frame = 1; frame <= 500; ++frame) {
    const float t = frame * 0.05f;
    if (t < 10) {
      Put(Ai(3), -25, 0, 48 + (10 - t) * 0.5f);
    } else if (const float j = t - 10; j < 1.9f) {
      Put(Ai(3), -25, 5 * j - 5 * j * j, 48 - 8 * j);
    } else if (!jumped) {
      stats->OnFall(*Ai(3));
      Put(Ai(3), -25, 0, 80);
      jumped = true;
    }
    if (t < 6) {
      z1 = 60 - (60 - 39) * t / 6;
    } else if (t < 7) {
      // Dropping at 10 m/s while running on at 8 m/s, over the next piece when it reaches the respawn
      // volume: the fall still belongs to the gap where it left the course.
      y1 -= 0.5f;
      z1 -= 0.4f;
    } else if (y1 < 0) {
      stats->OnFall(*Ai(1));
      y1 = 0;
      z1 = 80;
    } else {
      z1 -= 0.1f;
    }
    Put(Ai(1), -30, y1, z1);
    if (frame == 400) scene.FindNode("win")->GetComponent<GameWinItem>()->Arrive(*Ai(2));
    if (frame < 400) Put(Ai(2), -35, 0, z2 -= 0.1f);
    Frames(1);
  }
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {-1});
  EXPECT_TRUE(MatchConsole::RaceEnded());

  const std::string report = MatchConsole::RaceStats("");
  const auto race = Line(report, "race");
  EXPECT_EQ(race.at("state"), "ended");
  EXPECT_EQ(race.at("outcome"), "timeout");
  EXPECT_EQ(race.at("qualified"), "1");
  EXPECT_EQ(race.at("tenth_time"), "-");
  EXPECT_NEAR(std::stod(race.at("t")), 25.0, 0.1);
  EXPECT_EQ(Line(report, "piece", "name=01_Gap_4").at("rival_falls"), "2") << report;
  EXPECT_EQ(Line(report, "piece", "name=00_Start").at("rival_falls"), "0");
  EXPECT_EQ(Line(report, "fall", "id=1 ").at("piece"), "01_Gap_4") << "it walked off the lip";
  EXPECT_EQ(Line(report, "fall", "id=3 ").at("piece"), "01_Gap_4") << "its jump came down short";

  const auto still = Line(report, "runner", "id=0 ");
  EXPECT_NEAR(std::stod(still.at("stall")), 25.0, 1.01) << report;
  EXPECT_EQ(still.at("stall_piece"), "00_Start");
  EXPECT_EQ(still.at("stall_z"), "70.0");
  const auto faller = Line(report, "runner", "id=1 ");
  EXPECT_EQ(faller.at("falls"), "1");
  EXPECT_LE(std::stod(faller.at("stall")), 1.0) << "dropping is moving, not standing still";
  const auto qualifier = Line(report, "runner", "id=2 ");
  EXPECT_NEAR(std::stod(qualifier.at("qualified")), 20.0, 0.1);
  EXPECT_LE(std::stod(qualifier.at("stall")), 1.0);

  // A new round starts a new record.
  MsgManager::Ins().ExecuteMsg(MSG::OnRoleCanBehaviour);
  EXPECT_FALSE(MatchConsole::RaceEnded());
  EXPECT_EQ(Line(MatchConsole::RaceStats(""), "piece", "name=01_Gap_4").at("rival_falls"), "0");
  EXPECT_THROW(MatchConsole::RaceStats("off"), std::invalid_argument);
}

}  // namespace
}  // namespace match_test
