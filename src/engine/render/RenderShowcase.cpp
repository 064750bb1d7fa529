/*
 * Fills a scene with a set layout for the renderer to draw: camera and sky, sun, course, posed
 * runners, a confetti burst and, if asked, a HUD. Build() runs these steps in that order and
 * returns plain pointers to the nodes a caller wants later. Piece() makes the course meshes, while
 * UiNode() is the base on which Sprite() and Label() put an image or a text. Places, colours and
 * poses follow from loop indices and constants, so equal options give an equal layout.
 */
#include "engine/render/RenderShowcase.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RunnerModel.h"
#include "engine/render/Skybox.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The mesh is shared between pieces, but the colour is not: the non-const GetMaterial() first
// gives the renderer its own copy of the pristine material, so tinting one piece leaves the others
// alone. Colour travels per instance, so differently tinted pieces of one mesh can still share a
// draw call.
MeshRenderer* Piece(Scene& scene, Node* parent, const char* name, MeshPtr mesh, Vec3 pos, Color color,
                    Vec3 euler = Vec3(0)) {
  Node* n = scene.CreateNode(name, parent);
  n->GetTransform().SetLocalPosition(pos);
  n->GetTransform().SetLocalEulerAngles(euler);
  auto* r = n->AddComponent<MeshRenderer>();
  r->SetMesh(std::move(mesh));
  r->GetMaterial().color = color;
  return r;
}

// Both anchors take the same point, so the element does not stretch with its parent and `size` is
// its full size. With the pivot in the middle, `pos` is the offset from that anchor point to the
// element's centre.
Node* UiNode(Scene& scene, Node* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
  Node* n = scene.CreateNode(name, parent);
  RectTransform& rt = RectTransform::Of(*n);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = Vec2(0.5f);
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(pos);
  return n;
}

Image* Sprite(Scene& scene, Node* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
              const char* sprite, Image::Type type = Image::Type::Sliced, Color color = Color(1)) {
  Node* n = UiNode(scene, parent, name, anchor, pos, size);
  auto* img = n->AddComponent<Image>();
  img->sprite = sprite;
  img->type = type;
  img->color = color;
  return img;
}

// The outline is a second component on the text's own node. Callers turn it off for dark text on a
// light panel and for the tip, which gets a drop shadow instead.
Text* Label(Scene& scene, Node* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
            const std::string& text, int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter,
            bool outline = true) {
  Node* n = UiNode(scene, parent, name, anchor, pos, size);
  auto* t = n->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = align;
  if (outline) {
    auto* o = n->AddComponent<Outline>();
    o->effectColor = Color(0.15f, 0.1f, 0.35f, 0.9f);
    o->effectDistance = Vec2(2.5f, -2.5f);
  }
  return t;
}

void BuildHud(Scene& scene, Node* canvasNode) {
  const Vec2 top(0.5f, 1.0f), topLeft(0, 1), topRight(1, 1), bottomLeft(0, 0), bottomRight(1, 0),
      centre(0.5f, 0.5f);
  // Round timer and progress.
  Sprite(scene, canvasNode, "timer", top, Vec2(0, -70), Vec2(360, 100), "Atlas/commonAtlas/panel_dark");
  Label(scene, canvasNode, "timerText", top, Vec2(0, -66), Vec2(340, 90), "01:28", 64,
        Color(1, 0.92f, 0.3f, 1));
  Sprite(scene, canvasNode, "progressBg", top, Vec2(0, -160), Vec2(700, 44), "Atlas/commonAtlas/bar_bg");
  // Same centre as the background but 10 units smaller each way (690 x 34 in 700 x 44), which
  // leaves a 5 unit rim around the bar.
  auto* fill = Sprite(scene, canvasNode, "progress", top, Vec2(0, -160), Vec2(690, 34),
                      "Atlas/commonAtlas/bar_fill", Image::Type::Filled);
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0.62f;
  // Qualified count, with rich text.
  Sprite(scene, canvasNode, "qualifyBg", topLeft, Vec2(250, -80), Vec2(440, 110), "Atlas/commonAtlas/panel");
  Label(scene, canvasNode, "qualify", topLeft, Vec2(250, -80), Vec2(420, 100),
        "晋级 <color=#ff4f93><size=60>7</size></color>/10  Qualified", 40, Color(0.25f, 0.2f, 0.45f, 1),
        TextAnchor::MiddleCenter, false);
  // Coins and gems.
  Sprite(scene, canvasNode, "coinBg", topRight, Vec2(-230, -70), Vec2(300, 84),
         "Atlas/commonAtlas/panel_dark");
  // The counter is laid out by hand from the right edge: the panel covers x -380 to -80, the icon
  // -376 to -304 and the text box -300 to -100. Move or widen one and the others need checking.
  // The gem row repeats these numbers 100 units lower.
  Sprite(scene, canvasNode, "coin", topRight, Vec2(-340, -70), Vec2(72, 72), "Atlas/commonAtlas/coin",
         Image::Type::Simple);
  Label(scene, canvasNode, "coinText", topRight, Vec2(-200, -70), Vec2(200, 80), "12,580", 44,
        Color(1, 1, 1, 1));
  Sprite(scene, canvasNode, "gemBg", topRight, Vec2(-230, -170), Vec2(300, 84),
         "Atlas/commonAtlas/panel_dark");
  Sprite(scene, canvasNode, "gem", topRight, Vec2(-340, -170), Vec2(72, 72), "Atlas/commonAtlas/gem",
         Image::Type::Simple);
  Label(scene, canvasNode, "gemText", topRight, Vec2(-200, -170), Vec2(200, 80), "368", 44,
        Color(1, 1, 1, 1));
  // Jump button with a radial cool-down, and the joystick area.
  Sprite(scene, canvasNode, "jump", bottomRight, Vec2(-200, 200), Vec2(220, 220),
         "Atlas/commonAtlas/btn_yellow");
  auto* cd = Sprite(scene, canvasNode, "jumpCool", bottomRight, Vec2(-200, 200), Vec2(200, 200),
                    "Atlas/commonAtlas/circle", Image::Type::Filled, Color(1, 1, 1, 0.55f));
  cd->fillMethod = Image::FillMethod::Radial360;
  cd->fillAmount = 0.35f;
  Label(scene, canvasNode, "jumpText", bottomRight, Vec2(-200, 200), Vec2(220, 100), "跳 Jump", 46,
        Color(1, 1, 1, 1));
  Sprite(scene, canvasNode, "stick", bottomLeft, Vec2(230, 230), Vec2(280, 280), "Atlas/commonAtlas/circle",
         Image::Type::Simple, Color(1, 1, 1, 0.45f));
  // Centred (30, 20) away from the stick's own centre, so the joystick looks pushed up and to the
  // right.
  Sprite(scene, canvasNode, "knob", bottomLeft, Vec2(260, 250), Vec2(120, 120), "Atlas/commonAtlas/circle",
         Image::Type::Simple, Color(0.55f, 0.8f, 1.0f, 1));
  // A fading notice inside a canvas group.
  Node* notice = UiNode(scene, canvasNode, "notice", centre, Vec2(0, 180), Vec2(900, 120));
  notice->AddComponent<CanvasGroup>()->alpha = 0.9f;
  auto* nb = notice->AddComponent<Image>();
  nb->sprite = "Atlas/commonAtlas/tag";
  nb->type = Image::Type::Sliced;
  // Parented to the notice and not to the canvas, so that the group's alpha covers the text as
  // well as the tag behind it.
  Label(scene, notice, "noticeText", centre, Vec2(0, 0), Vec2(880, 110),
        "第一关：冲向终点！ Race to the goal!", 50, Color(1, 1, 1, 1));
  // Traditional Chinese line, plain (no outline), with a drop shadow.
  auto* tc = Label(scene, canvasNode, "tip", Vec2(0.5f, 0), Vec2(0, 70), Vec2(1100, 70),
                   "繁體中文：準備好了嗎？ Ready? <color=#ffe066>GO!</color>", 40, Color(1, 1, 1, 1),
                   TextAnchor::MiddleCenter, false);
  auto* sh = tc->GetNode()->AddComponent<Shadow>();
  sh->effectColor = Color(0, 0, 0, 0.6f);
  sh->effectDistance = Vec2(3, -3);
}

}  // namespace

RenderShowcase RenderShowcase::Build(Scene& scene, const RenderShowcaseOptions& opt) {
  RenderShowcase s;
  // Camera behind and above the start, looking down the course (courses run towards -z).
  Node* cam = scene.CreateNode("Main Camera");
  s.camera = cam->AddComponent<Camera>();
  s.camera->fieldOfView = 55.0f;
  // The sky sits on the camera's own node because RenderSystem::BuildPass() looks for it there.
  cam->AddComponent<Skybox>();
  // The position comes first: LookAt() works out the rotation from where the camera stands.
  cam->GetTransform().SetPosition(Vec3(0, 7.5f, 12.0f));
  cam->GetTransform().LookAt(Vec3(0, 0.5f, -6.0f));
  Node* sun = scene.CreateNode("Sun");
  auto* light = sun->AddComponent<Light>();
  light->intensity = 0.75f;
  light->ambient = 0.5f;
  light->softness = 0.6f;
  sun->GetTransform().SetEulerAngles(Vec3(55, 150, 0));

  Node* course = scene.CreateNode("course");
  // Each shape is built once and handed to every piece that uses it. The renderer batches by mesh
  // id, so building a mesh per piece would cost one draw call for each.
  const MeshPtr tile = MeshBuilder::RoundedBox(Vec3(4, 0.6f, 4), 0.15f, 2);
  const MeshPtr gear = MeshBuilder::Cylinder(1.6f, 0.6f, 20);
  const MeshPtr post = MeshBuilder::Capsule(0.35f, 2.4f, 12, 4);
  const MeshPtr hex = MeshBuilder::HexPrism(1.2f, 0.5f);
  const MeshPtr ramp = MeshBuilder::Ramp(4, 1.2f, 4);
  const MeshPtr ball = MeshBuilder::Sphere(0.8f, 18, 12);
  const MeshPtr plank = MeshBuilder::Box(Vec3(4.2f, 0.3f, 0.8f));
  const Color floorA(0.95f, 0.86f, 0.68f, 1), floorB(0.55f, 0.78f, 0.98f, 1);
  int made = 0;
  // Floor: 3 tiles wide, alternating colours.
  const int rows = std::max(6, opt.meshes / 6);
  // `made` counts the floor and the obstacles against one budget. The default 120 meshes give 20
  // rows, so 60 tiles and 60 obstacles; with 10 meshes the minimum of 6 rows is cut off after the
  // tenth tile and no obstacle follows.
  for (int z = 0; z < rows && made < opt.meshes; ++z)
    for (int x = -1; x <= 1 && made < opt.meshes; ++x, ++made)
      Piece(scene, course, "tile", tile, Vec3(x * 4.0f, -0.3f, 6.0f - z * 4.0f),
            ((x + z) % 2) ? floorA : floorB);
  // Obstacles by kind: red gears, wooden planks, purple posts, hex platforms, ramps, balls.
  for (int k = 0; made < opt.meshes; ++k, ++made) {
    // Obstacles step 2 units down the course and start over after rows * 2 of them: with 20 rows,
    // k = 39 lands at z = -84 and k = 40 is back at -6.
    const float z = -6.0f - static_cast<float>(k % (rows * 2)) * 2.0f;
    // 7 and 9 share no factor, so nine obstacles in a row take nine different columns from -4 to 4
    // in a scattered order: -4, 3, 1, -1, -3 and so on.
    const float x = static_cast<float>((k * 7) % 9) - 4.0f;
    switch (k % 6) {
      case 0:
        Piece(scene, course, "gear", gear, Vec3(x, 0.35f, z), Color(0.95f, 0.25f, 0.25f, 1));
        break;
      case 1:
        // Wide pieces get a reduced x to keep them over the 12 unit wide floor: a 4.2 wide plank
        // at x = 2 ends at 4.1. The ramps below use 0.4 for the same purpose.
        Piece(scene, course, "wood", plank, Vec3(x * 0.5f, 0.2f, z), Color(0.65f, 0.42f, 0.22f, 1));
        break;
      case 2:
        Piece(scene, course, "post", post, Vec3(x, 1.2f, z), Color(0.62f, 0.4f, 0.95f, 1));
        break;
      case 3:
        Piece(scene, course, "hex", hex, Vec3(x, 0.25f, z), Color(1.0f, 0.78f, 0.2f, 1));
        break;
      case 4:
        Piece(scene, course, "ramp", ramp, Vec3(x * 0.4f, 0.0f, z), Color(0.3f, 0.8f, 0.55f, 1),
              Vec3(0, 180, 0));
        break;
      default:
        Piece(scene, course, "ball", ball, Vec3(x, 0.8f, z), Color(0.2f, 0.7f, 1.0f, 1));
        break;
    }
  }

  // Runners in rows near the camera, facing the camera a little so their faces show.
  const std::vector<int>& roles = RunnerModel::DrawableRoles();
  // One entry per runner, repeating after eight. "Locomotion" is reached through the Speed
  // parameter below; the other names are played directly.
  const char* poses[] = {"Locomotion", "Locomotion", "Win",  "Start",
                         "Locomotion", "Jump",       "Fail", "Locomotion"};
  const Color hints[] = {{1.0f, 0.70f, 0.28f, 1}, {1.0f, 0.44f, 0.57f, 1}, {0.31f, 0.76f, 0.97f, 1}};
  for (int i = 0; i < opt.runners; ++i) {
    // Roles repeat when there are more runners than roles. The list must not be empty once a
    // runner is asked for, as its size is the divisor.
    const int role = roles[static_cast<size_t>(i) % roles.size()];
    Node* r = scene.CreateNode(std::to_string(role));
    // Has to run before the lookups below: it is what puts the "body/mat" node and the Animator
    // under the runner, and both are used without a null check.
    RunnerModel::Build(*r, role);
    // Runs 1, 2, 3 in step with hints[i % 3], so the recorded hint belongs to the skin loaded
    // here. Change both together.
    const int colour = i % 3 + 1;
    auto* mat = r->Find("body/mat")->GetComponent<MeshRenderer>();
    const std::string id = std::to_string(role);
    // For a role 101 and colour 2 this gives "Texture/Skins/101/101001002".
    mat->GetMaterial().mainTexture = "Texture/Skins/" + id + "/" + id + "001" + "00" + std::to_string(colour);
    const int row = i / 6, col = i % 6;
    // Six to a row, centred on x = 0. Runner 7 is row 1, column 1, so it stands at x = -2.55, z =
    // 1.1.
    r->GetTransform().SetPosition(Vec3((col - 2.5f) * 1.7f, 0.0f, 3.5f - row * 2.4f));
    // The front row turns to the camera (faces show), the others run down the course.
    r->GetTransform().SetEulerAngles(
        Vec3(0, row == 0 ? -(col - 2.5f) * 10.0f : 180.0f + (col - 2.5f) * 6.0f, 0));
    auto* anim = r->GetComponent<Animator>();
    const char* state = poses[i % 8];
    // Compared as a string, since two char pointers would compare by address. Speeds run from 1.5
    // to 4.5 over four runners.
    if (std::string(state) == "Locomotion")
      anim->SetFloat("Speed", 1.5f + static_cast<float>(i % 4));
    else
      anim->Play(state);
    // Each runner starts 0.13 s further into its animation than the one before, so runners in the
    // same state do not move in lockstep.
    anim->Advance(0.13f * static_cast<float>(i));
    s.runners.push_back(r);
    s.runnerColours.push_back(hints[i % 3]);
  }

  // Confetti over the winners' row.
  Node* confetti = scene.CreateNode("confetti");
  confetti->GetTransform().SetPosition(Vec3(0, 2.6f, 2.0f));
  auto* burst = confetti->AddComponent<ParticleBurst>();
  // Set before Emit(), which reads count, speed, spread, size and palette at the moment it throws
  // the pieces; later changes would not reach them.
  burst->count = 40;
  burst->speed = 4.5f;
  burst->spread = 70.0f;
  burst->lifetime = 2.5f;
  burst->gravity = 3.0f;
  burst->size = 0.3f;
  burst->palette = {Vec3(1, 0.3f, 0.4f), Vec3(1, 0.85f, 0.2f), Vec3(0.3f, 0.8f, 1), Vec3(0.5f, 0.95f, 0.4f)};
  burst->Emit();
  // Moves the burst on by 0.35 of its 2.5 seconds, so the first frame shows pieces already spread
  // out and not a clump at the origin.
  burst->Simulate(0.35f);

  if (opt.hud) {
    Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<Canvas>();
    // The result is dropped; the call is there so that the canvas node has its RectTransform
    // before BuildHud() hangs children under it.
    RectTransform::Of(*canvas);
    BuildHud(scene, canvas);
    s.hud = canvas;
  }
  return s;
}

}  // namespace engine
