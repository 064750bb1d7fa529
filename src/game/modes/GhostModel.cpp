/*
 * Generates a ghost's body mesh from a formula and assembles the visible parts around it.
 * SheetPoint() gives the surface, SheetMesh() samples it into a grid once and keeps the result for
 * every later caller, and Build() hangs that mesh, the face and the shadow under the node. The
 * shape is made for a height of kTop, and each ghost's own Height is applied as a scale on the
 * "sheet" node.
 */
#include "game/modes/GhostModel.h"

#include <cmath>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadius = 1.1f;
constexpr float kTop = 3.0f;
constexpr int kSlices = 48;
constexpr int kRows = 28;
// With 28 rows the split falls at 0.42 * 28 = 11.76, so rows 0 to 11 form the dome and rows 12 to
// 28 the skirt.
constexpr float kDomeShare = 0.42f;  // of the rows

// The sheet as a surface P(phi, t): t = 0 at the top pole, 1 at the hem.
Vec3 SheetPoint(float phi, float t) {
  const float centre = kTop - kRadius;
  if (t <= kDomeShare) {
    // A quarter circle from the pole to the widest ring. At its end the radius is 1.1 and the
    // height 1.9, exactly where the skirt starts with s = 0, so the two pieces join without a
    // step.
    const float a = (t / kDomeShare) * (kPi / 2);
    const float r = kRadius * std::sin(a);
    return Vec3(r * std::sin(phi), centre + kRadius * std::cos(a), r * std::cos(phi));
  }
  const float s = (t - kDomeShare) / (1.0f - kDomeShare);
  // Six scallops round the hem, and a skirt that flares a little as it falls.
  const float hem = 0.35f + 0.22f * std::sin(6.0f * phi);
  // The square keeps the flare near zero at the join and lets it grow towards the hem, where the
  // radius is 1.1 * 1.22 = 1.34. The hem's own height swings between 0.13 and 0.57.
  const float r = kRadius * (1.0f + 0.22f * s * s);
  const float y = centre - s * (centre - hem);
  return Vec3(r * std::sin(phi), y, r * std::cos(phi));
}

engine::MeshRenderer* Part(engine::Node& parent, const char* name, const Vec3& pos, const Vec3& scale,
                           const engine::Color& color, const char* mesh = "sphere") {
  engine::Node* n = parent.CreateChild(name);
  n->GetTransform().SetLocalPose(pos, engine::Quat(1, 0, 0, 0), scale);
  auto* r = n->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::MeshBuilder::Shared(mesh));
  r->GetMaterial().color = color;
  r->castShadow = false;
  return r;
}

}  // namespace

std::shared_ptr<const engine::Mesh> GhostModel::SheetMesh() {
  static const std::shared_ptr<const engine::Mesh> mesh = [] {
    std::vector<engine::MeshVertex> v;
    std::vector<uint32_t> idx;
    const float dphi = 2 * kPi / kSlices;
    for (int k = 0; k <= kRows; ++k) {
      const float t = static_cast<float>(k) / kRows;
      // One column more than there are slices: the last repeats the first column's position so
      // that the texture coordinate can end at 1 instead of jumping back to 0.
      for (int s = 0; s <= kSlices; ++s) {
        const float phi = s * dphi - kPi;
        const Vec3 p = SheetPoint(phi, t);
        // The normal from the surface's two tangents, turned outwards (at the pole: straight up).
        const Vec3 tu = SheetPoint(phi + 0.01f, t) - SheetPoint(phi - 0.01f, t);
        // Clamping t keeps both samples on the surface; at the pole and the hem the difference
        // becomes one-sided.
        const Vec3 tv =
            SheetPoint(phi, std::min(1.0f, t + 0.01f)) - SheetPoint(phi, std::max(0.0f, t - 0.01f));
        Vec3 n = glm::cross(tu, tv);
        const Vec3 outward(std::sin(phi), k == 0 ? 4.0f : 0.2f, std::cos(phi));
        // At the pole the ring shrinks to a point, its tangent vanishes and the cross product says
        // nothing, so the outward direction stands in.
        if (glm::length(n) < 1e-6f || k == 0) n = outward;
        n = glm::normalize(n);
        if (glm::dot(n, outward) < 0) n = -n;
        v.push_back({p, n, Vec2(static_cast<float>(s) / kSlices, t)});
      }
    }
    const uint32_t row = kSlices + 1;
    for (uint32_t k = 0; k < static_cast<uint32_t>(kRows); ++k)
      for (uint32_t s = 0; s < static_cast<uint32_t>(kSlices); ++s) {
        // The cell's corners: a and b on the upper row, c and d below them. A row holds 49
        // vertices, so cell (k = 1, s = 0) uses 49, 50, 98 and 99.
        const uint32_t a = k * row + s, b = a + 1, c = a + row, d = c + 1;
        idx.insert(idx.end(), {a, b, d, a, d, c});
      }
    engine::MeshBuilder::OrientByNormals(v, idx);
    return std::make_shared<const engine::Mesh>("ghostsheet", std::move(v), std::move(idx));
  }();
  return mesh;
}

void GhostModel::VisitFields(engine::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("Color", Color);
  v.Visit("Height", Height);
  v.Visit("Hover", Hover);
}

void GhostModel::Awake() {
  Build();
}

void GhostModel::Build() {
  engine::Node& node = *GetNode();
  // Makes a repeated call harmless: the "sheet" child marks a ghost that is already built.
  if (node.Find("sheet")) return;
  // A Height of 4.5 gives k = 1.5. Hover is set on the sheet's position and is not scaled by it.
  const float k = Height / kTop;
  engine::Node* sheet = node.CreateChild("sheet");
  sheet->GetTransform().SetLocalPose(Vec3(0, Hover, 0), engine::Quat(1, 0, 0, 0), Vec3(k));
  auto* body = sheet->AddComponent<engine::MeshRenderer>();
  body->SetMesh(SheetMesh());
  engine::Material& m = body->GetMaterial();
  m.color = Color;
  m.transparent = Color.a < 1.0f;
  m.emission = 0.35f;
  body->castShadow = false;
  // Face parts sit on the sheet's front (+z), in its scaled frame.
  const engine::Color dark(0.08f, 0.07f, 0.16f, 1.0f);
  for (const auto& [name, x] : {std::pair{"eyeL", -0.4f}, std::pair{"eyeR", 0.4f}}) {
    engine::MeshRenderer* eye =
        Part(*sheet, name, Vec3(x * 1.05f, 2.2f, 1.12f), Vec3(0.42f, 0.6f, 0.16f), dark);
    // A child of the eye, so these offsets are multiplied by the eye's scale: -0.18 * 0.42 moves
    // it about 0.08 sideways. The same sign for both eyes puts the highlights on the same side.
    Part(*eye->GetNode(), "shine", Vec3(-0.18f, 0.22f, 0.42f), Vec3(0.35f, 0.28f, 0.35f),
         engine::Color(1, 1, 1, 1))
        ->GetMaterial()
        .emission = 0.6f;
  }
  Part(*sheet, "mouth", Vec3(0, 1.7f, 1.16f), Vec3(0.42f, 0.26f, 0.1f), dark);
  engine::Node* shadow = node.CreateChild("shadow");
  auto* blob = shadow->AddComponent<engine::BlobShadow>();
  // The shadow hangs under the node and not under the scaled sheet, so its radius needs k applied
  // here.
  blob->radius = 1.2f * k;
  blob->opacity = 0.35f;
}
