// The follow camera and its pivot, the opening fly-in, the runner looks and the floating stick.
#include <gtest/gtest.h>

#include <set>

#include "RunnerFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UiEventListener.h"
#include "game/runner/GameCameraFollow.h"
#include "game/runner/GameControlUi.h"
#include "game/runner/GameEffectCamera.h"
#include "game/runner/GameRoleAnimation.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/runner/GameRotateCameraUi.h"
#include "game/runner/RaceCoursePath.h"

namespace runnertest {
namespace {

// Builds small scenes in code or from prefabs, steps them with Frames and Seconds, and checks the
// cameras, the runner looks and the touch stick by their transforms, flags and messages. Game
// events are sent through MsgManager, while the shared GameModel and GameMineModel hold the state
// that the components react to, so a test sets the models before it sends the message or creates
// the prefab that reads them. Drag events are handed straight to the components, and for the stick
// a raw touch is injected as well. This helper compares axis by axis, so a failure shows which
// coordinate is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using Cameras = RunnerFixture;

// The camera is put under a pivot node that moves with the runner, so following means that the
// pivot's position changes while the camera's offset from it stays the same. The offset is
// measured once after the first frame and compared again after a second of running.
TEST_F(Cameras, TheFollowCameraStartsBehindTheRunnerAndKeepsItsOffsetFromThePivot) {
  Floor();
  StartRows();
  Node* holder = S().CreateNode("Cameras");
  Node* cam = holder->CreateChild("Main Camera");
  cam->AddComponent<engine::Camera>();
  GameRoleContorll* p = Player(3);  // x = 3
  auto* follow = cam->AddComponent<GameCameraFollow>();
  follow->Target = p->GetNode();
  Frames(1);
  Node* pivot = follow->Pivot();
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->Name(), "set");
  // The model must refer to this very pivot, because the view drag turns whatever CameraRotate
  // points to.
  EXPECT_EQ(GameModel::Ins().CameraRotate.Get(), pivot);
  EXPECT_EQ(cam->Parent(), pivot);
  ExpectNear(cam->GetTransform().Position(), Vec3(3, 12.78f, 99.98999f));
  ExpectNear(pivot->GetTransform().Position(), p->GetTransform().Position());
  const Vec3 offset = cam->GetTransform().Position() - pivot->GetTransform().Position();

  Go();
  p->WantMove(0, 1);
  Seconds(1.0f);
  ExpectNear(pivot->GetTransform().Position(), p->GetTransform().Position(), 1e-4f);
  ExpectNear(cam->GetTransform().Position() - pivot->GetTransform().Position(), offset, 1e-3f);

  // Turning the pivot orbits the camera about the runner at the same distance.
  pivot->GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  Frames(1);
  const Vec3 orbit = cam->GetTransform().Position() - pivot->GetTransform().Position();
  EXPECT_NEAR(glm::length(orbit), glm::length(offset), 1e-3f);
  // A yaw of 90 degrees takes (x, y, z) to (z, y, -x): the height stays, and the distance behind
  // the runner becomes a sideways distance.
  ExpectNear(orbit, Vec3(offset.z, offset.y, -offset.x), 1e-3f);

  // Clearing the level hands the camera back and the pivot goes.
  engine::Handle<Node> pivotHandle(pivot);
  MsgManager::Ins().ExecuteMsg(MSG::OnClearMap);
  Frames(1);
  // The camera returns to its old parent before the pivot goes; left under the pivot, it would be
  // destroyed along with it.
  EXPECT_EQ(cam->Parent(), holder);
  // The raw pivot pointer must not be used from here on; the handle can still tell that the node
  // is gone.
  EXPECT_TRUE(pivotHandle.IsGone());
  EXPECT_EQ(cam->GetComponent<GameCameraFollow>(), nullptr);
  EXPECT_FALSE(GameModel::Ins().CameraRotate);
}

// The pivot's yaw is the sum of two parts, the course's heading and the player's own drag. The
// test sets a drag of 10 degrees, then lets the course add 90 and take it away again; the 10 must
// survive both.
TEST_F(Cameras, OnACourseThatBendsThePivotTurnsWithTheCourseOnTopOfTheViewDrag) {
  Floor();
  StartRows();
  Node* cam = S().CreateNode("Cameras")->CreateChild("Main Camera");
  cam->AddComponent<engine::Camera>();
  GameRoleContorll* p = Player(0);
  auto* follow = cam->AddComponent<GameCameraFollow>();
  follow->Target = p->GetNode();
  // The course runs 30 m towards -z from the runner, then turns towards -x.
  const Vec3 start = p->GetTransform().Position();
  Node* pathNode = S().CreateNode("CoursePath");
  // Kept inactive while the points and edges are filled in, so the component first becomes active
  // with a complete course.
  pathNode->SetActive(false);
  auto* path = pathNode->AddComponent<RaceCoursePath>();
  path->Points = {start, start + Vec3(0, 0, -30), start + Vec3(-60, 0, -30)};
  // Edge i runs from Points[From[i]] to Points[To[i]]: here 0 to 1 along -z, then 1 to 2 along -x,
  // which is a yaw of +90 degrees.
  path->From = {0, 1};
  path->To = {1, 2};
  pathNode->SetActive(true);
  Frames(1);
  Node* pivot = follow->Pivot();
  ASSERT_NE(pivot, nullptr);
  auto yaw = [&] { return pivot->GetTransform().LocalEulerAngles().y; };
  EXPECT_NEAR(yaw(), 0, 1e-3f) << "straight ahead: no turn";
  pivot->GetTransform().SetLocalEulerAngles(Vec3(0, 10, 0));  // the player's own turn of the view
  // Walk the runner into the bend: the view turns smoothly, not at once.
  for (int i = 1; i <= 60; ++i) {
    // Half a metre a frame from the corner, so after 60 frames the runner is 30 m along the 60 m
    // second edge.
    p->GetTransform().SetPosition(start + Vec3(-0.5f * static_cast<float>(i), 0, -30));
    Frames(1);
  }
  const float turned = yaw();
  // After one second most of the turn is done but not all of it: between 70 and 100 degrees, where
  // 100 is the player's 10 plus the course's 90. A view that snapped to the new heading would fail
  // the upper bound.
  EXPECT_GT(turned, 10 + 60);
  EXPECT_LT(turned, 10 + 90);
  Seconds(3.0f);
  EXPECT_NEAR(yaw(), 10 + 90, 0.5f) << "the course's quarter turn on top of the player's 10 degrees";
  // Headings laid with the course win over the edges' directions (a fork's safe route goes off sideways
  // while the course still runs on): here they say the course never turned.
  path->Headings = {0, 0, 0};
  // The whole quarter turn has to unwind smoothly, so this takes seconds too; what remains is the
  // player's 10 degrees.
  Seconds(4.0f);
  EXPECT_NEAR(yaw(), 10, 0.5f);
}

// The turn per drag event is Speed times the sideways part of the drag's direction. The length of
// the drag does not count, which is why 100 pixels to the right give exactly 2 degrees.
TEST_F(Cameras, DraggingTheViewTurnsThePivotOnlyOnceTheRoundRunsAndOnlySideways) {
  engine::Input::SetScreenSize(1920, 1080);
  Node* canvas = S().CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::RectTransform::Of(*canvas);
  Node* area = S().CreateNode("RotateArea", canvas);
  engine::RectTransform::Of(*area).sizeDelta = engine::Vec2(1920, 1080);
  auto* turn = area->AddComponent<GameRotateCameraUi>();
  turn->Speed = 2;
  Node* pivot = S().CreateNode("set");
  GameModel::Ins().CameraRotate = pivot;
  // Calls the listener's callbacks directly, without going through pointer hit testing. A missing
  // listener or an empty callback is skipped, so the pivot then simply stays where it is.
  auto drag = [&](engine::Vec2 from, engine::Vec2 to) {
    engine::PointerEventData e;
    e.position = from;
    if (auto* l = area->GetComponent<UiEventListener>(); l && l->OnBeginDragCall) l->OnBeginDragCall(e);
    e.position = to;
    if (auto* l = area->GetComponent<UiEventListener>(); l && l->OnDragCall) l->OnDragCall(e);
  };
  drag({900, 500}, {1000, 500});
  EXPECT_NEAR(pivot->GetTransform().EulerAngles().y, 0, 1e-4f) << "before OnRoleCanBehaviour nothing turns";
  Go();
  drag({900, 500}, {1000, 500});
  EXPECT_NEAR(pivot->GetTransform().EulerAngles().y, 2, 1e-3f);
  drag({900, 500}, {900, 700});
  EXPECT_NEAR(pivot->GetTransform().EulerAngles().y, 2, 1e-3f) << "a vertical drag does not turn";
  drag({900, 500}, {880, 480});
  // The drag of (-20, -20) has the direction (-0.70711, -0.70711); times Speed 2 that is -1.41421
  // degrees, taking the yaw from 2 to about 0.586.
  EXPECT_NEAR(pivot->GetTransform().EulerAngles().y, 2 - 2 * 0.70711f, 1e-3f);
}

TEST_F(Cameras, TheOpeningFlightGoesFromTheGoalToTheMainCameraThenStartsTheCountdown) {
  MsgProbe probe({MSG::OnBeginTimeCount});
  Node* main = S().CreateNode("Main Camera");
  main->GetTransform().SetPosition(Vec3(-28, 12.78f, 99.99f));
  Node* effect = S().CreateNode("EffectCamera");
  effect->GetTransform().SetPosition(Vec3(0, 30, 0));
  auto* cam = effect->AddComponent<engine::Camera>();
  // Off at first, so that finding it enabled later proves that the message switched it on.
  cam->SetEnabled(false);
  auto* fly = effect->AddComponent<GameEffectCamera>();
  fly->MainCamera = main;
  Node* goal = S().CreateNode("win");
  goal->GetTransform().SetPosition(Vec3(-27, 1, -68));
  Frames(1);  // the effect camera registers in its first frame
  MsgManager::Ins().ExecuteMsg(MSG::OnBeginCameraEffect);
  EXPECT_TRUE(cam->Enabled());
  // The flight starts at the goal's x and z but at height 30, the effect camera's own, not at the
  // goal's height of 1.
  ExpectNear(effect->GetTransform().Position(), Vec3(-27, 30, -68));
  Seconds(1.5f);
  const float midZ = effect->GetTransform().Position().z;
  EXPECT_GT(midZ, -68);
  EXPECT_LT(midZ, 99.99f);
  EXPECT_EQ(probe.Count(MSG::OnBeginTimeCount), 0);
  // 3.1 s in all: by now the flight must have landed on the main camera, switched the effect
  // camera off and sent the countdown once.
  Seconds(1.6f);
  ExpectNear(effect->GetTransform().Position(), main->GetTransform().Position(), 1e-3f);
  EXPECT_FALSE(cam->Enabled());
  EXPECT_EQ(probe.Count(MSG::OnBeginTimeCount), 1);

  // A race level without a goal: no flight and no countdown.
  engine::Node::Destroy(goal);
  // Lets a frame pass after the destroy, so the goal is gone before the next flight is asked for.
  Frames(1);
  MsgManager::Ins().ExecuteMsg(MSG::OnBeginCameraEffect);
  // Longer than the 3.1 s within which the first flight ended, so a countdown that came late would
  // still be counted.
  Seconds(3.5f);
  EXPECT_FALSE(cam->Enabled());
  EXPECT_EQ(probe.Count(MSG::OnBeginTimeCount), 1);
}

// With IsBeeLevel set, the flight needs no goal: it starts from the main camera's own position
// moved 300 along z, here from 60 to 360. The countdown must still be missing at 5.5 s and be
// there at 6.1 s.
TEST_F(Cameras, HiveFallStartsDropInFromThreeHundredMetresBehindForSixSeconds) {
  MsgProbe probe({MSG::OnBeginTimeCount});
  GameModel::Ins().IsBeeLevel = true;
  GameModel::Ins().LevelCurrent = 2000;
  Node* main = S().CreateNode("Main Camera");
  main->GetTransform().SetPosition(Vec3(-28, 20, 60));
  Node* effect = S().CreateNode("EffectCamera");
  auto* cam = effect->AddComponent<engine::Camera>();
  effect->AddComponent<GameEffectCamera>()->MainCamera = main;
  Frames(1);
  MsgManager::Ins().ExecuteMsg(MSG::OnBeginCameraEffect);
  ExpectNear(effect->GetTransform().Position(), Vec3(-28, 20, 360));
  Seconds(5.5f);
  EXPECT_EQ(probe.Count(MSG::OnBeginTimeCount), 0);
  Seconds(0.6f);
  EXPECT_EQ(probe.Count(MSG::OnBeginTimeCount), 1);
  EXPECT_FALSE(cam->Enabled());
}

using Looks = RunnerFixture;

TEST_F(Looks, ShowingALookActivatesOnlyItsModelAndPutsTheSkinTextureOnIt) {
  struct Case {
    int role;
    const char* skin;
    const char* color;
    const char* texture;
  };
  // The texture name is role, skin and colour joined, in a folder named after the role: 1001,
  // "001" and "002" give 1001/1001001002. An empty colour adds nothing, and neither does "000", so
  // 2000 with "001" and "000" ends in 2000001.
  const Case cases[] = {
      {1001, "001", "002", "Texture/Skins/1001/1001001002"},
      {1000, "003", "", "Texture/Skins/1000/1000003"},
      {2000, "001", "000", "Texture/Skins/2000/2000001"},
      {8000, "001", "003", "Texture/Skins/8000/8000001003"},
  };
  Node* runner = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
  auto* look = runner->Find("model")->GetComponent<GameRoleShowCamera>();
  auto* anim = runner->GetComponent<GameRoleAnimation>();
  ASSERT_NE(look, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture);
    // The same runner is used for each case, so showing a look also has to switch off the model of
    // the case before.
    look->ShowRole(c.role, c.skin, c.color);
    Node* model = look->GetNode();
    int active = 0;
    for (size_t i = 0; i < model->ChildCount(); ++i) active += model->Child(i)->ActiveSelf();
    EXPECT_EQ(active, 1);
    Node* shown = model->Find(std::to_string(c.role));
    ASSERT_TRUE(shown && shown->ActiveSelf());
    auto* mat = shown->FindDeep("mat")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(mat->GetMaterial().mainTexture, c.texture);
    // The animation must be pointed at the new model's animator, or it would go on driving the
    // hidden one.
    EXPECT_EQ(anim->RoleAnimator.Get(), shown->GetComponent<engine::Animator>());
    EXPECT_EQ(look->CurrentRole(), c.role);
    // The shown model faces the runner's forward: 190 on the look node, 170 back on the model.
    EXPECT_GT(glm::dot(shown->GetTransform().Forward(), runner->GetTransform().Forward()), 0.999f);
  }
}

// The profile is set before the prefab is created, and the look is right with no frame run in
// between. Later changes are announced by message: OnChangeRole makes the look read the profile
// again, while OnChangeRoleCache brings role, skin and colour with it, so the runner shows 5000
// although the profile still says 1002.
TEST_F(Looks, ThePlayersRunnerWearsTheProfileLookAndFollowsItsChanges) {
  GameMineModel::Ins().CurrentRoleId = 3000;
  GameMineModel::Ins().CurrentSkinId = "001";
  GameMineModel::Ins().CurrentColorId = "002";
  Node* runner = engine::Templates::Instantiate("Prefab/Roles/Role", &S().Root());
  auto* look = runner->Find("model")->GetComponent<GameRoleShowCamera>();
  EXPECT_EQ(look->RoleId, 3000);
  EXPECT_TRUE(runner->Find("model/3000")->ActiveSelf());
  GameMineModel::Ins().CurrentRoleId = 1002;
  MsgManager::Ins().ExecuteMsg(MSG::OnChangeRole);
  EXPECT_TRUE(runner->Find("model/1002")->ActiveSelf());
  EXPECT_FALSE(runner->Find("model/3000")->ActiveSelf());
  MsgManager::Ins().ExecuteMsg(MSG::OnChangeRoleCache, {MsgValue(5000), MsgValue("001"), MsgValue("001")});
  EXPECT_EQ(look->RoleId, 5000);
}

TEST_F(Looks, OnlyThePlayersRunnerWearsTheGlowingMarkerOverItsHeadAndItTouchesNothing) {
  Node* player = engine::Templates::Instantiate("Prefab/Roles/Role", &S().Root());
  Node* rival = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
  EXPECT_EQ(rival->Find("YouMarker"), nullptr);
  Node* marker = player->Find("YouMarker");
  ASSERT_NE(marker, nullptr);
  Frames(1);
  EXPECT_TRUE(marker->ActiveInHierarchy());
  EXPECT_GT(marker->GetTransform().Position().y - player->GetTransform().Position().y, 2.0f)
      << "above the head";
  const auto shapes = marker->GetComponentsInChildren<engine::MeshRenderer>();
  // With an empty list the loop below would check nothing and pass.
  ASSERT_FALSE(shapes.empty());
  for (const engine::MeshRenderer* r : shapes) {
    EXPECT_GT(r->GetMaterial().emission, 0.0f) << "it glows, so it reads in the shade and at night";
    EXPECT_FALSE(r->castShadow);
  }
  EXPECT_TRUE(marker->GetComponentsInChildren<engine::Collider>(true).empty())
      << "it must not block or trigger";
}

// After index 5 the cycle goes back to 1, not to 0, with about 4 s for each step. The extra frame
// per step adds up to 7/60 s over the seven steps, far too little to skip one.
TEST_F(Looks, TheIdleCycleResumesAtTheRunStepAfterFail) {
  Node* runner = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
  auto* look = runner->Find("model")->GetComponent<GameRoleShowCamera>();
  look->ShowDefault(true);
  const int expected[] = {1, 2, 3, 4, 5, 1, 2};
  for (int step : expected) {
    Seconds(4.0f);
    Frames(1);  // sixty frames of 1/60 s fall a hair short of a second in floats
    EXPECT_EQ(look->IdleIndex(), step);
  }
}

// The draw has two shapes. Role 1000 takes skins "001" to "005" and has a colour exactly when the
// skin is "001"; the other roles keep skin "001" and take a colour from "001" to "003". The codes
// have equal length and leading zeros, so comparing them as strings orders them like numbers.
TEST_F(Looks, RandomLooksKeepToTheirDrawRulesAndSkipFamilyOneInTheLaunchWindow) {
  Node* runner = engine::Templates::Instantiate("Prefab/Roles/Ai", &S().Root());
  auto* look = runner->Find("model")->GetComponent<GameRoleShowCamera>();
  GameModel::Ins().LevelCurrent = 25;
  std::set<int> roles;
  for (int i = 0; i < 300; ++i) {
    look->RandomSkin();
    roles.insert(look->RoleId);
    if (look->RoleId == 1000) {
      EXPECT_TRUE(look->SkinId >= "001" && look->SkinId <= "005") << look->SkinId;
      EXPECT_EQ(look->ColorId.empty(), look->SkinId != "001");
    } else {
      EXPECT_EQ(look->SkinId, "001");
      EXPECT_TRUE(look->ColorId >= "001" && look->ColorId <= "003") << look->ColorId;
    }
  }
  // Comparing the whole set catches a role that was never drawn as well as one that should not
  // appear; the 300 draws make it very unlikely that a role is missed by chance.
  EXPECT_EQ(roles, (std::set<int>{1000, 1001, 1002, 2000, 3000}));

  // On an iPhone before the launch window closes, family 1 never shows; on level 3 most looks are then 2000.
  GameMineModel::Ins().IPhonePlatform = true;
  clock_->Set(engine::DateTime::FromLocal(2021, 2, 4, 12, 0, 0, 0).unixMillis);
  GameModel::Ins().LevelCurrent = 3;
  for (int i = 0; i < 100; ++i) {
    look->RandomSkin();
    // Rules out 1000, 1001 and 1002, which the draws above did give.
    EXPECT_GE(look->RoleId, 2000);
  }
}

// Sets up a touch area with a 240-wide ring and a knob inside it, next to a runner on a started
// course. The base SetUp must come first, since the scene used here comes from it. The two
// pointers refer to components that belong to the scene and are set anew for each test.
class Stick : public RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    engine::Input::SetScreenSize(1920, 1080);
    Node* canvas = S().CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::RectTransform::Of(*canvas);
    Node* area = S().CreateNode("ControlArea", canvas);
    engine::RectTransform::Of(*area).sizeDelta = engine::Vec2(960, 1080);
    Node* ring = S().CreateNode("Ring", area);
    engine::RectTransform::Of(*ring).sizeDelta = engine::Vec2(240, 240);
    Node* knob = S().CreateNode("Knob", ring);
    engine::RectTransform::Of(*knob).sizeDelta = engine::Vec2(100, 100);
    auto* ringImage = ring->AddComponent<engine::Image>();
    auto* knobImage = knob->AddComponent<engine::Image>();
    stick = area->AddComponent<GameControlUi>();
    // Half the ring's width, so a finger offset divided by 120 gives the axis value.
    stick->DistanceLimit = 120;
    stick->Background = ringImage;
    stick->Point = knobImage;
    Floor();
    StartRows();
    player = Player(2);
    Go();
  }
  engine::PointerEventData At(engine::Vec2 p) {
    engine::PointerEventData e;
    e.position = p;
    return e;
  }
  // With down set this moves a touch that already exists, finger 0; the first contact must be
  // injected with InjectTouchDown beforehand.
  void Finger(engine::Vec2 p, bool down) {
    if (down)
      engine::Input::InjectTouchMove(0, p);
    else
      engine::Input::InjectTouchUp(0, p);
  }
  GameControlUi* stick = nullptr;
  GameRoleContorll* player = nullptr;
};

// Axes and knob are limited in different ways. The offset (200, 200) is 1.67 on both axes and is
// cut to (1, 1), while the knob is held to a length of 120 from the centre. The offset (60, -30)
// is inside both limits and gives (0.5, -0.25).
TEST_F(Stick, AxesAreLinearInTheFingersOffsetAndClampedPerAxis) {
  struct Case {
    engine::Vec2 offset;
    engine::Vec2 axes;
  };
  const Case cases[] = {
      {{240, 0}, {1, 0}},  // twice the radius to the right: full right, knob at the edge
      {{60, -30}, {0.5f, -0.25f}},
      {{200, 200}, {1, 1}},  // not normalised as a vector: a diagonal can give (1, 1)
      {{-120, 120}, {-1, 1}},
  };
  const engine::Vec2 land(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
    engine::Input::InjectTouchDown(0, land);
    Frames(1);
    // The press is given both as a raw touch and as a drag event, at the same point, so the two
    // sources agree.
    stick->BeginDrag(At(land));
    Finger(land + c.offset, true);
    stick->Drag(At(land + c.offset));
    Frames(1);
    EXPECT_NEAR(stick->Axes().x, c.axes.x, 1e-4f);
    EXPECT_NEAR(stick->Axes().y, c.axes.y, 1e-4f);
    const Vec3 knob = stick->Point->GetTransform().LocalPosition();
    EXPECT_LE(glm::length(engine::Vec2(knob)), 120.0f + 1e-3f) << "the knob never leaves the ring";
    Finger(land + c.offset, false);
    stick->EndDrag(At(land + c.offset));
    Frames(1);
    EXPECT_EQ(stick->Axes(), engine::Vec2(0));
    EXPECT_EQ(engine::Vec2(stick->Point->GetTransform().LocalPosition()), engine::Vec2(0))
        << "knob back at rest";
  }
  EXPECT_EQ(stick->Point->GetTransform().LocalPosition(), Vec3(0));
}

TEST_F(Stick, TheRingFadesOutAfterLiftingAndShowsFullyWhenTouchedAgain) {
  const engine::Vec2 land(400, 300);
  engine::Input::InjectTouchDown(0, land);
  Frames(1);
  stick->BeginDrag(At(land));
  // No touch-up is injected, so it is EndDrag alone that starts the fade.
  stick->EndDrag(At(land));
  Seconds(1.0f);
  const float mid = stick->Background->GetAlpha();
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  stick->BeginDrag(At({500, 400}));
  // Checked before another frame runs: the new touch must restore full alpha at once.
  EXPECT_FLOAT_EQ(stick->Background->GetAlpha(), 1.0f);
  // A fade left running would have lowered the alpha again by now, as one second was enough to
  // bring it partway down.
  Seconds(2.5f);
  EXPECT_FLOAT_EQ(stick->Background->GetAlpha(), 1.0f) << "the fade was killed by the new touch";
}

TEST_F(Stick, TheStickSteersThePlayersRunner) {
  Frames(20);
  const Vec3 from = player->GetTransform().Position();
  const engine::Vec2 land(400, 300);
  engine::Input::InjectTouchDown(0, land);
  Frames(1);
  stick->BeginDrag(At(land));
  // Moves the raw touch without calling Drag, so the stick has to pick up the finger's position
  // from the input by itself. The offset of 240 upwards is cut to the axes (0, 1).
  Finger(land + engine::Vec2(0, 240), true);
  Seconds(0.5f);
  // More than 3.5 m towards -z in half a second, so the runner must average over 7 m/s; moving the
  // wrong way fails too.
  EXPECT_LT(player->GetTransform().Position().z - from.z, -3.5f) << "stick up runs away from the camera";
}

}  // namespace
}  // namespace runnertest
