// Timed sequences and delayed calls: waits on scaled and unscaled time, nesting, stopping.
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

// Steps coroutines and delayed calls through scene frames and reads their progress from a log.
// Each Host sequence writes an entry between its waits, so the last entry tells which wait has
// ended. A sequence runs inside StartSequence up to its first wait; after that only RunFrame moves
// it on. The fixture's frames last 0.1 s by default, which turns the waits into countable frames.
class Host : public Behaviour {
 public:
  std::vector<std::string> log;
  Sequence Steps() {
    log.push_back("begin");
    co_await WaitFrames(1);
    log.push_back("frame");
    co_await WaitSeconds(0.5);
    log.push_back("scaled");
    co_await WaitSecondsRealtime(0.5);
    log.push_back("real");
  }
  // Waits once more after its last entry, so it ends a frame later than that entry is written.
  Sequence Child(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("child" + std::to_string(i));
      co_await WaitFrames(1);
    }
  }
  Sequence Parent() {
    log.push_back("parent");
    co_await Child(2);
    log.push_back("after");
  }
  Sequence StopsItself() {
    log.push_back("a");
    co_await WaitFrames(1);
    StopAllSequences();
    log.push_back("b");  // runs up to the next wait
    co_await WaitFrames(1);
    log.push_back("never");
  }
  // Waits first, so that the exception rises inside a scene frame and not inside StartSequence.
  Sequence Fails() {
    co_await WaitFrames(1);
    throw std::runtime_error("broken");
  }
};

struct SequenceFixture : ::testing::Test {
  // Must stay declared before host, whose initializer already uses it.
  Scene scene;
  Host* host = scene.CreateNode("host")->AddComponent<Host>();
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
};

TEST_F(SequenceFixture, RunsToTheFirstWaitAtOnceAndThenByFramesAndSeconds) {
  host->StartSequence(host->Steps());
  EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(host->log.back(), "frame");
  Frames(4);  // 0.4 s of the 0.5 s wait
  EXPECT_EQ(host->log.back(), "frame");
  // The fifth frame since the wait began brings it to 0.5 s.
  Frames(1);
  EXPECT_EQ(host->log.back(), "scaled");
  Frames(5);
  EXPECT_EQ(host->log.back(), "real");
  EXPECT_EQ(host->RunningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
  host->StartSequence(host->Steps());
  Frames(1);
  Time::SetTimeScale(0);
  // Two seconds pass unscaled, four times the wait, and none of it counts. The full five frames
  // are still needed once the scale is back.
  Frames(20);
  EXPECT_EQ(host->log.back(), "frame") << "scaled wait must not end while paused";
  Time::SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(host->log.back(), "scaled");
  Time::SetTimeScale(0);
  Frames(5);
  EXPECT_EQ(host->log.back(), "real") << "unscaled wait runs while paused";
  Time::SetTimeScale(1);
}

TEST_F(SequenceFixture, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  host->StartSequence(host->Parent());
  EXPECT_EQ(host->log, (std::vector<std::string>{"parent", "child0"}));
  Frames(1);
  EXPECT_EQ(host->log.back(), "child1");
  // The child still has a wait to finish after "child1", and the parent resumes only once that is
  // over.
  Frames(2);
  EXPECT_EQ(host->log.back(), "after");
}

TEST_F(SequenceFixture, StopAllFromInsideEndsAtTheNextWait) {
  host->StartSequence(host->StopsItself());
  Frames(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(host->RunningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, DeactivationAndDestructionStopSequences) {
  host->StartSequence(host->Child(10));
  // Stops the sequences at once, without a frame, and activating the node again does not bring
  // them back.
  host->GetNode()->SetActive(false);
  EXPECT_EQ(host->RunningSequenceCount(), 0u);
  host->GetNode()->SetActive(true);
  host->StartSequence(host->Child(10));
  Node::Destroy(host->GetNode());
  Frames(1);
  // The host is gone after the frame, so the count is asked of the scene's scheduler instead.
  EXPECT_EQ(scene.Scheduler().RunningCount(), 0u);
}

TEST_F(SequenceFixture, AFailingSequenceIsDroppedAndTheFrameGoesOn) {
  testsupport::ExpectErrorLog logged("timed sequence of host");
  host->StartSequence(host->Fails());
  host->StartSequence(host->Child(3));
  // Child(3) writes its last entry in the second frame and ends in the third, so neither sequence
  // is left.
  Frames(3);
  EXPECT_EQ(host->log.back(), "child2");
  EXPECT_EQ(host->RunningSequenceCount(), 0u);
}

TEST_F(SequenceFixture, DelayedCallsFireOnScaledTimeAndCanRepeatOrBeCancelled) {
  int once = 0, repeated = 0;
  host->Invoke("once", 0.25f, [&] { ++once; });
  host->InvokeRepeating("tick", 0.1f, 0.2f, [&] { ++repeated; });
  EXPECT_TRUE(host->IsInvoking("once"));
  Frames(2);
  EXPECT_EQ(once, 0);
  // At 0.2 s the 0.25 s delay is still open; the frame that reaches 0.3 s fires it.
  Frames(1);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("once"));
  Frames(7);  // 1.0 s in all: ticks at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(repeated, 5);
  host->CancelInvoke("tick");
  // Without the cancel, ticks at 1.1 and 1.3 s would fall into these frames.
  Frames(5);
  EXPECT_EQ(repeated, 5);
}

TEST_F(SequenceFixture, DelayedCallOfADestroyedOwnerNeverFires) {
  int calls = 0;
  host->Invoke("x", 0.1f, [&] { ++calls; });
  Node::Destroy(host->GetNode());
  // Removes the owner before any frame runs, so the pending call has to go with it. The five
  // frames then pass well beyond its 0.1 s.
  scene.FlushDestroyed();
  Frames(5);
  EXPECT_EQ(calls, 0);
}

}  // namespace
