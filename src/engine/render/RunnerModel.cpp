/*
 * Assembles a runner from scaled primitive meshes as a tree of child nodes. Build makes the skin
 * material, the body, the face and the limbs, lets Accessory hang the role's extras on the body,
 * and finally adds the components the node still lacks. The meshes live in one shared set, while
 * materials are made anew for each runner, so recolouring one leaves the others alone. Awake calls
 * Build only when the node has no "body" yet.
 */
#include "engine/render/RunnerModel.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/RunnerRig.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Node.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Accessories take kBodyHeight as the top of the head in body space. The body pivot sits kHip
// above the feet, so the head ends at 0.38 + 1.3 = 1.68.
constexpr float kBodyRadius = 0.5f;
constexpr float kBodyHeight = 1.3f;
constexpr float kHip = 0.38f;

// Sphere, cone and box get their final size from the scale given to Part. The arms and legs use
// limb and leg at scale 1, so changing those dimensions changes the runner directly.
struct Parts {
  MeshPtr bean = MeshBuilder::Bean(kBodyRadius, kBodyHeight, 24, 16);
  MeshPtr sphere = MeshBuilder::Sphere(0.5f, 14, 10);
  MeshPtr limb = MeshBuilder::Capsule(0.12f, 0.5f, 12, 4);
  MeshPtr leg = MeshBuilder::Capsule(0.14f, 0.48f, 12, 4);
  MeshPtr cone = MeshBuilder::Cylinder(0.5f, 1.0f, 16);
  MeshPtr box = MeshBuilder::RoundedBox(Vec3(1), 0.2f, 3);
};
// The set is built on the first call and then reused, so runners share mesh pointers, which the
// renderer needs to batch them into instanced draws.
const Parts& P() {
  static const Parts p;
  return p;
}

// Position, rotation and scale are relative to the parent, so a part follows whatever pivot it
// hangs from. Angles are in degrees.
Node* Part(Node& parent, const char* name, const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos, Vec3 scale,
           Vec3 euler = Vec3(0)) {
  Node* n = parent.CreateChild(name);
  n->GetTransform().SetLocalPose(pos, EulerToQuat(euler), scale);
  auto* r = n->AddComponent<MeshRenderer>();
  r->SetMesh(mesh);
  r->SetSharedMaterial(mat);
  return n;
}

MaterialPtr Solid(Color c, float emission = 0.0f) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->emission = emission;
  return m;
}

// The "acc" node is created for every role, and stays empty for 1000 and for families without a
// case.
void Accessory(Node& body, int roleId, const MaterialPtr& skin) {
  const int family = roleId / 1000;
  const float top = kBodyHeight;
  Node* acc = body.CreateChild("acc");
  const Parts& p = P();
  const auto white = Solid(Color(1, 1, 1, 1));
  const auto gold = Solid(Color(1.0f, 0.80f, 0.15f, 1), 0.1f);
  const auto pink = Solid(Color(1.0f, 0.55f, 0.7f, 1));
  const auto dark = Solid(Color(0.15f, 0.15f, 0.2f, 1));
  switch (family) {
    case 1:
      if (roleId == 1001) {  // antenna with a bobble
        Part(*acc, "stalk", p.limb, dark, Vec3(0, top + 0.12f, 0), Vec3(0.25f, 0.6f, 0.25f));
        Part(*acc, "bobble", p.sphere, gold, Vec3(0, top + 0.32f, 0), Vec3(0.22f));
      } else if (roleId == 1002) {  // propeller cap
        Part(*acc, "cap", p.sphere, skin, Vec3(0, top - 0.05f, 0), Vec3(0.7f, 0.3f, 0.7f));
        Part(*acc, "blade", p.box, gold, Vec3(0, top + 0.12f, 0), Vec3(0.8f, 0.04f, 0.12f));
      }
      break;
    case 2:  // cat ears
      // The sign s mirrors x and tilt together: the left ear gets x -0.24 and +22 degrees, the
      // right one 0.24 and -22.
      for (float s : {-1.0f, 1.0f}) {
        Part(*acc, s < 0 ? "earL" : "earR", p.cone, skin, Vec3(0.24f * s, top - 0.1f, 0),
             Vec3(0.24f, 0.3f, 0.1f), Vec3(0, 0, -22 * s));
        // Moved 0.04 towards +z, the side the runner faces, so the pink shows in front of the ear
        // instead of vanishing inside it.
        Part(*acc, s < 0 ? "innerL" : "innerR", p.cone, pink, Vec3(0.24f * s, top - 0.1f, 0.04f),
             Vec3(0.13f, 0.2f, 0.06f), Vec3(0, 0, -22 * s));
      }
      break;
    case 3:  // round bear ears
      for (float s : {-1.0f, 1.0f})
        Part(*acc, s < 0 ? "earL" : "earR", p.sphere, skin, Vec3(0.3f * s, top - 0.12f, 0),
             Vec3(0.3f, 0.3f, 0.14f));
      break;
    case 4:  // crown
      Part(*acc, "band", p.cone, gold, Vec3(0, top + 0.02f, 0), Vec3(0.46f, 0.14f, 0.46f));
      for (int k = 0; k < 5; ++k) {
        // Five spikes at 72 degree steps around the band, starting at the front: k = 0 gives x 0,
        // z 0.2, and k = 1 gives x 0.19, z 0.06.
        const float a = 72.0f * k * kDeg2Rad;
        Part(*acc, "spike", p.sphere, gold, Vec3(0.2f * std::sin(a), top + 0.13f, 0.2f * std::cos(a)),
             Vec3(0.1f));
      }
      break;
    case 5:  // unicorn horn
      Part(*acc, "horn", p.cone, gold, Vec3(0, top + 0.08f, 0.16f), Vec3(0.12f, 0.32f, 0.12f),
           Vec3(-20, 0, 0));
      break;
    case 6:  // chick tuft
      // The three strands fan out from the middle: k = -1 leans by +25 degrees, 0 stands upright,
      // 1 leans by -25.
      for (int k = -1; k <= 1; ++k)
        Part(*acc, "tuft", p.sphere, skin, Vec3(0.06f * k, top + 0.04f, 0), Vec3(0.1f, 0.32f, 0.1f),
             Vec3(0, 0, -25.0f * k));
      Part(*acc, "beak", p.sphere, gold, Vec3(0, 0.78f, kBodyRadius - 0.02f), Vec3(0.2f, 0.1f, 0.18f));
      break;
    case 7:  // frog: eyes on stalks are added as bumps on top
      // These bumps belong to the raised eyes that Build places at y 1.22, z 0.2 for this family;
      // move both together.
      for (float s : {-1.0f, 1.0f})
        Part(*acc, s < 0 ? "bumpL" : "bumpR", p.sphere, skin, Vec3(0.2f * s, top - 0.05f, 0.1f), Vec3(0.3f));
      break;
    case 8:  // robot: visor and antenna
      Part(*acc, "visor", p.box, dark, Vec3(0, 0.98f, 0.3f), Vec3(0.7f, 0.3f, 0.3f));
      Part(*acc, "stalk", p.limb, white, Vec3(0.2f, top + 0.08f, 0), Vec3(0.2f, 0.5f, 0.2f));
      Part(*acc, "light", p.sphere, Solid(Color(1, 0.2f, 0.2f, 1), 0.6f), Vec3(0.2f, top + 0.25f, 0),
           Vec3(0.12f));
      break;
    default:
      break;
  }
}

}  // namespace

const std::vector<int>& RunnerModel::DrawableRoles() {
  static const std::vector<int> ids = {1000, 1001, 1002, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
  return ids;
}

std::string RunnerModel::DefaultTexture(int roleId) {
  const std::string id = std::to_string(roleId);
  // Role 1001 gives "Texture/Skins/1001/1001001001".
  return "Texture/Skins/" + id + "/" + id + "001001";
}

// Adds parts without looking for existing ones, so the node must not hold a model already; Awake
// makes that check itself, and BuildAll passes fresh nodes.
void RunnerModel::Build(Node& node, int roleId) {
  const Parts& p = P();
  auto skin = std::make_shared<Material>();
  skin->mainTexture = DefaultTexture(roleId);
  const auto white = Solid(Color(1, 1, 1, 1), 0.15f);
  const auto pupil = Solid(Color(0.06f, 0.06f, 0.1f, 1));
  const auto shine = Solid(Color(1, 1, 1, 1), 0.8f);

  Node* body = node.CreateChild("body");
  body->GetTransform().SetLocalPosition(Vec3(0, kHip, 0));
  Node* mat = body->CreateChild("mat");
  auto* r = mat->AddComponent<MeshRenderer>();
  r->SetMesh(p.bean);
  r->SetSharedMaterial(skin);

  // Big eyes on the front of the head; family 7 (frog) carries them higher, family 8 behind a visor.
  const int family = roleId / 1000;
  // Accessory parts for families 7 and 8 are positioned to match these eye heights.
  const float eyeY = family == 7 ? kBodyHeight - 0.08f : 0.98f;
  const float eyeZ = family == 7 ? 0.2f : kBodyRadius * 0.84f;
  const float eyeSize = family == 7 ? 0.26f : (roleId == 1002 ? 0.3f : 0.27f);
  if (family != 8) {
    for (float s : {-1.0f, 1.0f}) {
      Node* eye = body->CreateChild(s < 0 ? "eyeL" : "eyeR");
      eye->GetTransform().SetLocalPosition(Vec3(0.17f * s, eyeY, eyeZ));
      Part(*eye, "white", p.sphere, white, Vec3(0), Vec3(eyeSize, eyeSize * 1.15f, eyeSize * 0.6f));
      // Pupil and shine are each pushed further forward than the layer beneath, in proportion to
      // eyeSize, so that they poke through its surface at any eye size.
      Part(*eye, "pupil", p.sphere, pupil, Vec3(0.01f * s, -0.01f, eyeSize * 0.22f),
           Vec3(eyeSize * 0.55f, eyeSize * 0.65f, eyeSize * 0.3f));
      // The x offset is not multiplied by s, so the highlight falls on the same side of both eyes,
      // as from a single light.
      Part(*eye, "shine", p.sphere, shine, Vec3(0.03f, 0.045f, eyeSize * 0.33f), Vec3(eyeSize * 0.18f));
    }
  } else {
    for (float s : {-1.0f, 1.0f}) {
      Node* eye = body->CreateChild(s < 0 ? "eyeL" : "eyeR");
      // Same height as the visor, and far enough forward in z for the glow to show at its front.
      eye->GetTransform().SetLocalPosition(Vec3(0.15f * s, 0.98f, 0.46f));
      Part(*eye, "glow", p.sphere, Solid(Color(0.3f, 1.0f, 0.95f, 1), 0.9f), Vec3(0),
           Vec3(0.14f, 0.1f, 0.05f));
    }
  }
  // A small smile.
  Part(*body, "mouth", p.sphere, pupil, Vec3(0, 0.76f, kBodyRadius * 0.93f), Vec3(0.14f, 0.05f, 0.04f));

  for (float s : {-1.0f, 1.0f}) {
    Node* arm = body->CreateChild(s < 0 ? "armL" : "armR");
    arm->GetTransform().SetLocalPosition(Vec3(0.47f * s, 0.62f, 0.0f));
    Part(*arm, "limb", p.limb, skin, Vec3(0.04f * s, -0.2f, 0), Vec3(1), Vec3(0, 0, -10 * s));
    Part(*arm, "hand", p.sphere, white, Vec3(0.08f * s, -0.45f, 0), Vec3(0.2f));
    Node* leg = node.CreateChild(s < 0 ? "legL" : "legR");
    // Legs hang from the node, not the body, so they do not follow the body's motion and must add
    // kHip themselves. The pivot is at 0.48, which puts the foot centre 0.44 lower, at 0.04.
    leg->GetTransform().SetLocalPosition(Vec3(0.2f * s, kHip + 0.1f, 0));
    Part(*leg, "limb", p.leg, skin, Vec3(0, -0.26f, 0), Vec3(1));
    Part(*leg, "foot", p.sphere, white, Vec3(0, -0.44f, 0.06f), Vec3(0.26f, 0.16f, 0.34f));
  }
  Accessory(*body, roleId, skin);

  // A component already on the node is kept with its settings instead of being doubled.
  if (!node.GetComponent<Animator>()) node.AddComponent<Animator>();
  if (!node.GetComponent<RunnerRig>()) node.AddComponent<RunnerRig>();
  if (!node.GetComponent<BlobShadow>()) node.AddComponent<BlobShadow>();
}

void RunnerModel::BuildAll(Node& parent) {
  for (int id : DrawableRoles()) {
    Node* child = parent.CreateChild(std::to_string(id));
    Build(*child, id);
  }
}

void RunnerModel::Awake() {
  // A later change of roleId does not rebuild the model, because this runs only on waking.
  if (!GetNode()->Find("body")) Build(*GetNode(), roleId);
}

void RunnerModel::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Visit("RoleId", roleId);
}

}  // namespace engine
