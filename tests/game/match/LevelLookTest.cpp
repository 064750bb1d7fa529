// A level's look (sky, fog, sun) comes from its template and leaves with it: the menus after a round, and a
// level without a look, show the scene's own sky again.
#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "engine/render/Light.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/Skybox.h"
#include "game/core/Utils.h"
#include "game/match/LevelLook.h"

namespace match_test {
namespace {

class LevelLookTest : public MatchFixture {
 protected:
  void SetUp() override {
    engine::RegisterRenderComponents();
    sky = camera->AddComponent<engine::Skybox>();
    // The opening shot's camera stays switched off until a round starts: its sky must follow all the same.
    engine::Node* effect = root->CreateChild("Effect Camera");
    effectSky = effect->AddComponent<engine::Skybox>();
    effect->SetActive(false);
    sun = root->CreateChild("Directional Light")->AddComponent<engine::Light>();
    home = sky->horizonColor;
  }

  engine::Skybox* sky = nullptr;
  engine::Skybox* effectSky = nullptr;
  engine::Light* sun = nullptr;
  engine::Color home;
};

bool Same(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

TEST_F(LevelLookTest, TheLevelsSkyAndSunHoldWhileItIsLoadedAndTheScenesComeBackAfter) {
  WriteAsset("Maps/31.json", R"({"name": "31", "components": [{"type": "LevelLook", "SkyTop": "#102030",
      "SkyHorizon": "#ff8000", "SkyBottom": "#ffffff", "SunColor": "#ff0000", "SunIntensity": 0.5, "Ambient": 0.7,
      "StartShotHeight": 30, "StartShotSide": -12, "StartShotPitch": 40}]})");
  const float intensity = sun->intensity;
  engine::Node* level = Utils::LoadMap(31, scene.FindNode("world"));
  ASSERT_NE(level, nullptr);
  Frames(1);

  ASSERT_NE(LevelLook::Current(), nullptr);
  EXPECT_FLOAT_EQ(LevelLook::Current()->StartShotHeight, 30.0f);
  EXPECT_FLOAT_EQ(LevelLook::Current()->StartShotSide, -12.0f);
  EXPECT_FLOAT_EQ(LevelLook::Current()->StartShotPitch, 40.0f);
  for (engine::Skybox* s : {sky, effectSky}) {
    EXPECT_TRUE(Same(s->topColor, engine::Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1)));
    EXPECT_TRUE(Same(s->horizonColor, engine::Color(1, 0x80 / 255.0f, 0, 1))) << "the fog colour too";
    EXPECT_TRUE(Same(s->bottomColor, engine::Color(1, 1, 1, 1)));
  }
  EXPECT_TRUE(Same(sun->color, engine::Color(1, 0, 0, 1)));
  EXPECT_FLOAT_EQ(sun->intensity, 0.5f);
  EXPECT_FLOAT_EQ(sun->ambient, 0.7f);

  engine::Node::Destroy(level);
  Frames(1);
  EXPECT_EQ(LevelLook::Current(), nullptr);
  for (engine::Skybox* s : {sky, effectSky}) EXPECT_TRUE(Same(s->horizonColor, home));
  EXPECT_FLOAT_EQ(sun->intensity, intensity);

  WriteRaceLevel(32);  // no look of its own: the scene's sky stays
  Utils::LoadMap(32, scene.FindNode("world"));
  Frames(1);
  EXPECT_EQ(LevelLook::Current(), nullptr);
  EXPECT_TRUE(Same(sky->horizonColor, home));
}

}  // namespace
}  // namespace match_test
