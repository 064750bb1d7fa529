// Ray queries answered from the broadphase's leaf grid give what Bullet's own tree walk gives, bit for bit:
// the same collider, distance, point and normal for Raycast, the same list for RaycastAll, and the same
// objects and fractions for plain Bullet callbacks through btCollisionWorld::rayTest. Each scene is cast at
// twice: once the grid is built, and again after objects moved, left, came back, were destroyed or appeared
// far outside the grid's area, and after steps that carried bodies beyond their broadphase bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "PhysicsFixture.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/IndexedBroadphase.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

struct Probe {
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  uint32_t mask;
  QueryTriggerInteraction triggers;
  const Node* ignore;
};

struct SceneCase {
  const char* name;
  std::function<void(class RayIndexTest&)> build;
};

class RayIndexTest : public PhysicsFixture, public ::testing::WithParamInterface<SceneCase> {
 public:
  using PhysicsFixture::Body;
  using PhysicsFixture::Box;
  using PhysicsFixture::Floor;
  Node* Add(const std::string& name, const Vec3& pos, const Quat& rot = Quat(1, 0, 0, 0), int layer = 0) {
    Node* n = scene.CreateNode(name);
    n->SetLayer(layer);
    n->GetTransform().SetPositionAndRotation(pos, rot);
    return n;
  }
  Quat Turn(float degrees, const Vec3& axis = Vec3(0, 1, 0)) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  }
  std::mt19937 rng{12345};
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  Node* runner = nullptr;  // a probe's `ignore` when set

 protected:
  IndexedBroadphase& Broadphase() {
    return dynamic_cast<IndexedBroadphase&>(*World().BulletWorld().getBroadphase());
  }

  std::vector<Probe> MakeProbes() {
    static const Vec3 kDirections[] = {
        Vec3(0, -1, 0), Vec3(0, 1, 0),        Vec3(1, 0, 0),         Vec3(-1, 0, 0), Vec3(0, 0, 1),
        Vec3(0, 0, -1), Vec3(1, -0.3f, 0.5f), Vec3(-0.2f, -1, 0.7f), Vec3(3, 0, 1),  Vec3(0.01f, 0, 1)};
    static const float kDistances[] = {0.5f, 1.2f, 4.0f, 30.0f, std::numeric_limits<float>::infinity()};
    const uint32_t masks[] = {kDefaultRaycastLayers, kAllLayers, 1u, 1u << Layers::Require("Wood"),
                              (1u << Layers::Require("Fall")) | 1u};
    const QueryTriggerInteraction modes[] = {QueryTriggerInteraction::UseGlobal,
                                             QueryTriggerInteraction::Ignore,
                                             QueryTriggerInteraction::Collide};
    std::vector<Probe> out;
    int k = 0;
    for (float x = -11.0f; x <= 11.0f; x += 1.9f)
      for (float z = -11.0f; z <= 11.0f; z += 2.3f)
        for (float y : {0.3f, 1.0f, 4.0f}) {
          Vec3 dir = kDirections[k % 10];
          if (k % 7 == 0) dir = Vec3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
          out.push_back(Probe{Vec3(x, y, z), dir, kDistances[k % 5], masks[k % 5], modes[k % 3],
                              (runner && k % 2 == 0) ? runner : nullptr});
          ++k;
        }
    // From inside the runner and the shapes at the centre, and far away rays that cross the whole level.
    for (int i = 0; i < 40; ++i) {
      const Vec3 o(Uniform(-1, 1), Uniform(0, 2), Uniform(-1, 1));
      const Vec3 d(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
      out.push_back(
          Probe{o, d, i % 2 ? 3.0f : 1e9f, kDefaultRaycastLayers, modes[i % 3], i % 3 ? runner : nullptr});
      out.push_back(Probe{Vec3(-400, Uniform(0, 3), Uniform(-10, 10)), Vec3(1, 0, Uniform(-0.02f, 0.02f)),
                          std::numeric_limits<float>::infinity(), kAllLayers, modes[i % 3], nullptr});
    }
    // Along the grid's cell borders (the grid exists once a cast built it), and rays of zero length.
    const LeafGrid& g = Broadphase().Grid();
    for (int i = 0; i <= std::min(g.CellsX(), 12); ++i) {
      const float bx = g.OriginX() + static_cast<float>(i) * g.CellSize();
      const float bz = g.OriginZ() + static_cast<float>(i) * g.CellSize();
      out.push_back(Probe{Vec3(bx, 0.5f, -15), Vec3(0, 0, 1), 40.0f, kAllLayers, modes[i % 3], nullptr});
      out.push_back(Probe{Vec3(-15, 0.5f, bz), Vec3(1, 0, 0), 40.0f, kAllLayers, modes[i % 3], nullptr});
      out.push_back(Probe{Vec3(bx, 6.0f, bz), Vec3(0, -1, 0), 20.0f, kAllLayers, modes[i % 3], nullptr});
    }
    out.push_back(Probe{Vec3(0, 1, 0), Vec3(0, -1, 0), 0.0f, kAllLayers, modes[0], nullptr});
    out.push_back(Probe{Vec3(0, 1, 0), Vec3(0, 0, 0), 5.0f, kAllLayers, modes[0], nullptr});
    return out;
  }

  // The casts of every probe with the grid and with Bullet's walk. Returns how many probes hit something.
  int ExpectSameAnswers(const char* when) {
    SCOPED_TRACE(when);
    IndexedBroadphase& bp = Broadphase();
    World().Raycast(Vec3(0, 50, 0), Vec3(0, -1, 0));  // builds the grid before the border probes are made
    const std::vector<Probe> probes = MakeProbes();
    int hits = 0;
    for (size_t i = 0; i < probes.size(); ++i) {
      const Probe& p = probes[i];
      SCOPED_TRACE(::testing::Message() << "probe " << i << " from (" << p.origin.x << ", " << p.origin.y
                                        << ", " << p.origin.z << ")");
      RaycastHit a, b;
      bp.SetGridRays(true);
      const bool hitA =
          World().Raycast(p.origin, p.direction, &a, p.maxDistance, p.mask, p.triggers, p.ignore);
      const std::vector<RaycastHit> allA =
          World().RaycastAll(p.origin, p.direction, p.maxDistance, p.mask, p.triggers);
      bp.SetGridRays(false);
      const bool hitB =
          World().Raycast(p.origin, p.direction, &b, p.maxDistance, p.mask, p.triggers, p.ignore);
      const std::vector<RaycastHit> allB =
          World().RaycastAll(p.origin, p.direction, p.maxDistance, p.mask, p.triggers);
      bp.SetGridRays(true);
      EXPECT_EQ(hitA, hitB);
      if (hitA && hitB) {
        ++hits;
        ExpectSameHit(a, b);
      }
      EXPECT_EQ(allA.size(), allB.size());
      if (allA.size() != allB.size()) continue;
      for (size_t j = 0; j < allA.size(); ++j) ExpectSameHit(allA[j], allB[j]);
      ExpectSameBulletAnswers(p);
    }
    EXPECT_GT(hits, static_cast<int>(probes.size()) / 10) << "the probes must meet the scene";
    return hits;
  }

  static void ExpectSameHit(const RaycastHit& a, const RaycastHit& b) {
    EXPECT_EQ(a.collider, b.collider);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_TRUE(a.point == b.point && a.normal == b.normal);
  }

  // Bullet's own callbacks, which name no engine objects: every hit object and fraction, and the closest.
  void ExpectSameBulletAnswers(const Probe& p) {
    const float len = glm::length(p.direction);
    if (!(len > 0.0f) || !(p.maxDistance > 0.0f)) return;
    const btVector3 from = bt::ToBt(p.origin);
    const btVector3 to = bt::ToBt(p.origin + p.direction / len * std::min(p.maxDistance, 1e5f));
    auto all = [&](bool grid) {
      Broadphase().SetGridRays(grid);
      btCollisionWorld::AllHitsRayResultCallback cb(from, to);
      World().BulletWorld().rayTest(from, to, cb);
      std::vector<std::pair<float, const btCollisionObject*>> hits;
      for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
        hits.emplace_back(cb.m_hitFractions[i], cb.m_collisionObjects[i]);
      std::sort(hits.begin(), hits.end());
      return hits;
    };
    auto closest = [&](bool grid) {
      Broadphase().SetGridRays(grid);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      World().BulletWorld().rayTest(from, to, cb);
      return cb.hasHit() ? cb.m_closestHitFraction : -1.0f;
    };
    EXPECT_EQ(all(true), all(false));
    EXPECT_EQ(closest(true), closest(false));
    Broadphase().SetGridRays(true);
  }

  // Moves, disables, destroys and re-enables some of the scene's colliders, adds boxes far outside the
  // grid's area and a dynamic body that falls through the probes, then steps so bodies move.
  void Disturb() {
    const std::vector<Collider*> colliders = World().Colliders();
    std::vector<Collider*> disabled;
    for (size_t i = 0; i < colliders.size(); ++i) {
      Node* n = colliders[i]->GetNode();
      if (n->Name() == "floor") continue;
      switch (i % 5) {
        case 0:
          n->GetTransform().SetPosition(n->GetTransform().Position() + Vec3(3.1f, 0.2f, -1.7f));
          break;
        case 1:
          colliders[i]->SetEnabled(false);
          disabled.push_back(colliders[i]);
          break;
        case 2:
          if (i % 10 == 2) Node::Destroy(n);
          break;
        default:
          break;
      }
    }
    Box("far east", Vec3(600, 1, 3), Vec3(4, 2, 4));
    Box("far north", Vec3(-2, 1, 900), Vec3(2, 2, 2));
    Body<BoxCollider>("faller", Vec3(1.3f, 6, -2.2f));
    Frames(1);  // the destroyed nodes go
    ExpectSameAnswers("moved, disabled, destroyed, added");
    for (Collider* c : disabled) c->SetEnabled(true);
    ExpectSameAnswers("enabled again");
    Frames(9);
    ExpectSameAnswers("after steps");
  }
};

TEST_P(RayIndexTest, GridAnswersAsBulletsTreeWalk) {
  GetParam().build(*this);
  Frames(1);
  const int before = ExpectSameAnswers("built");
  EXPECT_GT(before, 0);
  Disturb();
}

void StaticBoxes(RayIndexTest& t) {
  t.Floor();
  for (int i = 0; i < 30; ++i) {
    Node* n = t.Box("box" + std::to_string(i), Vec3(t.Uniform(-10, 10), t.Uniform(0, 3), t.Uniform(-10, 10)),
                    Vec3(t.Uniform(0.2f, 3), t.Uniform(0.2f, 2), t.Uniform(0.2f, 3)),
                    i % 3 ? 0 : Layers::Require("Wood"));
    n->GetTransform().SetRotation(t.Turn(t.Uniform(0, 90), Vec3(t.Uniform(-0.3f, 0.3f), 1, 0)));
  }
}

void RoundShapes(RayIndexTest& t) {
  t.Floor();
  for (int i = 0; i < 24; ++i) {
    Node* n =
        t.Add("round" + std::to_string(i), Vec3(t.Uniform(-10, 10), t.Uniform(0.5f, 3), t.Uniform(-10, 10)),
              t.Turn(t.Uniform(0, 180), Vec3(1, 0.5f, 0)));
    if (i % 2) {
      n->AddComponent<SphereCollider>()->SetRadius(t.Uniform(0.2f, 1.5f));
    } else {
      auto* c = n->AddComponent<CapsuleCollider>();
      c->SetRadius(t.Uniform(0.2f, 0.8f));
      c->SetHeight(t.Uniform(1.0f, 4.0f));
      c->SetDirection(i % 3);
    }
    if (i % 4 == 1) n->AddComponent<RigidBody>();                      // falls and rolls
    if (i % 4 == 3) n->AddComponent<RigidBody>()->SetKinematic(true);  // stays put
  }
}

void Meshes(RayIndexTest& t) {
  // A bumpy terrain of 12 x 12 quads, and a ramp on a kinematic body.
  Node* terrain = t.Add("terrain", Vec3(0, 0, 0));
  terrain->SetActive(false);
  std::vector<Vec3> v;
  std::vector<int> idx;
  for (int z = 0; z <= 12; ++z)
    for (int x = 0; x <= 12; ++x)
      v.emplace_back(-12.0f + 2.0f * x, 0.4f * std::sin(x * 1.3f) * std::cos(z * 0.7f), -12.0f + 2.0f * z);
  for (int z = 0; z < 12; ++z)
    for (int x = 0; x < 12; ++x) {
      const int a = z * 13 + x;
      idx.insert(idx.end(), {a, a + 13, a + 1, a + 1, a + 13, a + 14});
    }
  terrain->AddComponent<MeshCollider>()->SetMesh(v, idx);
  terrain->SetActive(true);
  Node* ramp = t.Add("ramp", Vec3(2, 0.5f, -3), t.Turn(30));
  ramp->SetActive(false);
  ramp->AddComponent<MeshCollider>()->SetMesh(
      {Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(2, 2, 2), Vec3(-2, 2, 2)}, {0, 2, 1, 0, 3, 2});
  ramp->AddComponent<RigidBody>()->SetKinematic(true);
  ramp->SetActive(true);
  for (int i = 0; i < 8; ++i)
    t.Body<SphereCollider>("ball" + std::to_string(i), Vec3(-8.0f + 2.1f * i, 2, 1));
}

void CompoundBodies(RayIndexTest& t) {
  t.Floor();
  for (int i = 0; i < 8; ++i) {
    Node* root = t.Add("compound" + std::to_string(i), Vec3(-9.0f + 2.5f * i, 1.5f, t.Uniform(-8, 8)),
                       t.Turn(20.0f * i));
    root->AddComponent<BoxCollider>()->SetSize(Vec3(1.5f, 0.4f, 0.6f));
    Node* arm = root->CreateChild("arm");
    arm->GetTransform().SetLocalPosition(Vec3(1, 0.5f, 0));
    arm->AddComponent<SphereCollider>()->SetRadius(0.4f);
    Node* leg = root->CreateChild("leg");
    leg->GetTransform().SetLocalPosition(Vec3(-0.8f, -0.5f, 0.3f));
    leg->AddComponent<CapsuleCollider>()->SetDirection(2);
    Node* sensor = root->CreateChild("sensor");
    sensor->SetLayer(Layers::Require("Fall"));
    auto* trig = sensor->AddComponent<BoxCollider>();
    trig->SetSize(Vec3(2.5f, 1, 2.5f));
    trig->SetTrigger(true);
    auto* rb = root->AddComponent<RigidBody>();
    rb->SetKinematic(i % 2 == 0);
  }
}

void TriggersLayersAndARunner(RayIndexTest& t) {
  t.Floor();
  const int layers[] = {0, Layers::kIgnoreRaycast, Layers::Require("Wood"), Layers::Require("Ai"),
                        Layers::Require("Fall")};
  for (int i = 0; i < 25; ++i) {
    Node* n =
        t.Box("layered" + std::to_string(i), Vec3(t.Uniform(-10, 10), t.Uniform(0, 2), t.Uniform(-10, 10)),
              Vec3(t.Uniform(0.5f, 4), t.Uniform(0.2f, 3), t.Uniform(0.5f, 4)), layers[i % 5]);
    if (i % 3 == 0) n->GetComponent<BoxCollider>()->SetTrigger(true);
  }
  // A fall zone under the whole level: a leaf much larger than the rest.
  Node* zone = t.Box("fall zone", Vec3(0, -5, 0), Vec3(400, 2, 400), Layers::Require("Fall"));
  zone->GetComponent<BoxCollider>()->SetTrigger(true);
  // A runner at the centre, as the probes that start inside it and skip it see it.
  t.runner = t.Add("runner", Vec3(0, 1, 0));
  t.runner->AddComponent<CapsuleCollider>()->SetHeight(2.0f);
  Node* hat = t.runner->CreateChild("hat");
  hat->GetTransform().SetLocalPosition(Vec3(0, 1.2f, 0.3f));
  hat->AddComponent<SphereCollider>()->SetRadius(0.3f);
  t.runner->AddComponent<RigidBody>()->SetConstraints(kFreezeRotation);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RayIndexTest,
                         ::testing::Values(SceneCase{"StaticBoxes", StaticBoxes},
                                           SceneCase{"RoundShapes", RoundShapes}, SceneCase{"Meshes", Meshes},
                                           SceneCase{"CompoundBodies", CompoundBodies},
                                           SceneCase{"TriggersLayersAndARunner", TriggersLayersAndARunner}),
                         [](const auto& param) { return std::string(param.param.name); });

class StaleLeafTest : public PhysicsFixture {};

TEST_F(StaleLeafTest, ABodyThatBouncedOutOfItsBroadphaseBoundsIsStillHitFirst) {
  // Bullet sizes a moving body's broadphase bounds in a step for the motion it predicts before solving. This
  // ball bounces off the wall instead: it ends the step at x 0.9..1.9 while its bounds end at about 1.57. A
  // ray from +x enters the bounds of the trigger plate (1.6..1.8) before the ball's, yet meets the ball
  // first.
  Box("wall", Vec3(0, 0, 0), Vec3(1, 4, 4))->GetComponent<BoxCollider>()->SetBounciness(1.0f);
  Box("plate", Vec3(1.7f, 0, 0), Vec3(0.2f, 2, 2))->GetComponent<BoxCollider>()->SetTrigger(true);
  Node* n = scene.CreateNode("ball");
  n->GetTransform().SetPosition(Vec3(1.0f, 0, 0));
  n->AddComponent<SphereCollider>()->SetBounciness(1.0f);
  RigidBody* ball = n->AddComponent<RigidBody>();
  ball->SetUseGravity(false);
  ball->SetVelocity(Vec3(-20, 0, 0));
  Frames(1);
  ASSERT_GT(ball->Position().x, 1.3f) << "the ball bounced";
  for (bool grid : {true, false}) {
    dynamic_cast<IndexedBroadphase&>(*World().BulletWorld().getBroadphase()).SetGridRays(grid);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Vec3(5, 0, 0), Vec3(-1, 0, 0), &hit, 50.0f, kAllLayers,
                                QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.node, n) << (grid ? "grid" : "tree walk");
    EXPECT_NEAR(hit.distance, 5.0f - ball->Position().x - 0.5f, 1e-2f);
  }
}

}  // namespace
}  // namespace engine::test
