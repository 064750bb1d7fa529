// Lifecycle and frame-order contracts of nodes, components and behaviours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/ExpectErrorLog.h"

using namespace engine;

namespace {

// Records engine callbacks as strings in one list and compares the list with the expected order.
// Recorder writes the behaviour hooks and PhaseSystem the scene's phases, both through Record, so
// their entries interleave as they happen. The fixture points g_log at its own list for the length
// of a test, and Take empties that list between steps. Frame lengths matter throughout: a physics
// step is 0.02 s and unused time carries over, so they decide whether FixedUpdate can appear. The
// last tests count physics steps and add a system in the middle of a phase.
std::vector<std::string>* g_log = nullptr;
// Does nothing when no list is set, so a hook that runs outside the fixture's SetUp and TearDown
// does not write through a dead pointer.
void Record(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

class Recorder : public Behaviour {
 public:
  // Read afresh by each hook, so a change made after construction shows in the later entries.
  std::string id = "r";
  void Awake() override { Record(id + ".Awake"); }
  void OnEnable() override { Record(id + ".OnEnable"); }
  void Start() override { Record(id + ".Start"); }
  void FixedUpdate() override { Record(id + ".FixedUpdate"); }
  void Update() override { Record(id + ".Update"); }
  void LateUpdate() override { Record(id + ".LateUpdate"); }
  void OnDisable() override { Record(id + ".OnDisable"); }
  void OnDestroy() override { Record(id + ".OnDestroy"); }
};

class PhaseSystem : public EngineSystem {
 public:
  void OnInput(Scene&) override { Record("input"); }
  void OnFixedStep(Scene&, float) override { Record("physics"); }
  void OnAfterSequences(Scene&) override { Record("tweens"); }
  void OnRender(Scene&) override { Record("render"); }
  void OnEndOfFrame(Scene&) override { Record("end"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  // Hands over the entries and leaves the list empty, so each expectation covers only what
  // happened since the last Take.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddStartWaitsForTheNextFrame) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  n->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable"}));
  scene.RunFrame(0.01f);  // under one physics step
  EXPECT_EQ(Take(), (Log{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, FrameRunsThePhasesInTheDocumentedOrder) {
  Scene scene;
  scene.AddSystem(std::make_unique<PhaseSystem>());
  scene.CreateNode("n")->AddComponent<Recorder>();
  // Drops Awake and OnEnable, which ran inside AddComponent.
  Take();
  scene.RunFrame(0.02f);
  // The first physics step comes before Start, so the new behaviour gets no FixedUpdate yet.
  EXPECT_EQ(Take(),
            (Log{"input", "physics", "r.Start", "r.Update", "tweens", "r.LateUpdate", "render", "end"}));
  // The behaviour has started by now, so this frame's step reaches it, and FixedUpdate comes
  // before the physics system's own step.
  scene.RunFrame(0.02f);
  EXPECT_EQ(Take(), (Log{"input", "r.FixedUpdate", "physics", "r.Update", "tweens", "r.LateUpdate", "render",
                         "end"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeUntilActivation) {
  Scene scene;
  Node* parent = scene.CreateNode("p");
  Node* child = scene.CreateNode("c", parent);
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  scene.RunFrame(0.01f);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable"}));
  // The two frames add up to one physics step, but it falls before Start, so no FixedUpdate is
  // listed.
  scene.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Log{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationSuspendsTicksAndReactivationResumesWithoutAnotherStart) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  n->AddComponent<Recorder>();
  scene.RunFrame(0.01f);
  Take();
  n->SetActive(false);
  EXPECT_EQ(Take(), (Log{"r.OnDisable"}));
  // The second 0.01 s completes a physics step while the node is inactive. The third frame adds
  // only half a step, which is why FixedUpdate is missing from the last list too.
  scene.RunFrame(0.01f);
  EXPECT_TRUE(Take().empty());
  n->SetActive(true);
  scene.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Log{"r.OnEnable", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsWhenEnabled) {
  Scene scene;
  auto* r = scene.CreateNode("n")->AddComponent<Recorder>();
  // Awake and OnEnable have already run inside AddComponent. Disabling now holds back only Start,
  // which waits for the first frame in which the behaviour is enabled.
  r->SetEnabled(false);
  scene.RunFrame(0.01f);
  Take();
  EXPECT_FALSE(r->IsStarted());
  r->SetEnabled(true);
  scene.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Log{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Scene scene;
  Node* parent = scene.CreateNode("p");
  Node* child = scene.CreateNode("c", parent);
  auto* r = child->AddComponent<Recorder>();
  Handle<Node> childHandle(child);
  Handle<Recorder> rHandle(r);
  scene.RunFrame(0.001f);
  Take();
  // Only marks the node. It still gets its updates in the next RunFrame and is removed at the end
  // of it, so pointers and handles hold until then.
  Node::Destroy(child);
  EXPECT_EQ(parent->ChildCount(), 1u) << "still counted among the parent's children this frame";
  EXPECT_TRUE(child->IsDestroying());
  EXPECT_TRUE(childHandle);
  scene.RunFrame(0.001f);
  EXPECT_EQ(Take(), (Log{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(parent->ChildCount(), 0u);
  EXPECT_TRUE(childHandle.IsGone());
  EXPECT_TRUE(rHandle.IsGone());
}

TEST_F(LifecycleTest, ComponentDestroyLeavesTheNode) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  auto* r = n->AddComponent<Recorder>();
  Component::Destroy(r);
  EXPECT_EQ(n->GetComponent<Recorder>(), r);
  // Removes what is marked without running a frame. The behaviour never started, yet it still gets
  // OnDisable and OnDestroy.
  scene.FlushDestroyed();
  EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Take(), (Log{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

// Sets its id in the constructor because Awake runs inside AddComponent, before the caller could
// change it.
class SpawnedRecorder : public Recorder {
 public:
  SpawnedRecorder() { id = "s"; }
};

class Spawner : public Behaviour {
 public:
  Handle<Recorder> spawned;
  void Update() override {
    // The handle is empty until the first Update, so just one child is made however many frames
    // run.
    if (!spawned) {
      spawned = GetNode()->CreateChild("spawned")->AddComponent<SpawnedRecorder>();
    }
  }
};

TEST_F(LifecycleTest, BehaviourCreatedDuringUpdateStartsNextFrame) {
  Scene scene;
  scene.CreateNode("n")->AddComponent<Spawner>();
  scene.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Log{"s.Awake", "s.OnEnable"}));
  scene.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Log{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeBatchWakesInTreeOrderWhenClosed) {
  Scene scene;
  scene.BeginAwakeBatch();
  Node* a = scene.CreateNode("a");
  // Setting the id after AddComponent works here because the open batch holds Awake back.
  a->AddComponent<Recorder>()->id = "a";
  Node* b = a->CreateChild("b");
  b->AddComponent<Recorder>()->id = "b";
  Node* hidden = a->CreateChild("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>()->id = "h";
  EXPECT_TRUE(Take().empty());
  scene.EndAwakeBatch();
  // A parent comes before its child, and each node gets Awake and OnEnable together rather than
  // all Awakes first. The inactive node is left out and would wake on activation.
  EXPECT_EQ(Take(), (Log{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, SceneTeardownRunsRemovalHooks) {
  {
    Scene scene;
    scene.CreateNode("n")->AddComponent<Recorder>();
    // The inner scope ends the scene while the list is still installed, so the hooks run by its
    // destructor are caught.
    Take();
  }
  EXPECT_EQ(Take(), (Log{"r.OnDisable", "r.OnDestroy"}));
}

class Thrower : public Behaviour {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};

// The exception is caught around the single hook and logged with the hook, type, node and message.
// The frame goes on, so the other node's behaviour still gets its Update and LateUpdate.
TEST_F(LifecycleTest, AThrowingHookDoesNotStopTheOthers) {
  testsupport::ExpectErrorLog logged("Update of (anonymous namespace)::Thrower on 'a' failed: boom");
  Scene scene;
  scene.CreateNode("a")->AddComponent<Thrower>();
  scene.CreateNode("b")->AddComponent<Recorder>();
  Take();
  scene.RunFrame(0.01f);
  EXPECT_EQ(Take(), (Log{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST(PhysicsSteps, FollowScaledTimeAndAreBoundedPerFrame) {
  struct Counter : EngineSystem {
    int steps = 0;
    void OnFixedStep(Scene&, float dt) override {
      EXPECT_FLOAT_EQ(dt, 0.02f);
      ++steps;
    }
  };
  Scene scene;
  auto& c = scene.AddSystem(std::make_unique<Counter>());
  // Sixty frames make one second, which is 50 steps of 0.02 s. A frame of 1/60 s is shorter than a
  // step, so the count is only reached if the remainder carries over.
  for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(c.steps, 50);
  c.steps = 0;
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.1f);
  EXPECT_EQ(c.steps, 0);
  // The time scale is static and outlives this scene, so it has to return to 1 for the tests that
  // follow.
  Time::SetTimeScale(1);
  // Uncut, 5 s would ask for 250 steps in a single frame.
  scene.RunFrame(5.0f);  // a stall: cut to the maximum frame time and the step cap
  EXPECT_LE(c.steps, Scene::kMaxPhysicsStepsPerFrame);
  EXPECT_GT(c.steps, 0);
}

}  // namespace

namespace {

// A system that adds another system while the systems of a phase are being called, as the first tween
// started from a tap does.
struct Late : engine::EngineSystem {
  int inputs = 0;
  void OnInput(engine::Scene&) override { ++inputs; }
};
// Asks for Late in each input phase: the first call adds it, the later ones find it.
struct Adder : engine::EngineSystem {
  int Order() const override { return -10; }
  void OnInput(engine::Scene& scene) override { scene.GetOrAddSystem<Late>(); }
};

TEST(SystemsTest, ASystemAddedDuringAPhaseJoinsFromTheNextPhaseAndIsFoundAtOnce) {
  engine::Scene scene;
  scene.AddSystem(std::make_unique<Adder>());
  // With this many systems in place, the add inside OnInput may have to grow the list while the
  // phase is walking it. The walk must survive its storage moving.
  for (int i = 0; i < 50; ++i)
    scene.AddSystem(std::make_unique<engine::EngineSystem>());  // room for a reallocation
  scene.RunFrame(0.01f);
  Late* late = scene.GetSystem<Late>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->inputs, 0) << "not called in the phase it was added in";
  scene.RunFrame(0.01f);
  EXPECT_EQ(late->inputs, 1);
  EXPECT_EQ(scene.GetSystem<Late>(), late) << "GetOrAddSystem found it instead of adding a second one";
}

}  // namespace
