// The runners' animator: triggers and parameters move the state machine as the game expects, fades blend
// poses, and bad controller data is reported with its place.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/animation/RigPoser.h"
#include "engine/animation/RunnerRig.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Drives an Animator in fixed steps of a sixtieth of a second and checks which state it is in
// after them. Triggers and floats set by a test take effect on a later Advance call, so the tests
// set first, step, then read. The first tests use the built-in runner machine, one loads its own
// machine from JSON, and a table of broken JSON checks the error text. The last two follow the
// result into RunnerRig, first as a pure function of clip, time and speed, then through a scene
// whose nodes it moves.
constexpr float kDt = 1.0f / 60.0f;

// Runs whole steps until the time is covered, so it can overshoot by part of a step: 0.075 s takes
// 5 steps, which is 0.083 s.
void Advance(Animator& a, float seconds) {
  for (float t = 0; t < seconds; t += kDt) a.Advance(kDt);
}

struct TriggerCase {
  const char* trigger;
  const char* state;
  bool returnsToLocomotion;  // one-shot states end by themselves
};

// Runs the test body once for each TriggerCase listed in the instantiation below.
class RunnerTriggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(RunnerTriggers, EnterTheirStateFromAnyStateAndOneShotsReturn) {
  const TriggerCase& c = GetParam();
  // Covers a start from the resting state and from two states that do not end by themselves. The
  // animator is built anew for each start, so a trigger left waiting in one pass cannot leak into
  // the next.
  for (const char* from : {"Locomotion", "Win", "Falling"}) {
    Animator a;
    a.Play(from);
    a.SetTrigger(c.trigger);
    a.Advance(kDt);
    EXPECT_TRUE(a.IsInState(c.state)) << c.trigger << " from " << from << " gave " << a.CurrentState().name;
    // A looping state does not restart itself: its trigger then waits, like any trigger nothing takes.
    if (std::string(from) != c.state) {
      EXPECT_FALSE(a.IsTriggerSet(c.trigger)) << "the transition consumes its trigger";
    }
    // Three seconds must outlast the one-shot states and their way back. The same wait shows that
    // Win, Fail and Falling hold.
    Advance(a, 3.0f);
    EXPECT_EQ(a.IsInState("Locomotion"), c.returnsToLocomotion)
        << c.trigger << " after 3 s: " << a.CurrentState().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RunnerTriggers,
    ::testing::Values(TriggerCase{"Jump", "Jump", true}, TriggerCase{"Tumble", "Tumble", true},
                      TriggerCase{"Start", "Start", true}, TriggerCase{"Win", "Win", false},
                      TriggerCase{"Fail", "Fail", false}, TriggerCase{"Falling", "Falling", false}),
    [](const ::testing::TestParamInfo<TriggerCase>& p) { return std::string(p.param.trigger); });

TEST(Animator, ControlTimeKnocksTheRunnerDownUntilItIsZeroOrStopCollideEndsIt) {
  Animator a;
  a.SetFloat("ControlTime", 1.5f);
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Knocked"));
  // Two seconds is longer than the 1.5 that was set, so this also shows that the animator does not
  // count ControlTime down. Whoever set it has to bring it to zero.
  Advance(a, 2.0f);
  EXPECT_TRUE(a.IsInState("Knocked")) << "stays down while ControlTime is above zero";
  a.SetFloat("ControlTime", 0.0f);
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Locomotion"));

  a.SetFloat("ControlTime", 2.0f);
  a.Advance(kDt);
  ASSERT_TRUE(a.IsInState("Knocked"));
  a.SetTrigger("StopCollide");
  // ControlTime is still 2 here, yet this step ends in Locomotion: one step does not chain the way
  // out of Knocked with the way back into it.
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Locomotion"));
  // Back in locomotion with ControlTime still set, the runner goes down again on the next step.
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Knocked"));
}

TEST(Animator, AnUnusedTriggerWaitsAndUnknownNamesAreIgnored) {
  Animator a;
  a.SetTrigger("StopCollide");  // nothing takes it in locomotion
  a.Advance(kDt);
  EXPECT_TRUE(a.IsTriggerSet("StopCollide"));
  a.ResetTrigger("StopCollide");
  EXPECT_FALSE(a.IsTriggerSet("StopCollide"));
  a.SetTrigger("Dance");
  // A misspelt parameter is dropped, not created, so reading it back below gives 0 and not 3.
  a.SetFloat("Sped", 3.0f);
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Locomotion"));
  EXPECT_FLOAT_EQ(a.GetFloat("Sped"), 0.0f);
}

TEST(Animator, CrossFadesOverTheTransitionsBlendTime) {
  Animator a;
  a.SetTrigger("Win");  // blend 0.15 s
  a.Advance(kDt);
  ASSERT_NE(a.PreviousState(), nullptr);
  EXPECT_EQ(a.PreviousState()->name, "Locomotion");
  // The step that takes the transition does not move the fade on, so the weight of the new state
  // starts at 0.
  EXPECT_NEAR(a.BlendWeight(), 0.0f, 1e-6);
  Advance(a, 0.075f);
  // Five steps make 0.083 s of the 0.15 s blend, a weight near 0.56. The tolerance leaves room for
  // that overshoot.
  EXPECT_NEAR(a.BlendWeight(), 0.5f, 0.12f);
  Advance(a, 0.2f);
  EXPECT_EQ(a.PreviousState(), nullptr);
  EXPECT_FLOAT_EQ(a.BlendWeight(), 1.0f);
}

TEST(Animator, AnotherControllerRunsOnItsOwnStatesParametersAndTriggers) {
  // Go is wanted by two transitions in a row, and the second also needs Heat above 1, which lets
  // the test tell a consumed trigger from a waiting one. Blend 0 keeps fades out of it.
  const AnimatorController machine = AnimatorController::FromJson(R"({
    "parameters": { "Heat": 0 }, "triggers": ["Go"], "entry": "Idle",
    "states": [ { "name": "Idle", "loop": true }, { "name": "Run", "loop": true },
                { "name": "Hot", "length": 0.5 } ],
    "transitions": [ { "from": "Idle", "to": "Run", "trigger": "Go", "blend": 0 },
                     { "from": "Run", "to": "Hot", "trigger": "Go", "greater": { "Heat": 1 }, "blend": 0 },
                     { "from": "Hot", "to": "Idle", "exitTime": 1.0, "blend": 0 } ] })",
                                                                  "test machine");
  Animator a;
  a.SetTrigger("Jump");
  // Jump is set but no step has run, so it is still pending when the machine is swapped.
  a.SetController(machine);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(a.IsTriggerSet("Jump")) << "the runner machine's triggers went with it";
  a.SetFloat("Heat", 5.0f);
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Idle")) << "Hot is reached from Run only";
  a.SetTrigger("Go");
  // Heat is already 5, but this Go is used up by Idle to Run and cannot carry the runner on to
  // Hot.
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Run"));
  EXPECT_FALSE(a.IsTriggerSet("Go")) << "consumed by the transition that took it";
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Run")) << "Hot wants a new Go as well as the heat";
  a.SetFloat("Heat", 0.5f);
  a.SetTrigger("Go");
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Run")) << "not hot enough";
  // A transition whose float condition fails leaves its trigger set. That is why raising Heat to 2
  // below is enough, without a second Go.
  EXPECT_TRUE(a.IsTriggerSet("Go"));
  a.SetFloat("Heat", 2.0f);
  a.Advance(kDt);
  EXPECT_TRUE(a.IsInState("Hot"));
  // The exit time of 1.0 is passed within 0.6 s because it counts lengths of the state, here 0.5
  // s, and not seconds.
  Advance(a, 0.6f);
  EXPECT_TRUE(a.IsInState("Idle")) << "Hot ends after its length";
  // Idle to Run, Run to Hot and Hot to Idle. Entering Idle through SetController is not counted.
  EXPECT_EQ(a.TransitionCount(), 3);
}

TEST(AnimatorControllerData, ErrorsNameTheSourceAndTheJsonPath) {
  // In order: an unknown target state, an undeclared trigger, a repeated name, a zero length, a
  // transition with nothing to set it off, an unknown entry, and text that ends too early. The
  // last has no element to point at, so its message is matched on the word byte.
  const struct {
    const char* json;
    const char* where;
  } cases[] = {
      {R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"B","exitTime":1}]})",
       "/transitions/0/to"},
      {R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"A","trigger":"T"}]})",
       "/transitions/0/trigger"},
      {R"({"states":[{"name":"A"},{"name":"A"}]})", "/states/1/name"},
      {R"({"states":[{"name":"A","length":0}]})", "/states/0/length"},
      {R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"A"}]})", "/transitions/0"},
      {R"({"states":[{"name":"A"}],"entry":"Z"})", "/entry"},
      {R"({"states":[)", "byte"},
  };
  for (const auto& c : cases) {
    try {
      AnimatorController::FromJson(c.json, "test.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::runtime_error& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("test.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.where), std::string::npos) << msg;
    }
  }
}

TEST(RunnerRigPoses, RunSwingsLegsOppositeAndSpeedBlendsFromIdle) {
  // A quarter of a stride in: the legs are swung to opposite sides.
  const RigPose run = RunnerRig::Evaluate("run", 0.1f, 6.0f);
  // A negative product means the two angles have opposite signs, whichever leg happens to be in
  // front.
  EXPECT_LT(run.legL.x * run.legR.x, 0.0f);
  EXPECT_LT(run.armL.x * run.legL.x, 0.0f) << "arms swing against the legs";
  const RigPose still = RunnerRig::Evaluate("locomotion", 0.1f, 0.0f);
  EXPECT_FLOAT_EQ(still.legL.x, 0.0f);
  EXPECT_GT(RunnerRig::Evaluate("win", 0.3f, 0).armL.z, 100.0f) << "arms up to celebrate";
  EXPECT_LT(RunnerRig::Evaluate("knocked", 1.0f, 0).bodyEuler.x, -60.0f) << "lying on the back";
}

TEST(RunnerRigPoses, TheRigPosesItsJointsFromTheAnimatorWhenAFrameIsDrawn) {
  RegisterAnimationComponents();
  ASSERT_NE(ComponentRegistry::Find("Animator"), nullptr);
  ASSERT_NE(ComponentRegistry::Find("RunnerRig"), nullptr);
  Scene scene;
  Node* runner = scene.CreateNode("1000");
  // The rig is never handed these nodes. It finds its joints by their names under the runner.
  Node* body = scene.CreateNode("body", runner);
  Node* legL = scene.CreateNode("legL", runner);
  body->GetTransform().SetLocalPosition(Vec3(0, 0.4f, 0));
  auto* anim = runner->AddComponent<Animator>();
  runner->AddComponent<RunnerRig>();
  anim->SetFloat("Speed", 6.0f);
  for (int i = 0; i < 10; ++i) scene.RunFrame(kDt);
  EXPECT_EQ(legL->GetTransform().LocalRotation(), Quat(1, 0, 0, 0)) << "nothing drawn, nothing read: no pose";
  RigPoser::PoseAll(scene);  // what the renderer does before it builds a frame
  EXPECT_GT(AngleBetween(legL->GetTransform().LocalRotation(), Quat(1, 0, 0, 0)), 5.0f);
  anim->SetTrigger("Tumble");
  for (int i = 0; i < 24; ++i) scene.RunFrame(kDt);  // mid-roll
  // No PoseAll follows the Tumble trigger, so this read is what brings the joints up to date. It
  // has to come before the body's position is checked.
  EXPECT_GT(runner->GetComponent<RunnerRig>()->LastPose().bodyOffset.y, 0.0f)
      << "reading the pose poses the rig";
  // The body rests at 0.4, so 0.45 asks for a real lift and not a rounding difference.
  EXPECT_GT(body->GetTransform().LocalPosition().y, 0.45f) << "the body rises while it rolls";
}

}  // namespace
}  // namespace engine
