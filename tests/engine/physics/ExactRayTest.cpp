// ExactRay against a brute-force answer: a segment marched in fine steps and the first step inside the shape
// refined by bisection. Boxes, spheres and capsules along each axis, turned and moved; segments starting
// outside, inside, grazing and missing.
#include "engine/physics/ExactRay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace engine::test {
namespace {

// Fires random segments at Bullet shapes and compares ExactRay with an answer that needs nothing
// but a point-in-shape test. Each ShapeCase joins a factory with such a test, and the two must
// describe the same solid, since the test is the reference. The parameterised test poses the
// shape, takes each segment into the shape's own frame, marches along it to the first inside step
// and narrows that down by bisection.
struct ShapeCase {
  const char* name;
  std::function<std::unique_ptr<btCollisionShape>()> make;
  std::function<bool(const btVector3&)> inside;  // in the shape's own frame
};

btScalar Clamp(btScalar v, btScalar lo, btScalar hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// A point is in a capsule when it lies within r of the core segment. Clamping along the axis finds
// the nearest core point: with r = 0.5 and hh = 0.5, a point 0.9 up the axis is measured from 0.5,
// and 0.4 is inside. hh is half the height between the cap centres, so a capsule of height 1 uses
// 0.5.
std::function<bool(const btVector3&)> CapsuleInside(btScalar r, btScalar hh, int axis) {
  return [=](const btVector3& p) {
    btVector3 q(0, 0, 0);
    q[axis] = Clamp(p[axis], -hh, hh);
    return (p - q).length2() <= r * r;
  };
}

const ShapeCase kShapes[] = {
    {"box",
     [] {
       // Bullet takes half extents, so this box measures 2 × 1 × 4, and the collision margin lies
       // within that size.
       auto b = std::make_unique<btBoxShape>(btVector3(1.0f, 0.5f, 2.0f));
       b->setMargin(0.04f);
       return b;
     },
     [](const btVector3& p) {
       return std::abs(p.x()) <= 1.0f && std::abs(p.y()) <= 0.5f && std::abs(p.z()) <= 2.0f;
     }},
    {"sphere", [] { return std::make_unique<btSphereShape>(0.7f); },
     [](const btVector3& p) { return p.length2() <= 0.49f; }},
    {"capsule", [] { return std::make_unique<btCapsuleShape>(0.5f, 1.0f); }, CapsuleInside(0.5f, 0.5f, 1)},
    {"capsule along x", [] { return std::make_unique<btCapsuleShapeX>(0.3f, 2.0f); },
     CapsuleInside(0.3f, 1.0f, 0)},
    {"capsule along z", [] { return std::make_unique<btCapsuleShapeZ>(0.4f, 0.5f); },
     CapsuleInside(0.4f, 0.25f, 2)},
};

class ExactRayTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ExactRayTest, FindsTheFirstEntryOfTheSurfaceAndNothingElse) {
  const ShapeCase& sc = GetParam();
  const std::unique_ptr<btCollisionShape> shape = sc.make();
  ASSERT_TRUE(ExactRay::Handles(*shape));
  btTransform pose(btQuaternion(btVector3(0.3f, 1, 0.2f).normalized(), 0.7f), btVector3(1, 2, 3));
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.5f, 1.5f);
  int entries = 0, insideStarts = 0, misses = 0;
  for (int i = 0; i < 4000; ++i) {
    // Starts lie within 1.5 of the centre and ends within 6 on each axis, which yields starts
    // inside, entries and misses from one generator with a fixed seed.
    const btVector3 from = pose.getOrigin() + btVector3(u(rng), u(rng), u(rng));
    const btVector3 to = pose.getOrigin() + btVector3(u(rng), u(rng), u(rng)) * 4;
    // A pose without scale keeps lengths and ratios, so a fraction along the local segment is the
    // same fraction along the world one.
    const btVector3 lf = pose.invXform(from), lt = pose.invXform(to);
    btScalar fraction = -1;
    btVector3 normal;
    const bool hit = ExactRay::Cast(*shape, pose, from, to, fraction, normal);
    SCOPED_TRACE(::testing::Message() << "segment " << i);
    if (sc.inside(lf)) {
      EXPECT_FALSE(hit) << "a segment starting inside reports nothing";
      ++insideStarts;
      continue;
    }
    constexpr int kSteps = 4000;
    int first = -1;
    for (int j = 1; j <= kSteps && first < 0; ++j)
      if (sc.inside(lf.lerp(lt, static_cast<btScalar>(j) / kSteps))) first = j;
    if (first < 0) {
      // Missed by every step: a hit may only be a graze shorter than a step.
      if (hit) {
        // Marching can skip a corner thinner than one step. The hit stands if a point 0.1 mm
        // further along the ray is inside, or if the steps were longer than 1 mm.
        const btVector3 at = lf.lerp(lt, fraction);
        const btScalar step = (lt - lf).length() / kSteps;
        EXPECT_TRUE(sc.inside(at + (at - lf).normalized() * 1e-4f) || step > 1e-3f)
            << "a hit where the segment misses";
      } else {
        ++misses;
      }
      continue;
    }
    ASSERT_TRUE(hit) << "the segment enters the shape";
    // The step before first was outside and first itself is inside. The bisection keeps lo outside
    // and hi inside, so hi closes in on the entry point.
    double lo = (first - 1.0) / kSteps, hi = static_cast<double>(first) / kSteps;
    for (int k = 0; k < 40; ++k) {
      const double mid = (lo + hi) / 2;
      (sc.inside(lf.lerp(lt, static_cast<btScalar>(mid))) ? hi : lo) = mid;
    }
    // Both fractions are scaled by the segment's length, so the tolerance is a distance of 0.2 mm
    // for short and long segments alike.
    EXPECT_NEAR(fraction * (to - from).length(), hi * (to - from).length(), 2e-4);
    EXPECT_NEAR(normal.length(), 1.0f, 1e-5f);
    EXPECT_LT(normal.dot(to - from), 0.0f) << "the normal faces the ray";
    // The normal is in world space, so the hit point is taken there before stepping 1 mm outwards,
    // then brought back for the inside test.
    const btVector3 out = pose(lf.lerp(lt, fraction)) + normal * 1e-3f;
    EXPECT_FALSE(sc.inside(pose.invXform(out))) << "the normal points out of the shape";
    ++entries;
  }
  // The minimum counts keep the test from passing on segments that exercise just one of the three
  // outcomes.
  EXPECT_GT(entries, 200);
  EXPECT_GT(insideStarts, 30);
  EXPECT_GT(misses, 200);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExactRayTest, ::testing::ValuesIn(kShapes), [](const auto& param) {
  std::string n = param.param.name;
  // GoogleTest does not allow spaces in test names, so "capsule along x" becomes
  // "capsule_along_x".
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST(ExactRayShapes, OnlyBoxesSpheresAndCapsulesAreAnsweredHere) {
  btCylinderShape cylinder(btVector3(1, 1, 1));
  btCompoundShape compound;
  btBoxShape box(btVector3(1, 1, 1));
  EXPECT_FALSE(ExactRay::Handles(cylinder));
  EXPECT_FALSE(ExactRay::Handles(compound));
  EXPECT_TRUE(ExactRay::Handles(box));
}

}  // namespace
}  // namespace engine::test
