// The obstacle kit as level data: every component type is registered under its name with exactly the
// fields level files set, and every obstacle template loads and runs.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Templates.h"
#include "game/obstacles/ObstacleFixture.h"

namespace obstacletest {
namespace {

// Records the name of each visited field in visiting order and leaves the value alone. There is
// one override per field type, with references going through VisitRef, so fields of different
// types end up in one list.
class NameCollector : public engine::FieldVisitor {
 public:
  std::vector<std::string> names;
  void Visit(std::string_view n, bool&) override { names.emplace_back(n); }
  void Visit(std::string_view n, int&) override { names.emplace_back(n); }
  void Visit(std::string_view n, float&) override { names.emplace_back(n); }
  void Visit(std::string_view n, std::string&) override { names.emplace_back(n); }
  void Visit(std::string_view n, engine::Vec2&) override { names.emplace_back(n); }
  void Visit(std::string_view n, engine::Vec3&) override { names.emplace_back(n); }
  void Visit(std::string_view n, engine::Vec4&) override { names.emplace_back(n); }
  void Visit(std::string_view n, std::vector<int>&) override { names.emplace_back(n); }
  void Visit(std::string_view n, std::vector<float>&) override { names.emplace_back(n); }
  void Visit(std::string_view n, std::vector<std::string>&) override { names.emplace_back(n); }
  void Visit(std::string_view n, std::vector<engine::Vec3>&) override { names.emplace_back(n); }
  void VisitRef(std::string_view n, engine::RefSlot&) override { names.emplace_back(n); }
};

class ObstacleKitTest : public ObstacleFixture {};

// The comparison is exact: a missing, extra, renamed or reordered field fails. An empty list, as
// for AddForceToItem, means the type adds no fields of its own.
TEST_F(ObstacleKitTest, EveryObstacleTypeIsRegisteredWithTheFieldsLevelDataSets) {
  const std::map<std::string, std::vector<std::string>> expected = {
      {"GameMoveItem", {"StartPos", "EndPos", "Time", "Delay", "Interval"}},
      {"GameProtuberanceItem", {"Time", "Interval", "Dir", "Distance", "Delay"}},
      {"UpAndDownAnima", {"YMoveSize", "Time", "Interval", "Loop", "EaseType"}},
      {"GameRotateViewr", {"Time", "Interval", "RotateZ", "RotateX", "RotateY", "Direction"}},
      {"GameRotateItem", {"Time", "RotateZ", "Direction"}},
      {"GamePendulum", {"Angle", "Dir"}},
      {"Swingbridge", {"RotateX", "End", "Dir", "Speed", "Reset", "Stay"}},
      {"ceilingfan", {"speed"}},
      {"Rotatingcircle", {"speed"}},
      {"disciplesofConfucius", {"speed"}},
      {"Pianokeys", {"angle", "speed", "start"}},
      {"rings",
       {"Choice", "swingspeed", "initialposition", "angle", "sum", "movedistance", "movespeed", "delaytime",
        "time", "startpos"}},
      {"Liftingring", {"hight", "speed", "_time", "time", "Pos"}},
      {"Floor", {"RX", "RY", "RZ"}},
      {"GameSeesawItem", {"AngleChange", "AngleRecover", "MiddleScale", "UpdateTime"}},
      {"FalldownRock", {"Balls", "Invite", "Delay", "DestroyTime", "Parent", "Power"}},
      {"GameCreateBall",
       {"Balls", "Invite", "Delay", "DestroyTime", "Power", "BigSize", "HorizontalAngle", "VerticalAngle"}},
      {"GameDestroyBall", {"Time"}},
      {"GameGridHide", {"Second"}},
      {"AddForceToDoor", {"ForceScale"}},
      {"AddForceToItem", {}},
      {"FengsIteam", {"Rotatespeed"}},
      {"ROtate", {"speed", "power"}},
  };
  // The fields of a bare component are collected first, so that they can be left out of every
  // type's list.
  NameCollector base;
  engine::Component plain;
  plain.VisitFields(base);
  for (const auto& [type, fields] : expected) {
    SCOPED_TRACE(type);
    const auto* info = engine::ComponentRegistry::Find(type);
    // An unregistered type ends the whole test here, because there would be nothing to create; the
    // types after it in name order are then not checked.
    ASSERT_NE(info, nullptr);
    auto component = info->create();
    NameCollector names;
    component->VisitFields(names);
    // Dropping the base names by count works only if a type visits the base fields before its own.
    // With one base field, for example, a type reporting two names keeps just the second.
    std::vector<std::string> own(names.names.begin() + static_cast<long>(base.names.size()),
                                 names.names.end());
    EXPECT_EQ(own, fields);
  }
}

TEST_F(ObstacleKitTest, EveryObstacleTemplateLoadsAndRunsOnAFloor) {
  const auto dir = engine::ResourceStore::Instance().Root() / "Prefab" / "Obstacles";
  // Directory order is unspecified, so the set gives the same alphabetical order on each run.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
  // Without a minimum count, an empty folder would let the loop below pass without loading a
  // template.
  ASSERT_GE(names.size(), 23u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    scene_ = std::make_unique<engine::Scene>();
    // The floor's top is at y = -20, which leaves room below the template for whatever it drops.
    Box("floor", Vec3(0, -20.5f, 0), Vec3(100, 1, 100));
    Node* root = nullptr;
    ASSERT_NO_THROW(root = engine::Templates::Instantiate("Prefab/Obstacles/" + name, S()));
    EXPECT_EQ(root->Name(), name);
    // Fails only for a template with neither a collider anywhere in its tree nor a child node;
    // having one of the two is enough.
    EXPECT_FALSE(root->GetComponentsInChildren<engine::Collider>(true).empty() && root->ChildCount() == 0);
    // Four seconds are 240 frames, enough for the first-frame hooks and many timed steps to run;
    // only the absence of exceptions is checked, not the motion.
    ASSERT_NO_THROW(Until(4.0));
  }
}

}  // namespace
}  // namespace obstacletest
