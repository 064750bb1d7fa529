// The procedural meshes are closed where they should be, wound with outward normals, and of the right size.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

// Checks generated meshes by geometry instead of by comparing vertex lists. Each solid is
// described by a Case holding its generator and expected volume, and one parameterised test runs
// them all. That test welds the vertices, looks for holes and flipped triangles, compares the
// enclosed volume and then checks normals triangle by triangle. The remaining tests cover what a
// closed-solid check cannot: the open plane, the bean's placement, shared lookup by name and index
// validation.
constexpr float kPi = 3.14159265f;

struct Case {
  const char* name;
  std::function<MeshPtr()> make;
  float volume;     // expected enclosed volume (m^3)
  float tolerance;  // relative
  bool convex;
};

// Welds vertices by position so seams (duplicated vertices with other normals or UVs) do not count as holes.
std::vector<uint32_t> WeldedIndices(const Mesh& m) {
  std::map<std::tuple<long, long, long>, uint32_t> ids;
  std::vector<uint32_t> remap(m.Vertices().size());
  for (size_t i = 0; i < m.Vertices().size(); ++i) {
    // Positions are rounded to steps of 0.0001, so 0.25 becomes 2500. Integer keys let corners
    // that differ only by float noise fall together.
    const Vec3 p = m.Vertices()[i].position * 1e4f;
    const auto key = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
    // An unseen position gets the next free id, while emplace leaves a known one alone and returns
    // the id it already has.
    remap[i] = ids.emplace(key, static_cast<uint32_t>(ids.size())).first->second;
  }
  std::vector<uint32_t> out;
  for (uint32_t i : m.Indices()) out.push_back(remap[i]);
  return out;
}

// Closed and consistently wound: every directed edge appears once and its reverse once.
bool IsClosedAndConsistent(const Mesh& m, std::string& why) {
  const std::vector<uint32_t> idx = WeldedIndices(m);
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
    if (a == b || b == c || a == c) continue;  // collapsed at a pole
    ++edges[{a, b}];
    ++edges[{b, c}];
    ++edges[{c, a}];
  }
  // Triangles (0,1,2) and (2,1,3) share an edge properly, one using 1 to 2 and the other 2 to 1.
  // If one were flipped, both would use the same direction and its count would be 2.
  for (const auto& [e, n] : edges) {
    if (n != 1) {
      why = "directed edge used " + std::to_string(n) + " times";
      return false;
    }
    if (!edges.count({e.second, e.first})) {
      why = "edge without a twin (hole)";
      return false;
    }
  }
  return true;
}

// Sums the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// mesh the place of the origin does not matter, because parts outside the solid cancel; reversed
// winding makes the result negative.
float SignedVolume(const Mesh& m) {
  double v = 0;
  const auto& vs = m.Vertices();
  for (size_t t = 0; t + 2 < m.Indices().size(); t += 3) {
    const Vec3 a = vs[m.Indices()[t]].position, b = vs[m.Indices()[t + 1]].position,
               c = vs[m.Indices()[t + 2]].position;
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

class SolidMeshes : public ::testing::TestWithParam<Case> {};

TEST_P(SolidMeshes, AreClosedWithOutwardNormalsAndTheRightVolume) {
  const Case& c = GetParam();
  const MeshPtr m = c.make();
  ASSERT_GT(m->TriangleCount(), 0u);
  std::string why;
  EXPECT_TRUE(IsClosedAndConsistent(*m, why)) << c.name << ": " << why;
  // Outward winding gives a positive enclosed volume (divergence theorem).
  EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance) << c.name;
  const Vec3 centre = m->LocalBounds().Center();
  for (size_t t = 0; t + 2 < m->Indices().size(); t += 3) {
    const MeshVertex& a = m->Vertices()[m->Indices()[t]];
    const MeshVertex& b = m->Vertices()[m->Indices()[t + 1]];
    const MeshVertex& d = m->Vertices()[m->Indices()[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    // The cross product's length is twice the triangle's area. Collapsed triangles have no usable
    // direction, so they are left out.
    if (glm::length(face) < 1e-9f) continue;
    // The three corner normals are summed because on smooth surfaces they differ from the face
    // normal; only their overall direction has to agree with the winding.
    ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << t / 3;
    ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-3f) << c.name;
    // Pointing away from the centre is required only of convex shapes, since a correct normal in a
    // hollow may point towards it.
    if (c.convex) {
      ASSERT_GT(glm::dot(a.normal, (a.position + b.position + d.position) / 3.0f - centre), -1e-4f) << c.name;
    }
  }
}

// Expected volumes come from exact formulas: the ramp is half of 2 x 1 x 4, and the capsule's
// total height of 2 leaves a cylinder of length 1 between its caps. Flat-sided shapes get a tight
// tolerance, while round ones need more because flat facets only approximate the curve. The bean's
// 0.7 is a rough figure, accepted from about 0.46 to 0.95.
INSTANTIATE_TEST_SUITE_P(
    Generators, SolidMeshes,
    ::testing::Values(
        Case{"box", [] { return MeshBuilder::Box(Vec3(2, 1, 3)); }, 6.0f, 1e-4f, true},
        Case{"roundedbox", [] { return MeshBuilder::RoundedBox(Vec3(2, 1, 3), 0.25f, 4); },
             // The inner box (1.5 x 0.5 x 2.5) grown by a 0.25 ball: box + slabs + quarter cylinders + ball.
             1.875f + 2 * 0.25f * 5.75f + kPi * 0.0625f * 4.5f + 4.0f / 3 * kPi * 0.015625f, 0.02f, true},
        Case{"sphere", [] { return MeshBuilder::Sphere(1.0f, 48, 32); }, 4.0f / 3 * kPi, 0.02f, true},
        Case{"capsule", [] { return MeshBuilder::Capsule(0.5f, 2.0f, 48, 16); },
             kPi * 0.25f * 1.0f + 4.0f / 3 * kPi * 0.125f, 0.02f, true},
        Case{"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 64); }, kPi * 0.25f * 2.0f, 0.01f,
             true},
        Case{"hexprism", [] { return MeshBuilder::HexPrism(1.0f, 1.0f); }, 1.5f * std::sqrt(3.0f), 1e-4f,
             true},
        Case{"ramp", [] { return MeshBuilder::Ramp(2, 1, 4); }, 4.0f, 1e-4f, true},
        Case{"bean", [] { return MeshBuilder::Bean(0.5f, 1.4f); }, 0.7f, 0.35f, false}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(MeshBuilder, PlaneFacesUpAndIsOneSided) {
  const MeshPtr p = MeshBuilder::Plane(2, 3, 4);
  // Four cells along each side give 4 x 4 x 2 = 32 triangles.
  EXPECT_EQ(p->TriangleCount(), 32u);
  for (size_t t = 0; t + 2 < p->Indices().size(); t += 3) {
    const auto& v = p->Vertices();
    const Vec3 face = glm::cross(v[p->Indices()[t + 1]].position - v[p->Indices()[t]].position,
                                 v[p->Indices()[t + 2]].position - v[p->Indices()[t]].position);
    EXPECT_GT(face.y, 0.0f);
  }
  // Extents are half sizes, so a 2 by 3 plane gives 1 and 1.5.
  EXPECT_FLOAT_EQ(p->LocalBounds().Extents().x, 1.0f);
  EXPECT_FLOAT_EQ(p->LocalBounds().Extents().z, 1.5f);
}

TEST(MeshBuilder, BeanStandsOnItsFeetAndFacesForward) {
  const MeshPtr b = MeshBuilder::Bean(0.5f, 1.4f);
  // The origin lies at the feet, not at the middle, so the height runs from 0 to the full 1.4.
  EXPECT_NEAR(b->LocalBounds().min.y, 0.0f, 1e-4f);
  EXPECT_NEAR(b->LocalBounds().max.y, 1.4f, 1e-4f);
  // u = 0.5 is the front (+z), where the texture's centre column lands.
  for (const MeshVertex& v : b->Vertices())
    if (std::abs(v.uv.x - 0.5f) < 1e-4f && v.uv.y > 0.2f && v.uv.y < 0.8f) {
      EXPECT_GT(v.position.z, 0.1f);
    }
}

TEST(MeshBuilder, SharedMeshesByNameAndUnknownNamesListTheKnownOnes) {
  // Both lookups must yield the same mesh object, not two equal ones.
  EXPECT_EQ(MeshBuilder::Shared("box"), MeshBuilder::Shared("box"));
  // The exception is caught by hand because its text matters: it must name the unknown mesh and
  // also list known ones.
  try {
    MeshBuilder::Shared("torus");
    FAIL() << "no error for an unknown mesh";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("torus"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("hexprism"), std::string::npos);
  }
}

TEST(Mesh, RejectsIndicesOutOfRange) {
  // With a single vertex only index 0 is valid, so the 1 is out of range. The next case has valid
  // indices, but two of them cannot form a triangle.
  EXPECT_THROW(Mesh("bad", {MeshVertex{}}, {0, 0, 1}), std::invalid_argument);
  EXPECT_THROW(Mesh("bad", {MeshVertex{}}, {0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
