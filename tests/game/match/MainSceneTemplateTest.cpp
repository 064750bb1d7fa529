// The start scene's template has the parts the round and the menus address by name. (Instantiating it
// needs the runner layer's component types, which this test program does not link.)
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

namespace {

// The first direct child of that name, or null when there is none. The pointer leads into the
// parsed document, so it holds only as long as that document lives unchanged.
const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const auto& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// Walks the path one name at a time, each step searching only direct children. For
// "MainShow/RoleShow" the slash is at 8, so the first step takes "MainShow" and start becomes 9;
// the second finds no slash, takes the rest and stops. A missing name makes n null, which ends the
// loop and is the result.
const nlohmann::json* At(const nlohmann::json& node, const std::string& path) {
  const nlohmann::json* n = &node;
  size_t start = 0;
  while (n && start <= path.size()) {
    const size_t slash = path.find('/', start);
    n = Child(*n, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return n;
}

const nlohmann::json* Component(const nlohmann::json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const auto& c : node["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

TEST(MainSceneTemplateTest, RootCarriesGameRootWhoseSceneFieldsPointAtRealNodes) {
  std::ifstream in(std::string(std::getenv("QV_ASSETS") ? std::getenv("QV_ASSETS") : "assets") +
                   "/Scenes/Main.json");
  ASSERT_TRUE(in);
  const nlohmann::json scene = nlohmann::json::parse(in);
  const nlohmann::json* root = Component(scene, "GameRoot");
  ASSERT_TRUE(root);
  for (const char* field : {"GameScene", "UiRoot", "WinShowObj", "RoleContainer", "MainCamera"}) {
    // Has to stop the test: reading a missing key through a const json with [] is undefined
    // behaviour.
    ASSERT_TRUE(root->contains(field)) << field;
    // The field holds a path from the scene's root node, whose own name is not part of it.
    EXPECT_TRUE(At(scene, (*root)[field].get<std::string>())) << field << " -> " << (*root)[field];
  }
  const nlohmann::json* ui = At(scene, (*root)["UiRoot"].get<std::string>());
  EXPECT_TRUE(Component(*ui, "Canvas"));
  const nlohmann::json* podium = At(scene, (*root)["WinShowObj"].get<std::string>());
  for (const char* place : {"1", "2", "3"}) {
    const nlohmann::json* p = Child(*podium, place);
    ASSERT_TRUE(p) << "podium place " << place;
    EXPECT_TRUE(Component(*p, "GameRoleShowCamera")) << place;
    EXPECT_TRUE(Child(*p, "1000")) << "one model child per role id";
  }
  for (const char* stage : {"MainShow/RoleShow", "NormalShow/RoleShow", "PopShowRoot/PopShow"})
    EXPECT_TRUE(At(scene, stage)) << stage;
  EXPECT_TRUE(Component(*At(scene, "MainShow/RoleShow"), "GameRoleShowCamera"));
  const nlohmann::json* effect = At(scene, "Effect Camera");
  ASSERT_TRUE(effect);
  EXPECT_TRUE(Component(*effect, "GameEffectCamera"));
  // A missing "enabled" counts as true, so the template has to write false explicitly to pass.
  EXPECT_FALSE(Component(*effect, "Camera")->value("enabled", true)) << "off between opening moves";
  EXPECT_TRUE(Component(*At(scene, "AudioPlayer"), "GameAudioPlayer"));
}

}  // namespace
