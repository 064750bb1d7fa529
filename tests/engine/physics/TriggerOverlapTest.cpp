// Trigger events read from Bullet's manifolds and from the overlap-only test: the same enters, stays and
// exits (sleeping pairs and compound children included), and the overlap test's exit at true separation.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// Records the ball's position at each hook, to tell when an exit came.
class WhereLog : public Behaviour {
 public:
  std::vector<Vec3> exits;
  void OnTriggerExit(Collider&) override { exits.push_back(GetNode()->GetTransform().Position()); }
};

class TriggerOverlapTest : public PhysicsFixture, public ::testing::WithParamInterface<bool> {
 protected:
  TriggerOverlapTest() : saved_(PhysicsSettings::Project()) {
    PhysicsSettings s = saved_;
    s.triggerOverlapTests = GetParam();
    PhysicsSettings::SetProject(s);
    World();  // made now, with the mode of this case
  }
  ~TriggerOverlapTest() override { PhysicsSettings::SetProject(saved_); }

  Node* Trigger(const std::string& name, const Vec3& pos, const Vec3& size) {
    Node* n = Box(name, pos, size);
    n->GetComponent<BoxCollider>()->SetTrigger(true);
    return n;
  }

 private:
  PhysicsSettings saved_;
};

TEST_P(TriggerOverlapTest, ABodyCrossingATriggerEntersStaysAndLeavesOnceAndLeavesWhenApart) {
  Node* zone = Trigger("zone", Vec3(0, 0, 0), Vec3(2, 2, 2));
  RigidBody* ball = Body("ball", Vec3(-4, 0, 0));  // radius 0.5
  ball->SetUseGravity(false);
  Listen(zone);
  auto* where = ball->GetNode()->AddComponent<WhereLog>();
  Frames(1);
  ball->SetVelocity(Vec3(5, 0, 0));
  Frames(100);
  EXPECT_EQ(Folded("zone"), (Lines{"TriggerEnter ball", "TriggerStay ball", "TriggerExit ball"}));
  ASSERT_EQ(where->exits.size(), 1u);
  // The pair is judged on the poses the step starts from; the hook comes after the step moved the ball 0.1 m.
  const float judgedAt = where->exits[0].x - 5.0f * 0.02f;
  EXPECT_GT(judgedAt, 1.5f) << "an exit while the shapes still overlap";
  if (GetParam()) {
    EXPECT_LE(judgedAt, 1.5f + 0.1f + 1e-4f) << "the overlap test sees the parting at once";
  }
}

TEST_P(TriggerOverlapTest, APairWhoseBodiesBothSleepStaysUntilTheTriggerMovesAway) {
  Floor();
  Node* zone = Trigger("zone", Vec3(0, 1, 0), Vec3(3, 3, 3));
  RigidBody* ball = Body("ball", Vec3(0, 0.5f, 0));
  Listen(zone);
  Frames(200);
  ASSERT_TRUE(ball->IsSleeping()) << "the ball came to rest and sleeps, as does the static trigger";
  log.clear();
  Frames(5);
  EXPECT_EQ(LogOf("zone"), Lines(5, "TriggerStay ball"));
  zone->GetTransform().SetPosition(Vec3(10, 1, 0));
  Frames(2);
  EXPECT_EQ(Folded("zone"), (Lines{"TriggerStay ball", "TriggerExit ball"}));
}

TEST_P(TriggerOverlapTest, ACompoundBodyTellsWhichChildIsInTheTrigger) {
  Node* zone = Trigger("zone", Vec3(0, 0, 0), Vec3(1, 1, 1));
  Node* cart = scene.CreateNode("cart");
  cart->GetTransform().SetPosition(Vec3(-1.5f, 0, 0));
  for (const auto& [name, x] : {std::pair{"front", 1.0f}, std::pair{"back", -1.0f}}) {
    Node* part = scene.CreateNode(name, cart);
    part->GetTransform().SetLocalPosition(Vec3(x, 0, 0));
    part->AddComponent<BoxCollider>()->SetSize(Vec3(0.8f));
  }
  auto* body = cart->AddComponent<RigidBody>();
  body->SetKinematic(true);
  Listen(zone);
  Frames(2);
  EXPECT_EQ(Folded("zone"), (Lines{"TriggerEnter front", "TriggerStay front"}));
  log.clear();
  body->MovePosition(Vec3(1.5f, 0, 0));  // now the back part sits in the zone, the front one beyond it
  Frames(2);
  EXPECT_EQ(Folded("zone"), (Lines{"TriggerExit front", "TriggerEnter back", "TriggerStay back"}));
}

TEST_P(TriggerOverlapTest, ATriggerMeetsATriangleMesh) {
  Node* ground = scene.CreateNode("ground");
  ground->SetActive(false);  // the mesh joins the world with its triangles
  auto* mesh = ground->AddComponent<MeshCollider>();
  mesh->SetMesh({Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)}, {0, 2, 1, 0, 3, 2});
  ground->SetActive(true);
  RigidBody* probe = Body("probe", Vec3(0, 2, 0));
  probe->SetKinematic(true);
  probe->GetNode()->GetComponent<SphereCollider>()->SetTrigger(true);
  Listen(probe->GetNode());
  Frames(2);
  probe->MovePosition(Vec3(0, 0.3f, 0));
  Frames(2);
  probe->MovePosition(Vec3(0, 2, 0));
  Frames(2);
  EXPECT_EQ(Folded("probe"), (Lines{"TriggerEnter ground", "TriggerStay ground", "TriggerExit ground"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, TriggerOverlapTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "Overlap" : "Manifold";
                         });

}  // namespace
}  // namespace engine::test
