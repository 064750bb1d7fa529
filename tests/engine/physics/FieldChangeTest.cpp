// Run-time changes made through the setters reach Bullet at the very next step, for colliders and bodies
// that have sat in the world for a long time as much as for fresh ones.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

enum class Holder { Static, KinematicBody };

struct ColliderCase {
  const char* name;
  std::function<Collider*(Node&)> make;  // the collider on a node at the origin
  std::function<void(Collider&)> change;
  float distanceBefore;  // of a ray along +x from x = -10 (negative: no hit)
  float distanceAfter;
};

// A 1 m square quad in the plane x = `x`, facing -x.
void SetQuad(MeshCollider& m, float x) {
  m.SetMesh({Vec3(x, -1, -1), Vec3(x, 1, -1), Vec3(x, 1, 1), Vec3(x, -1, 1)}, {0, 1, 2, 0, 2, 3});
}

const ColliderCase kColliderCases[] = {
    {"box size", [](Node& n) { return n.AddComponent<BoxCollider>(); },
     [](Collider& c) { static_cast<BoxCollider&>(c).SetSize(Vec3(4, 1, 1)); }, 9.5f, 8.0f},
    {"centre", [](Node& n) { return n.AddComponent<BoxCollider>(); },
     [](Collider& c) { c.SetCenter(Vec3(-1, 0, 0)); }, 9.5f, 8.5f},
    {"trigger flag", [](Node& n) { return n.AddComponent<BoxCollider>(); },
     [](Collider& c) { c.SetTrigger(true); }, 9.5f, -1.0f},
    {"layer of the node", [](Node& n) { return n.AddComponent<BoxCollider>(); },
     [](Collider& c) { c.GetNode()->SetLayer(2); }, 9.5f, -1.0f},
    {"sphere radius", [](Node& n) { return n.AddComponent<SphereCollider>(); },
     [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(2.0f); }, 9.5f, 8.0f},
    {"capsule direction",
     [](Node& n) {
       auto* c = n.AddComponent<CapsuleCollider>();
       c->SetRadius(0.5f);
       c->SetHeight(4.0f);
       return c;
     },
     [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(0); }, 9.5f, 8.0f},
    {"capsule height",
     [](Node& n) {
       auto* c = n.AddComponent<CapsuleCollider>();
       c->SetDirection(0);
       return c;
     },
     [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(6.0f); }, 9.0f, 7.0f},
    {"mesh",
     [](Node& n) {
       n.SetActive(false);  // the mesh joins the world with its triangles
       auto* m = n.AddComponent<MeshCollider>();
       SetQuad(*m, 0.0f);
       n.SetActive(true);
       return m;
     },
     [](Collider& c) { SetQuad(static_cast<MeshCollider&>(c), -3.0f); }, 10.0f, 7.0f},
};

class FieldChangeTest : public PhysicsFixture {
 protected:
  float RayDistance(float z) {
    RaycastHit hit;
    if (!World().Raycast(Vec3(-10, 0, z), Vec3(1, 0, 0), &hit, 100.0f, kDefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
      return -1.0f;
    return hit.distance;
  }
  // Level geometry around the collider under test, so that it is one of many static colliders.
  void Scenery(int count) {
    for (int i = 0; i < count; ++i)
      Box("scenery", Vec3(0, -20.0f - 2.0f * static_cast<float>(scenery_++), 0), Vec3(1));
  }
  int scenery_ = 0;
};

class ColliderFieldChangeTest : public FieldChangeTest, public ::testing::WithParamInterface<Holder> {};

TEST_P(ColliderFieldChangeTest, ChangeLongAfterTheStartIsSeenAtTheNextStep) {
  // Each case on its own row (z), among other static colliders, all in the world from the start.
  std::vector<Collider*> subjects;
  float z = 0.0f;
  for (const ColliderCase& tc : kColliderCases) {
    Scenery(3);
    Node* n = scene.CreateNode(tc.name);
    n->GetTransform().SetPosition(Vec3(0, 0, z));
    if (GetParam() == Holder::KinematicBody) n->AddComponent<RigidBody>()->SetKinematic(true);
    subjects.push_back(tc.make(*n));
    z += 10.0f;
  }
  // Long enough for any round-robin over the colliders to have come round several times; one case changes
  // per step, so their steps fall on every phase of a short period.
  Frames(53);
  z = 0.0f;
  for (size_t i = 0; i < std::size(kColliderCases); ++i, z += 10.0f) {
    const ColliderCase& tc = kColliderCases[i];
    SCOPED_TRACE(tc.name);
    EXPECT_NEAR(RayDistance(z), tc.distanceBefore, 0.05f);
    tc.change(*subjects[i]);
    Frames(1);
    EXPECT_NEAR(RayDistance(z), tc.distanceAfter, 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Holders, ColliderFieldChangeTest,
                         ::testing::Values(Holder::Static, Holder::KinematicBody),
                         [](const ::testing::TestParamInfo<Holder>& p) {
                           return p.param == Holder::Static ? "Static" : "OnKinematicBody";
                         });

// Friction and bounciness are not seen by queries: read them off the Bullet object standing for the collider.
TEST_F(FieldChangeTest, StaticSurfaceChangeLongAfterTheStartIsSeenAtTheNextStep) {
  Scenery(5);
  Node* n = scene.CreateNode("subject");
  n->GetTransform().SetPosition(Vec3(50, 0, 0));
  Collider* c = n->AddComponent<BoxCollider>();
  Scenery(6);
  Frames(53);
  c->SetFriction(0.13f);
  c->SetBounciness(0.7f);
  Frames(1);
  const btCollisionObject* object = nullptr;
  btCollisionObjectArray& all = World().BulletWorld().getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i)
    if (all[i]->getWorldTransform().getOrigin().x() > 49.0f) object = all[i];
  ASSERT_NE(object, nullptr);
  EXPECT_FLOAT_EQ(object->getFriction(), 0.13f);
  EXPECT_FLOAT_EQ(object->getRestitution(), 0.7f);
}

struct BodyCase {
  const char* name;
  std::function<void(RigidBody&)> setup;   // before the long run
  std::function<void(RigidBody&)> change;  // right before one step
  std::function<float(const RigidBody&)> measure;
  std::function<float(float before, float gravity)> expected;  // the measure after that step
};

float VelocityX(const RigidBody& b) {
  return b.Velocity().x;
}
float VelocityY(const RigidBody& b) {
  return b.Velocity().y;
}
float SpinY(const RigidBody& b) {
  return b.AngularVelocity().y;
}
constexpr float kStep = 0.02f;

const BodyCase kBodyCases[] = {
    {"gravity", [](RigidBody& b) { b.SetUseGravity(false); }, [](RigidBody& b) { b.SetUseGravity(true); },
     VelocityY, [](float, float g) { return g * kStep; }},  // from rest: the setup went through too
    {"kinematic flag", [](RigidBody&) {}, [](RigidBody& b) { b.SetKinematic(true); }, VelocityY,
     [](float, float) { return 0.0f; }},
    {"mass", [](RigidBody& b) { b.SetUseGravity(false); },
     [](RigidBody& b) {
       b.SetMass(4.0f);
       b.AddForce(Vec3(4, 0, 0));  // 1 m/s² on the new mass, 4 on the old one
     },
     VelocityX, [](float before, float) { return before + 1.0f * kStep; }},
    {"constraints",
     [](RigidBody& b) {
       b.SetUseGravity(false);
       b.SetAngularVelocity(Vec3(0, 3, 0));
     },
     [](RigidBody& b) { b.SetConstraints(kFreezeRotationY); }, SpinY, [](float, float) { return 0.0f; }},
    {"drag",
     [](RigidBody& b) {
       b.SetUseGravity(false);
       b.SetVelocity(Vec3(1, 0, 0));
     },
     [](RigidBody& b) { b.SetDrag(5.0f); }, VelocityX,
     [](float before, float) { return before * std::exp(-5.0f * kStep); }},
    {"angular drag",
     [](RigidBody& b) {
       b.SetUseGravity(false);
       b.SetAngularVelocity(Vec3(0, 3, 0));
     },
     [](RigidBody& b) { b.SetAngularDrag(5.0f); }, SpinY,
     [](float before, float) { return before * std::exp(-5.0f * kStep); }},
};

TEST_F(FieldChangeTest, BodyChangeIsSeenAtTheNextStep) {
  std::vector<RigidBody*> bodies;
  float x = 0.0f;
  for (const BodyCase& tc : kBodyCases) {
    bodies.push_back(Body(tc.name, Vec3(x, 0, 0)));
    tc.setup(*bodies.back());
    x += 10.0f;
  }
  Frames(53, kStep);
  for (size_t i = 0; i < std::size(kBodyCases); ++i) {
    const BodyCase& tc = kBodyCases[i];
    SCOPED_TRACE(tc.name);
    RigidBody& b = *bodies[i];
    const float before = tc.measure(b);
    tc.change(b);
    Frames(1, kStep);
    EXPECT_NEAR(tc.measure(b), tc.expected(before, World().Gravity().y), 2e-3f);
  }
}

}  // namespace
}  // namespace engine::test
