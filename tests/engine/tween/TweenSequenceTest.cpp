/*
 * Builds sequences from tweens, intervals and callbacks, steps a scene through known times and
 * compares transforms and callback logs with values worked out by hand. The fixture supplies the
 * scene and a node, and its Run advances whole 1/8 s frames, so times add up from one Run to the
 * next within a test. Changing a duration or a Run length therefore shifts the expectations after
 * it. Linear eases keep most expected positions plain fractions of the elapsed time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "support/ExpectErrorLog.h"

namespace engine {
namespace {

using testing::TweenFixture;

float LocalX(Node* n) {
  return n->GetTransform().LocalPosition().x;
}

class TweenSequenceTest : public TweenFixture {
 protected:
  /// Seconds of scene time (the fixture's frames are exact).
  double Now() const { return Time::TimeSinceStart(); }
};

// The first move takes 0 to 1 with the scale joined at 0 to 0.5, the interval lasts until 1.5, the
// callback sits at 1.5 and the second move takes 1.5 to 2.5. The joined scale adds no length.
TEST_F(TweenSequenceTest, AppendJoinIntervalAndCallbackPlayInTimelineOrder) {
  std::vector<double> calls;
  bool done = false;
  auto seq = Tweens::NewSequence(scene);
  seq.Append(Tweens::LocalMoveX(node, 1.0f, 1.0f).SetEase(Ease::Linear))
      .Join(Tweens::Scale(node, 2.0f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { calls.push_back(Now()); })
      .Append(Tweens::LocalMoveX(node, 0.0f, 1.0f).SetEase(Ease::Linear))
      .OnComplete([&] { done = true; });
  Run(0.25);
  EXPECT_NEAR(LocalX(node), 0.25f, 1e-6f);
  EXPECT_NEAR(node->GetTransform().LocalScale().x, 1.5f, 1e-6f);  // joined: runs at the same time
  Run(1.0);                                                       // 1.25: in the interval
  EXPECT_FLOAT_EQ(LocalX(node), 1.0f);
  EXPECT_FLOAT_EQ(node->GetTransform().LocalScale().x, 2.0f);
  EXPECT_TRUE(calls.empty());
  Run(0.25);  // 1.5: the callback
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_DOUBLE_EQ(calls[0], 1.5);
  Run(0.5);  // 2.0: the second move started from where the first ended
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  EXPECT_FALSE(done);
  Run(0.5);
  EXPECT_FLOAT_EQ(LocalX(node), 0.0f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(seq.IsGone());
  EXPECT_EQ(calls.size(), 1u);
}

// Before the prepend the items lie at 0 to 0.5, 0.25 to 0.75 and 0.5. PrependInterval moves them
// all 0.25 later, and the appended callback then lands at 1.0, where the inserted move ends.
TEST_F(TweenSequenceTest, InsertPrependAndInsertCallbackPlaceItemsAtTimes) {
  Node* other = scene.CreateNode("other");
  std::vector<std::string> log;
  auto seq = Tweens::NewSequence(scene);
  seq.Append(Tweens::LocalMoveX(node, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Insert(0.25f, Tweens::LocalMoveX(other, 1.0f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { log.push_back("half"); })
      .PrependInterval(0.25f)
      .AppendCallback([&] { log.push_back("end"); });
  Run(0.25);  // still in the prepended interval
  EXPECT_EQ(LocalX(node), 0.0f);
  Run(0.25);
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  EXPECT_EQ(LocalX(other), 0.0f);  // inserted at 0.25, moved to 0.5 by the prepend
  EXPECT_TRUE(log.empty());
  Run(0.25);
  EXPECT_FLOAT_EQ(LocalX(node), 1.0f);
  EXPECT_NEAR(LocalX(other), 0.5f, 1e-6f);
  EXPECT_EQ(log, std::vector<std::string>{"half"});
  Run(0.25);
  EXPECT_FLOAT_EQ(LocalX(other), 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"half", "end"}));
  EXPECT_TRUE(seq.IsGone());
}

TEST_F(TweenSequenceTest, ForeverRestartCycleShowsSlidesAndHidesAfterAStartDelay) {
  // An obstacle that appears at its start, slides to its end, vanishes and waits, forever.
  node->SetActive(false);
  // The node is inactive at first, so the sequence has to run on an inactive node to reach the
  // callback that shows it.
  int shown = 0;
  Tweens::NewSequence(scene)
      .AppendCallback([&] {
        node->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
        node->SetActive(true);
        ++shown;
      })
      .Append(Tweens::LocalMove(node, Vec3(2, 0, 0), 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { node->SetActive(false); })
      .AppendInterval(0.5f)
      .SetDelay(0.25f)
      .SetLoops(-1);
  Run(0.125);
  EXPECT_FALSE(node->ActiveSelf());
  Run(0.125);  // 0.25: the cycle begins
  EXPECT_TRUE(node->ActiveSelf());
  EXPECT_EQ(LocalX(node), 0.0f);
  Run(0.5);
  EXPECT_NEAR(LocalX(node), 1.0f, 1e-6f);
  Run(0.5);  // 1.25: at the end, hidden
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_FLOAT_EQ(LocalX(node), 2.0f);
  Run(0.5);  // 1.75: the second cycle begins, back at the start
  // A cycle is 1 s of slide and 0.5 s of waiting. The delay is spent once: 0.25 + 1.5 = 1.75,
  // whereas a delay in every loop would give 2.0.
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(node->ActiveSelf());
  Run(0.25);
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  Run(15.0);
  // At 17 s in total, starts fall at 0.25 + 1.5 * k, and k = 11 (16.75) is the last that fits, so
  // 12 with k = 0.
  EXPECT_EQ(shown, 12);
}

TEST_F(TweenSequenceTest, OutAndBackCycleReturnsToItsOrigin) {
  // Pops out by a distance and back, with a wait after each move, restarting each loop.
  node->GetTransform().SetLocalPosition(Vec3(1, 0, 0));
  auto seq = Tweens::NewSequence(scene);
  seq.Append(Tweens::LocalMove(node, Vec3(1, 1, 0), 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .Append(Tweens::LocalMove(node, Vec3(1, 0, 0), 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .SetLoops(-1);
  Run(0.5);
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(1, 1, 0));
  Run(0.5);  // 1.0: halfway back
  EXPECT_NEAR(node->GetTransform().LocalPosition().y, 0.5f, 1e-6f);
  Run(0.5);  // 1.5: second loop has begun again from the origin
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(1, 0, 0));
  Run(0.25);
  EXPECT_NEAR(node->GetTransform().LocalPosition().y, 0.5f, 1e-6f);
}

// The zero-length scale takes no time, so a loop lasts 0.5 s and three end at 1.5 s. The snap must
// run again at each restart.
TEST_F(TweenSequenceTest, AnInstantTweenAtTheStartIsReplayedEveryLoop) {
  // A pulse: snap to nothing, grow back, again and again.
  Tweens::NewSequence(scene)
      .Append(Tweens::Scale(node, 0.0f, 0.0f))
      .Append(Tweens::Scale(node, 1.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(3);
  Run(0.25);
  EXPECT_NEAR(node->GetTransform().LocalScale().x, 0.5f, 1e-6f);
  Run(0.25);  // exactly the start of the second loop
  // A loop boundary shows the start of the next loop, so the scale is 0 here. After the last loop
  // it stays at 1.
  EXPECT_EQ(node->GetTransform().LocalScale(), Vec3(0.0f));
  Run(0.375);
  EXPECT_NEAR(node->GetTransform().LocalScale().x, 0.75f, 1e-6f);
  Run(0.625);
  EXPECT_EQ(node->GetTransform().LocalScale(), Vec3(1.0f));
}

// The second loop runs the timeline in reverse: x goes 3 to 1 by 1.5 s and 1 to 0 by 2.0 s, so it
// is 2 at 1.25 s and 0.5 at 1.75 s.
TEST_F(TweenSequenceTest, YoyoPlaysBackwardsWithItsCallbacksAndReturnsToTheStart) {
  std::vector<double> calls;
  Tweens::NewSequence(scene)
      .Append(Tweens::LocalMoveX(node, 1.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { calls.push_back(Now()); })
      .Append(Tweens::LocalMoveX(node, 3.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Run(1.0);
  EXPECT_FLOAT_EQ(LocalX(node), 3.0f);
  Run(0.25);
  EXPECT_NEAR(LocalX(node), 2.0f, 1e-6f);
  Run(0.25);
  Run(0.25);
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  Run(0.5);
  EXPECT_EQ(LocalX(node), 0.0f);
  // The callback is crossed once in each direction: at 0.5, and at 2.0 - 0.5 = 1.5 on the way
  // back.
  EXPECT_EQ(calls, (std::vector<double>{0.5, 1.5}));
}

// A loop lasts 0.75 s and adds 90 degrees. At 1.0 s the second turn is halfway, so 90 + 45 = 135.
TEST_F(TweenSequenceTest, IncrementalLoopsLetRelativeTurnsContinue) {
  // Quarter turns with a pause, each continuing from where the previous one ended.
  Tweens::NewSequence(scene)
      .Append(Tweens::RotateBy(node, Vec3(0, 0, 90), 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .SetLoops(3, LoopType::Incremental);
  Run(0.75);
  EXPECT_NEAR(node->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
  Run(0.25);
  EXPECT_NEAR(node->GetTransform().LocalEulerAngles().z, 135.0f, 1e-3f);
  Run(1.25);
  EXPECT_NEAR(node->GetTransform().LocalEulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(TweenSequenceTest, EaseAppliesToTheWholeTimeline) {
  Tweens::NewSequence(scene)
      .Append(Tweens::LocalMoveX(node, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::LocalMoveX(node, 2.0f, 0.5f).SetEase(Ease::Linear))
      .SetEase(Ease::InQuad);
  Run(0.5);  // InQuad(0.5) = 0.25 of the timeline
  // A quarter of the 1 s timeline is halfway through the first child, so x is 0.5. Without the
  // sequence's ease it would be 1.
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  Run(0.5);
  EXPECT_FLOAT_EQ(LocalX(node), 2.0f);
}

// Killing by target reaches the sequence through its child's node. Run(2.0) goes well past both
// one-second ends, so a callback that survived would show up in the count.
TEST_F(TweenSequenceTest, KillingAChildsTargetKillsTheSequenceAndDestroyingItEndsItSilently) {
  Node* other = scene.CreateNode("other");
  int completes = 0;
  auto killed = Tweens::NewSequence(scene);
  killed.Append(Tweens::LocalMoveX(node, 1.0f, 1.0f)).OnComplete([&] { ++completes; });
  auto destroyed = Tweens::NewSequence(scene);
  destroyed.Append(Tweens::LocalMoveX(other, 1.0f, 1.0f)).AppendCallback([&] { ++completes; });
  Run(0.25);
  EXPECT_EQ(Tweens::Kill(node), 1);
  Node::Destroy(other);
  Run(2.0);
  EXPECT_TRUE(killed.IsGone());
  EXPECT_TRUE(destroyed.IsGone());
  EXPECT_EQ(completes, 0);
}

// Both callbacks sit at 0.25 s. The first kills the sequence while it is being stepped, so the
// second, due at the same moment, must not run.
TEST_F(TweenSequenceTest, ACallbackMayKillItsOwnSequenceAndStartAnother) {
  int after = 0;
  TweenSequenceHandle next;
  auto seq = Tweens::NewSequence(scene);
  seq.Append(Tweens::LocalMoveX(node, 1.0f, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] {
        seq.Kill();
        next = Tweens::NewSequence(scene);
        next.Append(Tweens::LocalMoveX(node, 0.0f, 0.25f).SetEase(Ease::Linear));
      })
      .AppendCallback([&] { ++after; })
      .Append(Tweens::LocalMoveX(node, 5.0f, 0.25f));
  Run(0.25);
  EXPECT_TRUE(seq.IsGone());
  EXPECT_FLOAT_EQ(LocalX(node), 1.0f);
  Run(0.125);  // the new sequence counts from the frame after the one that started it
  EXPECT_EQ(after, 0);
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  Run(0.125);
  EXPECT_EQ(LocalX(node), 0.0f);
}

TEST_F(TweenSequenceTest, ASequenceNestsInsideAnotherWithItsOwnLength) {
  testsupport::ExpectErrorLog refused("Sequence tween has started, is dead or is inside another sequence");
  auto inner = Tweens::NewSequence(scene);
  inner.Append(Tweens::LocalMoveX(node, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendInterval(0.25f);
  int done = 0;
  Tweens::NewSequence(scene)
      .Append(Tweens::LocalMoveY(node, 1.0f, 0.25f).SetEase(Ease::Linear))
      .Append(inner)
      .Append(Tweens::LocalMoveZ(node, 1.0f, 0.25f).SetEase(Ease::Linear))
      .OnComplete([&] { ++done; });
  inner.AppendInterval(5.0f);  // refused: its length is already part of the outer timeline
  Run(0.5);
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(0.5f, 1, 0));
  Run(0.5);  // 1.0: inside the inner interval
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(1, 1, 0));
  Run(0.25);
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(1, 1, 1));
  EXPECT_EQ(done, 1);
}

// A refusal changes neither side: the sequence still ends at 0.5 s, and the refused y and z tweens
// finish alone at 0.5 s and 0.75 s.
TEST_F(TweenSequenceTest, ASequenceIsBuiltBeforeItPlays) {
  // Two calls on the started sequence are refused below, hence the count of 2.
  testsupport::ExpectErrorLog refused("Sequence tween has started, is dead or is inside another sequence", 2);
  testsupport::ExpectErrorLog playing("is already playing or in a sequence");
  auto seq = Tweens::NewSequence(scene);
  auto move = Tweens::LocalMoveX(node, 1.0f, 0.5f).SetEase(Ease::Linear);
  seq.Append(move);
  Run(0.25);
  seq.AppendInterval(10.0f);                          // refused: already playing
  seq.Append(Tweens::LocalMoveY(node, 1.0f, 0.25f));  // refused; that tween keeps playing on its own
  auto loose = Tweens::LocalMoveZ(node, 1.0f, 0.5f);
  Run(0.25);
  auto late = Tweens::NewSequence(scene);
  late.Append(loose);  // refused: it has started
  Run(0.25);
  EXPECT_TRUE(seq.IsGone());
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(1, 1, 1));
}

}  // namespace
}  // namespace engine
