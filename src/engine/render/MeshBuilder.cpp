/*
 * Generates indexed triangle meshes for simple solids and planes. Each generator appends vertices
 * and triangles to a Builder, whose Finish step fixes the winding and moves the arrays into an
 * immutable Mesh. Generators may therefore list a triangle's corners in either direction, but the
 * normals they give must point outwards, since the winding is derived from them. Sphere, Capsule
 * and Bean only compute a profile and leave the surface to Lathe; the other shapes place their
 * vertices directly. Shared builds named shapes on first use and hands out the same object
 * afterwards.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one mesh under construction. Add returns the new vertex's index for use in Tri and
// Quad, and Quad expects its corners in order around the edge, because it splits along the a-c
// diagonal.
struct Builder {
  std::vector<MeshVertex> v;
  std::vector<uint32_t> i;
  uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    v.push_back({p, n, uv});
    return static_cast<uint32_t>(v.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  MeshPtr Finish(std::string name) {
    // Must run before the moves below, which leave the builder without its data; a builder makes
    // one mesh.
    MeshBuilder::OrientByNormals(v, i);
    return std::make_shared<const Mesh>(std::move(name), std::move(v), std::move(i));
  }
};

// A surface of revolution around y. `profile` runs from the bottom pole (radius 0) to the top pole (radius 0)
// as (radius, y) pairs; normals come from the profile's tangent so the shading stays smooth.
MeshPtr Lathe(std::string name, const std::vector<Vec2>& profile, int slices) {
  Builder b;
  const int n = static_cast<int>(profile.size());
  for (int k = 0; k < n; ++k) {
    Vec2 n2;
    if (k == 0)
      n2 = Vec2(0, -1);
    else if (k == n - 1)
      n2 = Vec2(0, 1);
    else {
      const Vec2 t = profile[k + 1] - profile[k - 1];
      // The tangent turned by a quarter, which points away from the axis when the profile climbs:
      // a vertical tangent (0, 1) gives the normal (1, 0). The poles are set by hand above because
      // they have a neighbour on one side only.
      n2 = glm::normalize(Vec2(t.y, -t.x));
    }
    // One column more than there are slices: the first and last share a position but carry u = 0
    // and u = 1, so the texture does not run backwards across the last slice.
    for (int s = 0; s <= slices; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(slices);
      const float phi = 2.0f * kPi * u - kPi;  // u = 0.5 faces +z, the seam is at the back
      const float sx = std::sin(phi), cz = std::cos(phi);
      b.Add(Vec3(profile[k].x * sx, profile[k].y, profile[k].x * cz),
            glm::normalize(Vec3(n2.x * sx, n2.y, n2.x * cz)),
            Vec2(u, static_cast<float>(k) / static_cast<float>(n - 1)));
    }
  }
  const int row = slices + 1;
  for (int k = 0; k + 1 < n; ++k)
    for (int s = 0; s < slices; ++s) {
      // a and bb lie on row k, d and c above them on row k + 1.
      const uint32_t a = k * row + s, bb = a + 1, c = a + row + 1, d = a + row;
      if (k == 0)
        b.Tri(a, c, d);  // the bottom pole row collapses to a point: one triangle per slice
      else if (k + 2 == n)
        b.Tri(a, bb, c);
      else
        b.Quad(a, bb, c, d);
    }
  return b.Finish(std::move(name));
}

}  // namespace

// Compares the cross product of two edges with the sum of the corner normals and swaps the last
// two indices when they oppose. A triangle without area gives 0 and stays as it is. Indices are
// used before Mesh checks them, so they must already be in range.
void MeshBuilder::OrientByNormals(const std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const MeshVertex& a = vertices[indices[t]];
    const MeshVertex& b = vertices[indices[t + 1]];
    const MeshVertex& c = vertices[indices[t + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(indices[t + 1], indices[t + 2]);
  }
}

MeshPtr MeshBuilder::Box(Vec3 size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  // Each face: normal, and the two in-plane axes.
  const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                            {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], w = f[2];
    // Multiplied per component, so only the face's own axis remains: size (2, 4, 6) puts the +x
    // face at x = 1, with du = (0, 0, 3) and dw = (0, 2, 0). Each face adds its own four vertices
    // to keep its normal flat.
    const Vec3 c = n * h;
    const Vec3 du = u * h, dw = w * h;
    const uint32_t a = b.Add(c - du - dw, n, {0, 0});
    const uint32_t bb = b.Add(c + du - dw, n, {1, 0});
    const uint32_t cc = b.Add(c + du + dw, n, {1, 1});
    const uint32_t d = b.Add(c - du + dw, n, {0, 1});
    b.Quad(a, bb, cc, d);
  }
  return b.Finish("box");
}

MeshPtr MeshBuilder::RoundedBox(Vec3 size, float radius, int segments) {
  segments = std::max(1, segments);
  const Vec3 h = size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  // The box that remains after taking the radius off every side; the surface lies at distance r
  // from it.
  const Vec3 inner = h - Vec3(r);
  // Grid coordinates along one axis of half length `half`: dense over the rounded parts, one span across the
  // flat.
  auto ticks = [&](float half, float in) {
    std::vector<float> t;
    // With half 0.5, in 0.35 and 3 segments the ticks are -0.5, -0.45, -0.4, -0.35, then 0.35,
    // 0.4, 0.45, 0.5.
    for (int s = 0; s <= segments; ++s) t.push_back(-half + (half - in) * static_cast<float>(s) / segments);
    for (int s = 0; s <= segments; ++s) t.push_back(in + (half - in) * static_cast<float>(s) / segments);
    // Ticks coincide when the radius is 0 (all of one end) or reaches half the edge (the two
    // middle ones); keeping them would create quads without area.
    t.erase(std::unique(t.begin(), t.end(), [](float a, float c) { return std::abs(a - c) < 1e-7f; }),
            t.end());
    return t;
  };
  Builder b;
  // Normal axis, then the two in-plane axes. Each row appears twice: even f is the positive side,
  // odd f the negative one.
  const int axes[6][3] = {{0, 2, 1}, {0, 2, 1}, {1, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    const int na = axes[f][0], ua = axes[f][1], wa = axes[f][2];
    const float sign = (f % 2 == 0) ? 1.0f : -1.0f;
    const std::vector<float> tu = ticks(h[ua], inner[ua]);
    const std::vector<float> tw = ticks(h[wa], inner[wa]);
    const uint32_t base = static_cast<uint32_t>(b.v.size());
    for (size_t iw = 0; iw < tw.size(); ++iw)
      for (size_t iu = 0; iu < tu.size(); ++iu) {
        Vec3 q(0);
        q[na] = sign * h[na];
        q[ua] = tu[iu];
        q[wa] = tw[iw];
        // The nearest point of the inner box gives the direction to push along. In a unit box with
        // radius 0.15, q = (0.5, 0.5, 0) has core (0.35, 0.35, 0) and moves to about (0.456,
        // 0.456, 0). On the flat part the point stays where it was. The result depends on q alone,
        // so neighbouring faces meet without a gap.
        const Vec3 core = glm::clamp(q, -inner, inner);
        Vec3 n = q - core;
        const float len = glm::length(n);
        Vec3 p = q;
        if (len > 1e-7f) {
          n /= len;
          p = core + n * r;
        } else {
          // Radius 0 leaves no offset to normalize, so the plain face normal is used.
          n = Vec3(0);
          n[na] = sign;
        }
        b.Add(p, n, Vec2((tu[iu] / h[ua]) * 0.5f + 0.5f, (tw[iw] / h[wa]) * 0.5f + 0.5f));
      }
    const uint32_t row = static_cast<uint32_t>(tu.size());
    for (uint32_t iw = 0; iw + 1 < tw.size(); ++iw)
      for (uint32_t iu = 0; iu + 1 < row; ++iu) {
        const uint32_t a = base + iw * row + iu;
        b.Quad(a, a + 1, a + row + 1, a + row);
      }
  }
  return b.Finish("roundedbox");
}

MeshPtr MeshBuilder::Sphere(float radius, int slices, int stacks) {
  std::vector<Vec2> profile;
  // Two stacks are the least that leave a ring between the poles.
  stacks = std::max(2, stacks);
  for (int k = 0; k <= stacks; ++k) {
    const float a = -kPi / 2 + kPi * static_cast<float>(k) / stacks;
    profile.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  // The cosine of a rounded quarter turn is not exactly 0, so the poles are pinned to the axis,
  // where Lathe expects them.
  profile.front().x = profile.back().x = 0.0f;
  return Lathe("sphere", profile, std::max(3, slices));
}

MeshPtr MeshBuilder::Capsule(float radius, float height, int slices, int stacksPerCap) {
  // Half the straight part: radius 0.5 and height 2 give 0.5. A height below twice the radius
  // gives 0, and the result is a sphere of that radius, taller than asked.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  stacksPerCap = std::max(1, stacksPerCap);
  std::vector<Vec2> profile;
  for (int k = 0; k <= stacksPerCap; ++k) {
    const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(k) / stacksPerCap;
    profile.emplace_back(radius * std::cos(a), -half + radius * std::sin(a));
  }
  // Starts at angle 0 again, so there are two rings of full radius; the band between them is the
  // straight side.
  for (int k = 0; k <= stacksPerCap; ++k) {
    const float a = (kPi / 2) * static_cast<float>(k) / stacksPerCap;
    profile.emplace_back(radius * std::cos(a), half + radius * std::sin(a));
  }
  profile.front().x = profile.back().x = 0.0f;
  return Lathe("capsule", profile, std::max(3, slices));
}

MeshPtr MeshBuilder::Bean(float radius, float height, int slices, int stacks) {
  // A superellipse-like profile: fuller at the bottom (belly), slightly narrower shoulders, round head.
  std::vector<Vec2> profile;
  stacks = std::max(4, stacks);
  for (int k = 0; k <= stacks; ++k) {
    const float t = static_cast<float>(k) / stacks;  // 0 bottom .. 1 top
    const float a = -kPi / 2 + kPi * t;
    const float y = (std::sin(a) * 0.5f + 0.5f) * height;
    // Shifts the width downwards: the factor is about 1.03 at t = 0.25 and 0.98 at t = 0.75.
    const float belly = 1.0f + 0.08f * std::sin(kPi * t) - 0.10f * t;
    // A power below 1 raises the cosine, making the outline fuller than an ellipse: 0.5 becomes
    // about 0.57.
    profile.emplace_back(radius * std::pow(std::cos(a), 0.8f) * belly, y);
  }
  // Also needed because the cosine can round to just below 0 at the ends, where pow with a
  // fractional exponent gives NaN.
  profile.front().x = profile.back().x = 0.0f;
  return Lathe("bean", profile, std::max(3, slices));
}

MeshPtr MeshBuilder::Cylinder(float radius, float height, int slices) {
  slices = std::max(3, slices);
  Builder b;
  const float h = height * 0.5f;
  for (int s = 0; s <= slices; ++s) {
    const float u = static_cast<float>(s) / slices;
    const float phi = 2.0f * kPi * u;
    const Vec3 n(std::sin(phi), 0, std::cos(phi));
    b.Add(Vec3(n.x * radius, -h, n.z * radius), n, {u, 0});
    b.Add(Vec3(n.x * radius, h, n.z * radius), n, {u, 1});
  }
  for (int s = 0; s < slices; ++s) {
    // Side vertices come in pairs, bottom even and top odd, so slice 0 uses 0, 2, 3, 1.
    const uint32_t a = 2 * s;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  // The caps get vertices of their own, since their normals differ from the side's. Both fans run
  // the same way round, and Finish flips the bottom one.
  for (float sign : {-1.0f, 1.0f}) {
    const Vec3 n(0, sign, 0);
    const uint32_t c = b.Add(Vec3(0, sign * h, 0), n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= slices; ++s) {
      const float phi = 2.0f * kPi * static_cast<float>(s) / slices;
      b.Add(Vec3(std::sin(phi) * radius, sign * h, std::cos(phi) * radius), n,
            {0.5f + 0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)});
    }
    for (int s = 0; s < slices; ++s) b.Tri(c, first + s, first + s + 1);
  }
  return b.Finish("cylinder");
}

MeshPtr MeshBuilder::HexPrism(float radius, float height) {
  Builder b;
  const float h = height * 0.5f;
  auto corner = [&](int k) {
    // Corners are 60 degrees apart, starting at +z; k = 6 comes back to corner 0, which closes the
    // last side.
    const float phi = kPi / 3.0f * static_cast<float>(k);
    return Vec2(std::sin(phi) * radius, std::cos(phi) * radius);
  };
  for (int k = 0; k < 6; ++k) {
    const Vec2 c0 = corner(k), c1 = corner(k + 1);
    // The direction to the middle of the side is its normal, shared by all four corners for flat
    // shading.
    const Vec2 mid = glm::normalize((c0 + c1) * 0.5f);
    const Vec3 n(mid.x, 0, mid.y);
    const uint32_t a = b.Add(Vec3(c0.x, -h, c0.y), n, {0, 0});
    const uint32_t bb = b.Add(Vec3(c1.x, -h, c1.y), n, {1, 0});
    const uint32_t c = b.Add(Vec3(c1.x, h, c1.y), n, {1, 1});
    const uint32_t d = b.Add(Vec3(c0.x, h, c0.y), n, {0, 1});
    b.Quad(a, bb, c, d);
  }
  for (float sign : {-1.0f, 1.0f}) {
    const Vec3 n(0, sign, 0);
    const uint32_t c = b.Add(Vec3(0, sign * h, 0), n, {0.5f, 0.5f});
    for (int k = 0; k < 6; ++k) {
      const Vec2 c0 = corner(k), c1 = corner(k + 1);
      const uint32_t p0 = b.Add(Vec3(c0.x, sign * h, c0.y), n, c0 / (2 * radius) + 0.5f);
      const uint32_t p1 = b.Add(Vec3(c1.x, sign * h, c1.y), n, c1 / (2 * radius) + 0.5f);
      b.Tri(c, p0, p1);
    }
  }
  return b.Finish("hexprism");
}

MeshPtr MeshBuilder::Plane(float width, float depth, int subdivisions) {
  subdivisions = std::max(1, subdivisions);
  Builder b;
  const int row = subdivisions + 1;
  for (int z = 0; z <= subdivisions; ++z)
    for (int x = 0; x <= subdivisions; ++x) {
      const float u = static_cast<float>(x) / subdivisions, w = static_cast<float>(z) / subdivisions;
      b.Add(Vec3((u - 0.5f) * width, 0, (w - 0.5f) * depth), Vec3(0, 1, 0), {u, w});
    }
  for (int z = 0; z < subdivisions; ++z)
    for (int x = 0; x < subdivisions; ++x) {
      // Vertices are stored row by row along x. With 2 subdivisions a row has 3, so cell x = 1, z
      // = 1 uses 4, 5, 8, 7.
      const uint32_t a = z * row + x;
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
  return b.Finish("plane");
}

MeshPtr MeshBuilder::Ramp(float width, float height, float depth) {
  Builder b;
  const float x = width * 0.5f, z = depth * 0.5f;
  const Vec3 p0(-x, 0, -z), p1(x, 0, -z), p2(x, 0, z), p3(-x, 0, z), p4(-x, height, z), p5(x, height, z);
  auto quad = [&](Vec3 a, Vec3 bb, Vec3 c, Vec3 d, Vec3 n) {
    n = glm::normalize(n);
    // C++ may evaluate these Add calls in any order, so the storage order can vary, but each index
    // still reaches its own corner.
    b.Quad(b.Add(a, n, {0, 0}), b.Add(bb, n, {1, 0}), b.Add(c, n, {1, 1}), b.Add(d, n, {0, 1}));
  };
  quad(p0, p1, p2, p3, {0, -1, 0});           // bottom
  quad(p3, p2, p5, p4, {0, 0, 1});            // back wall
  // The slope climbs along (0, height, depth); the dot product with this normal is 0, and its
  // positive y points up and out.
  quad(p0, p1, p5, p4, {0, depth, -height});  // slope
  const Vec3 nl(-1, 0, 0), nr(1, 0, 0);
  b.Tri(b.Add(p0, nl, {0, 0}), b.Add(p3, nl, {1, 0}), b.Add(p4, nl, {1, 1}));
  b.Tri(b.Add(p1, nr, {0, 0}), b.Add(p2, nr, {1, 0}), b.Add(p5, nr, {1, 1}));
  return b.Finish("ramp");
}

MeshPtr MeshBuilder::Shared(std::string_view name) {
  // Holds a reference to each mesh until the program ends, so a name keeps one object and one mesh
  // id. The transparent comparator allows lookups by string_view without building a string.
  static std::map<std::string, MeshPtr, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  MeshPtr m;
  if (name == "box")
    m = Box();
  else if (name == "roundedbox")
    m = RoundedBox(Vec3(1), 0.15f, 3);
  else if (name == "sphere")
    m = Sphere();
  else if (name == "capsule")
    m = Capsule(0.5f, 2.0f);
  else if (name == "cylinder")
    m = Cylinder();
  else if (name == "hexprism")
    m = HexPrism();
  else if (name == "plane")
    m = Plane(10, 10, 1);
  else if (name == "quad")
    m = Plane(1, 1, 1);
  else if (name == "ramp")
    m = Ramp();
  else if (name == "bean")
    m = Bean();
  else
    throw std::invalid_argument(
        "unknown mesh '" + std::string(name) +
        "' (known: box, roundedbox, sphere, capsule, cylinder, hexprism, plane, quad, ramp, bean)");
  // Unknown names have thrown by now, so only real meshes enter the cache.
  cache.emplace(std::string(name), m);
  return m;
}

}  // namespace engine
