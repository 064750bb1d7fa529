// The settings file and the component registration that templates rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/RigidBody.h"

namespace engine::test {
namespace {

// One file per test case: ctest runs the cases as parallel processes.
std::string WriteTemp(const std::string& name, const std::string& text) {
  // Parameterised tests carry a slash in their name, such as NamesTheFileAndTheProblem/0, which a
  // path would read as a directory; the loop below turns it into NamesTheFileAndTheProblem_0. The
  // info pointer is null outside a running test, so call this only from a test body.
  std::string unique = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& ch : unique)
    if (ch == '/') ch = '_';
  const auto path = std::filesystem::temp_directory_path() / ("qv_physics_" + name + "_" + unique + ".json");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // loader opens a complete file.
  std::ofstream(path) << text;
  return path.string();
}

TEST(PhysicsSettingsTest, TheProjectFileLoads) {
  // Without the variable the path is relative, so the test then depends on the directory it is run
  // from.
  const char* assets = std::getenv("QV_ASSETS");
  const std::string root = assets ? assets : "assets";
  const PhysicsSettings s = PhysicsSettings::LoadFile(root + "/Settings/Physics.json");
  EXPECT_FLOAT_EQ(s.gravity.y, -9.81f);
  EXPECT_TRUE(s.LayersCollide(0, 0));
}

// The file names layers while the settings are asked by index, so the names are resolved here with
// the same table. Each pair is written once and must count in both orders, and a layer may be
// paired with itself.
TEST(PhysicsSettingsTest, IgnoredPairsAreSymmetric) {
  const PhysicsSettings s = PhysicsSettings::LoadFile(
      WriteTemp("pairs", R"({"ignoreCollisions": [["Ai", "Floor"], ["Wood", "Wood"]]})"));
  const int ai = Layers::Require("Ai"), floor = Layers::Require("Floor"), wood = Layers::Require("Wood");
  EXPECT_FALSE(s.LayersCollide(ai, floor));
  EXPECT_FALSE(s.LayersCollide(floor, ai));
  EXPECT_FALSE(s.LayersCollide(wood, wood));
  // Ignoring Ai against Floor must leave Ai against Ai alone.
  EXPECT_TRUE(s.LayersCollide(ai, ai));
  // The bit mask has to agree with the pairwise answer: the Floor bit is clear in the mask of Ai.
  EXPECT_EQ(s.CollisionMask(ai) & (1u << floor), 0u);
}

// A settings text that must be refused, and a piece of the error message that shows where or why.
struct BadFile {
  const char* text;
  const char* mustMention;
};

class PhysicsSettingsErrorTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(PhysicsSettingsErrorTest, NamesTheFileAndTheProblem) {
  const std::string path = WriteTemp("bad", GetParam().text);
  try {
    PhysicsSettings::LoadFile(path);
    // Reached only when the load returned normally. An exception of another type is not caught
    // below and fails the test as well.
    FAIL() << "accepted " << GetParam().text;
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().mustMention), std::string::npos) << what;
  }
}

// Most fragments are paths into the JSON with indices from zero, so /ignoreCollisions/0 is the
// first pair, which has one name instead of two. The misspelt gravity key shows that unknown keys
// are errors and are not skipped.
INSTANTIATE_TEST_SUITE_P(Files, PhysicsSettingsErrorTest,
                         ::testing::Values(BadFile{R"({"ignoreCollisions": [["Ai", "Lava"]]})", "\"Lava\""},
                                           BadFile{R"({"ignoreCollisions": [["Ai"]]})",
                                                   "/ignoreCollisions/0"},
                                           BadFile{R"({"gravity": [0, 1]})", "/gravity"},
                                           BadFile{R"({"solverIterations": 0})", "/solverIterations"},
                                           BadFile{R"({"gravty": [0, -9.81, 0]})", "/gravty"},
                                           BadFile{R"({"gravity": )", "parse"}));

// Records the names a component's VisitFields offers.
struct NameCollector : FieldVisitor {
  std::vector<std::string> names;
  // Copies the name, so the list stays valid after the visitor call returns. The field values are
  // neither read nor changed.
  void Add(std::string_view n) { names.emplace_back(n); }
  void Visit(std::string_view n, bool&) override { Add(n); }
  void Visit(std::string_view n, int&) override { Add(n); }
  void Visit(std::string_view n, float&) override { Add(n); }
  void Visit(std::string_view n, std::string&) override { Add(n); }
  void Visit(std::string_view n, Vec2&) override { Add(n); }
  void Visit(std::string_view n, Vec3&) override { Add(n); }
  void Visit(std::string_view n, Vec4&) override { Add(n); }
  void Visit(std::string_view n, std::vector<int>&) override { Add(n); }
  void Visit(std::string_view n, std::vector<float>&) override { Add(n); }
  void Visit(std::string_view n, std::vector<std::string>&) override { Add(n); }
  void Visit(std::string_view n, std::vector<Vec3>&) override { Add(n); }
  void VisitRef(std::string_view n, RefSlot&) override { Add(n); }
};

TEST(PhysicsRegistryTest, EveryTypeIsRegisteredWithItsTemplateFields) {
  RegisterPhysicsComponents();
  RegisterPhysicsComponents();  // twice is harmless
  // The lists are compared as whole vectors, so the order of the visits counts as well as the
  // names. The colliders offer their four common fields first and their own after them; a new
  // field has to be added here at its place.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"RigidBody",
       {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints",
        "maxDepenetrationVelocity"}},
      {"BoxCollider", {"center", "isTrigger", "friction", "bounciness", "size"}},
      {"SphereCollider", {"center", "isTrigger", "friction", "bounciness", "radius"}},
      {"CapsuleCollider", {"center", "isTrigger", "friction", "bounciness", "radius", "height", "direction"}},
      {"MeshCollider", {"center", "isTrigger", "friction", "bounciness", "vertices", "indices"}},
  };
  for (const auto& [type, fields] : expected) {
    const auto* info = ComponentRegistry::Find(type);
    // Stops before the null pointer is used when a type is not registered.
    ASSERT_NE(info, nullptr) << type;
    auto component = info->create();
    NameCollector names;
    component->VisitFields(names);
    EXPECT_EQ(names.names, fields) << type;
  }
}

}  // namespace
}  // namespace engine::test
