// The hive-fall rounds: a tile's crumble from the first touch to its end, the random hive of 2001 and 2002,
// and the computer runner's jump on the spot and its heading while it falls.
#include "FloorRoundFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Utils.h"

namespace modestest {
namespace {

using HiveRound = FloorRoundFixture;

// A runner body (tag "Main") dropped from just above a point, with no controller: only its touch matters.
Node* DropBody(engine::Scene& scene, Vec3 at) {
  Node* body = engine::Templates::Instantiate("Prefab/Roles/Role", &scene.Root());
  body->GetTransform().SetPosition(at);
  body->GetComponent<engine::RigidBody>()->SetKinematic(false);
  return body;
}

TEST_F(HiveRound, ATileCracksAtTheFirstTouchAndIsGoneOnePointThreeSecondsLater) {
  GameModel::Ins().LevelCurrent = 2000;
  Node* shape = engine::Templates::Instantiate("Map1/shape1", &S().Root());
  Frames(1);
  BeeLevelCold* tile = shape->Child(0)->GetComponent<BeeLevelCold>();
  ASSERT_NE(tile, nullptr);
  EXPECT_FLOAT_EQ(tile->LifeAfterTouch(), 1.3f);
  const engine::Handle<Node> node(tile->GetNode());
  const Vec3 at = tile->GetTransform().Position();
  // Two runners land on it in the same moment: it starts crumbling once.
  DropBody(S(), at + Vec3(-0.5f, 0.3f, 0));
  DropBody(S(), at + Vec3(0.5f, 0.3f, 0));
  int frames = 0;
  while (!tile->Touched() && frames++ < 60) Frames(1);
  ASSERT_TRUE(tile->Touched());
  EXPECT_FALSE(tile->TriggerCollider->Enabled()) << "a tile reacts once";
  const auto* look =
      tile->GetNode()->Find(std::to_string(tile->BeeType))->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(look->GetMaterial().mainTexture, BeeLevelCold::LookTexture(tile->BeeType, true))
      << "it cracks at once";
  Seconds(0.75f);
  EXPECT_TRUE(tile->Crumbling()) << "still waiting for its shake";
  Seconds(0.45f);  // 1.2 s: shaken, fading
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_LT(look->GetMaterial().GetAlpha(), 1.0f);
  Seconds(0.2f);  // 1.4 s
  EXPECT_FALSE(node) << "gone 1.3 s after the first touch";
}

TEST_F(HiveRound, TheHardHiveLosesFortyOneFortyTwoAndFortyThreeTilesAtMostFromItsGroups) {
  struct Case {
    int level;
    int first;  // knock-outs of the first group; the next groups one more each on 2002
  };
  for (const Case& c : {Case{2001, 20}, Case{2002, 41}}) {
    SCOPED_TRACE(c.level);
    GameModel::Ins().LevelCurrent = c.level;
    Node* level = S().CreateNode("level");
    level->SetActive(false);
    auto* root = level->AddComponent<BeeLevelRoot>();
    for (int i = 0; i < 3; ++i) root->Llist.emplace_back(level->CreateChild("L" + std::to_string(i)));
    level->SetActive(true);  // the creation hook builds the hive now
    ASSERT_EQ(root->BeeList.size(), 3u) << "one random shape per layer";
    for (size_t g = 0; g < 3; ++g) {
      Node* group = root->BeeList[g].Get();
      int gone = 0;
      for (size_t i = 0; i < group->ChildCount(); ++i) gone += !group->Child(i)->ActiveSelf();
      const int a = c.level == 2002 ? c.first + static_cast<int>(g) : c.first;
      EXPECT_EQ(BeeLevelRoot::KnockOuts(c.level, static_cast<int>(g)), a);
      EXPECT_LE(gone, a) << "group " << g;
      EXPECT_GE(gone, a * 3 / 4) << "group " << g << ": repeats are rare in groups of 169 tiles and more";
    }
    engine::Node::Destroy(level);
    Frames(1);
  }
}

TEST_F(HiveRound, TheEasyHiveIsTheTemplatesAndLooksAreDrawnOnlyOnTheOthers) {
  for (int level : {2000, 2001}) {
    SCOPED_TRACE(level);
    GameModel::Ins().LevelCurrent = level;
    Node* world = S().CreateNode("world");
    Node* map = Utils::LoadMap(level, world);
    ASSERT_NE(map, nullptr);
    Frames(1);
    auto tiles = map->GetComponentsInChildren<BeeLevelCold>(true);
    int inactive = 0, typeZero = 0;
    for (auto* t : tiles) {
      inactive += !t->GetNode()->ActiveSelf();
      typeZero += t->BeeType == 0;
      EXPECT_FLOAT_EQ(t->HideTime, 0.8f);
      EXPECT_FLOAT_EQ(t->HideCountDown, 0.3f);
    }
    EXPECT_EQ(tiles.size() > 500, true);
    if (level == 2000) {
      EXPECT_EQ(inactive, 0) << "the easy hive is whole";
    } else {
      EXPECT_GT(inactive, 30);
      EXPECT_NEAR(static_cast<float>(typeZero) / tiles.size(), 0.2f, 0.06f) << "looks drawn from five";
    }
    engine::Node::Destroy(world);
    Frames(1);
  }
}

TEST_F(HiveRound, WithNoFloorNearButFloorFarBelowARunnerJumpsOnTheSpot) {
  GameModel::Ins().LevelCurrent = 2000;
  Floor(Vec3(0), Vec3(2, 1, 2));            // the tile it stands on: nothing 4 or 8 m away
  Floor(Vec3(0, -20, 0), Vec3(60, 1, 60));  // a layer far below
  BeeAi* ai = ModeRunner<BeeAi>(0, Vec3(0, 0, 0));
  Frames(2);
  Go();
  Frames(1);
  EXPECT_EQ(ai->Input(), engine::Vec2(0.0f)) << "its target is its own position";
  EXPECT_TRUE(ai->IsJumping());
  const Vec3 p = ai->GetTransform().Position();
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
}

TEST_F(HiveRound, AFallingRunnerKeepsItsHeadingAndLosesThreeTenthsOfItsSpeedEachSecond) {
  GameModel::Ins().LevelCurrent = 2000;
  BeeAi* ai = ModeRunner<BeeAi>(0, Vec3(-28.382f + 30.0f, 200, 72.044f));  // nothing below at all
  Frames(2);
  Go();
  Frames(1);
  const engine::Vec2 heading = ai->Input();
  ASSERT_NE(heading, engine::Vec2(0.0f));
  EXPECT_GT(heading.x, 0.9f) << "it heads for the hive's fallback point (towards -x)";
  Seconds(1.05f);
  EXPECT_TRUE(ai->IsFalling());
  EXPECT_NEAR(ai->Speed, 7.0f, 1e-3f);
  Seconds(1.0f);
  EXPECT_NEAR(ai->Speed, 4.9f, 1e-3f);
  EXPECT_EQ(ai->Input(), heading) << "no new heading while falling";
}

}  // namespace
}  // namespace modestest
