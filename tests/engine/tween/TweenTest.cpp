/*
 * Steps single tweens through a scene and checks their values, loops, callbacks and lifetime at
 * known times. Most tests start a tween on the fixture's node, advance with Run in 1/8 s frames
 * and read the transform back; a few build their own scenes so that each case begins fresh.
 * Handles and counters are kept outside the tweens, which lets a test see what a kill, a
 * completion or a destroyed target left behind. Two small behaviours sample x in the frame hooks
 * to pin the order of updates within a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/ShakeTween.h"
#include "support/ExpectErrorLog.h"

namespace engine {
namespace {

using testing::FakeGraphic;
using testing::TweenFixture;

float LocalX(Node* n) {
  return n->GetTransform().LocalPosition().x;
}

class TweenTest : public TweenFixture {};

// OutQuad is 1 - (1 - t)^2, so halfway gives 0.75: x is 3 of 4 and z is -6 of -8. The end is
// compared exactly, so the last step must set the target itself and not a rounded value near it.
TEST_F(TweenTest, ATweenWithoutAnEaseIsOutQuadAndLandsExactlyOnItsTarget) {
  bool done = false;
  auto h = Tweens::Move(node, Vec3(4, 0, -8), 1.0f).OnComplete([&] { done = true; });
  Run(0.5);
  EXPECT_NEAR(node->GetTransform().Position().x, 3.0f, 1e-5f);  // OutQuad(0.5) = 0.75
  EXPECT_NEAR(node->GetTransform().Position().z, -6.0f, 1e-5f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(done);
  Run(0.5);
  EXPECT_EQ(node->GetTransform().Position(), Vec3(4, 0, -8));
  EXPECT_TRUE(done);
  EXPECT_TRUE(h.IsGone());
}

// Yoyo loops with an odd index, counted from 0, run backwards: 11.25 s is 0.25 into loop 11, so x
// is 0.75. A finite tween stays on the end of its last loop: Restart at 1, two yoyo loops at 0,
// and three incremental loops at 3 even when run to 4.0 s.
TEST_F(TweenTest, LoopModesAtKnownTimes) {
  struct Case {
    LoopType type;
    int loops;
    double at;
    float x;
    bool active;
  };
  // x: 0 -> 1 in 1 s, linear.
  const Case cases[] = {
      {LoopType::Restart, 3, 0.5, 0.5f, true},       {LoopType::Restart, 3, 1.25, 0.25f, true},
      {LoopType::Restart, 3, 3.0, 1.0f, false},      {LoopType::Yoyo, 3, 1.25, 0.75f, true},
      {LoopType::Yoyo, 3, 2.5, 0.5f, true},          {LoopType::Yoyo, 3, 3.0, 1.0f, false},
      {LoopType::Yoyo, 2, 1.5, 0.5f, true},          {LoopType::Yoyo, 2, 2.0, 0.0f, false},
      {LoopType::Incremental, 3, 1.25, 1.25f, true}, {LoopType::Incremental, 3, 2.5, 2.5f, true},
      {LoopType::Incremental, 3, 4.0, 3.0f, false},  {LoopType::Restart, -1, 10.25, 0.25f, true},
      {LoopType::Yoyo, -1, 11.25, 0.75f, true},      {LoopType::Incremental, -1, 10.5, 10.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at);
    Scene s;
    Node* n = s.CreateNode("n");
    auto h = Tweens::LocalMoveX(n, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // Steps the local scene directly, because Run drives the fixture's one.
    for (int i = 0; i < static_cast<int>(std::lround(c.at / kStep)); ++i) s.RunFrame(kStep);
    EXPECT_NEAR(LocalX(n), c.x, 1e-5f);
    EXPECT_EQ(h.IsActive(), c.active);
  }
}

TEST_F(TweenTest, StepCompleteRunsOncePerLoopAndCompleteOnceAtTheEnd) {
  int steps = 0, completes = 0;
  Tweens::LocalMoveX(node, 1.0f, 0.25f)
      .SetLoops(4, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completes; });
  Run(0.75);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 0);
  Run(1.0);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(LocalX(node), 0.0f, 1e-6f);
}

TEST_F(TweenTest, AStepAcrossCountlessLoopsCostsNoMoreThanAFewLoops) {
  // A forever yoyo of 0.25 s, stepped by 10^12 s at once (a time scale of 10^13): the step must end at once,
  // land where the time says and run the callbacks of the last loops only.
  for (const LoopType type : {LoopType::Yoyo, LoopType::Restart}) {
    Scene s;
    Node* n = s.CreateNode("n");
    int steps = 0;
    auto h = Tweens::LocalMoveX(n, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(-1, type).OnStepComplete([&] {
      ++steps;
    });
    // An ordinary half loop first, so that the huge step begins in the middle of a loop. That step
    // then spans about 4 * 10^12 loops.
    s.RunFrame(0.125f);
    Time::SetTimeScale(8e12f);
    s.RunFrame(0.125f);
    Time::SetTimeScale(1.0f);
    EXPECT_LE(steps, Tween::MaxLoopsPerStep);
    EXPECT_GE(steps, 1);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(std::isfinite(LocalX(n)));
    EXPECT_GE(LocalX(n), 0.0f);
    EXPECT_LE(LocalX(n), 1.0f);
  }
  // A finite tween crossed in one step still ends exactly once, on its last value.
  int completes = 0;
  // The loops take 250000.25 s in all, and one frame at scale 1e8 covers 12500000 s. The loop
  // count is odd, so the last loop runs forwards and x ends at 1.
  Tweens::LocalMoveX(node, 1.0f, 0.25f).SetLoops(1000001, LoopType::Yoyo).OnComplete([&] { ++completes; });
  Time::SetTimeScale(1e8f);
  scene.RunFrame(0.125f);
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(LocalX(node), 1.0f, 1e-6f);
}

// The tween starts at 0.5 s and reads x = 6 then. At 1.0 s half of the remaining 4 is done, giving
// 8; a start value taken at creation would give 5.
TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  auto h = Tweens::LocalMoveX(node, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25);
  EXPECT_EQ(LocalX(node), 0.0f);
  node->GetTransform().SetLocalPosition(Vec3(6, 0, 0));  // moved by someone else during the delay
  Run(0.25 + 0.5);
  EXPECT_NEAR(LocalX(node), 8.0f, 1e-5f);  // halfway from 6, not from 0
  Run(0.5);
  EXPECT_FLOAT_EQ(LocalX(node), 10.0f);
  EXPECT_TRUE(h.IsGone());
}

// Relative adds the value to the current position: (2, 1, 0) + (1, 0, -1) = (3, 1, -1). From with
// a value replaces the start, and From without one swaps the ends.
TEST_F(TweenTest, RelativeGoesByTheValueAndFromStartsElsewhere) {
  node->GetTransform().SetLocalPosition(Vec3(2, 1, 0));
  Tweens::LocalMove(node, Vec3(1, 0, -1), 0.5f).SetRelative();
  Node* other = scene.CreateNode("other");
  other->GetTransform().SetLocalScale(Vec3(1));
  Tweens::Scale(other, 1.0f, 0.5f).From(Vec3(0.0f));
  EXPECT_EQ(other->GetTransform().LocalScale(), Vec3(0.0f));  // applied at once: no frame at full size
  Node* third = scene.CreateNode("third");
  third->GetTransform().SetLocalPosition(Vec3(0, 5, 0));
  Tweens::LocalMoveY(third, 9.0f, 0.5f).From();  // from 9 back to where it is
  EXPECT_FLOAT_EQ(third->GetTransform().LocalPosition().y, 9.0f);
  Run(0.5);
  EXPECT_EQ(node->GetTransform().LocalPosition(), Vec3(3, 1, -1));
  EXPECT_EQ(other->GetTransform().LocalScale(), Vec3(1.0f));
  EXPECT_FLOAT_EQ(third->GetTransform().LocalPosition().y, 5.0f);
}

// Both misuses throw, unlike a null target, which is logged and yields a gone handle.
TEST_F(TweenTest, FromWithTheWrongValueTypeIsAProgrammerError) {
  auto h = Tweens::LocalMoveX(node, 1.0f, 1.0f);
  EXPECT_THROW(h.From(Vec3(1, 2, 3)), std::logic_error);
  EXPECT_THROW(Tweens::ShakePosition(node, 1.0f).SetRelative(), std::logic_error);
}

// The scaled tween gets 0.25 + 0 + 0.5 * 0.5 = 0.5 s of its time. The unscaled one gets 1.25 s and
// stays at its end value.
TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotUnscaledOnes) {
  Node* tip = scene.CreateNode("tip");
  Tweens::LocalMoveX(node, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::LocalMoveX(tip, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
  Run(0.25);
  Time::SetTimeScale(0.0f);
  Run(0.5);
  EXPECT_NEAR(LocalX(node), 0.25f, 1e-5f);
  EXPECT_NEAR(LocalX(tip), 0.75f, 1e-5f);
  Time::SetTimeScale(0.5f);
  Run(0.5);
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-5f);
  EXPECT_NEAR(LocalX(tip), 1.0f, 1e-5f);
}

// Kill without completing leaves x where it is and runs no OnComplete. It returns the number of
// tweens it stopped, so the last call on the same node gives 0.
TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  Node* other = scene.CreateNode("other");
  auto graphic = node->AddComponent<FakeGraphic>();
  int completes = 0;
  Tweens::LocalMoveX(node, 1.0f, 1.0f).OnComplete([&] { ++completes; });
  Tweens::Scale(node, 2.0f, 1.0f).OnComplete([&] { ++completes; });
  auto fade = Tweens::Fade(graphic, 0.0f, 1.0f);
  auto keep = Tweens::LocalMoveX(other, 1.0f, 1.0f);
  Run(0.5);
  const float x = LocalX(node);
  EXPECT_EQ(Tweens::Kill(node), 2);
  EXPECT_TRUE(fade.IsActive());  // a component is a target of its own
  EXPECT_EQ(Tweens::Kill(static_cast<Component*>(graphic), /*complete=*/true), 1);
  EXPECT_FLOAT_EQ(graphic->GetAlpha(), 0.0f);
  Run(1.0);
  EXPECT_EQ(LocalX(node), x);
  EXPECT_EQ(completes, 0);
  EXPECT_FLOAT_EQ(LocalX(other), 1.0f);
  EXPECT_FALSE(Tweens::IsTweening(node));
  EXPECT_EQ(Tweens::Kill(node), 0);
}

// Completing also jumps over the loops still to come: three incremental loops of 1 end at 3, not
// at the 1 of the current loop.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsTheCallback) {
  int completes = 0;
  Tweens::LocalMoveX(node, 1.0f, 1.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completes; });
  Run(0.25);
  EXPECT_EQ(Tweens::Kill(&node->GetTransform(), true), 1);
  EXPECT_FLOAT_EQ(LocalX(node), 3.0f);
  EXPECT_EQ(completes, 1);
  Run(0.5);
  EXPECT_EQ(completes, 1);
}

// At 2.5 s the third loop is halfway. A forever tween has no last loop to jump to, so Complete
// takes the end of the current one, x = 1.
TEST_F(TweenTest, CompletingAForeverLoopEndsItsCurrentLoop) {
  int completes = 0;
  auto h =
      Tweens::LocalMoveX(node, 1.0f, 1.0f).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++completes; });
  Run(2.5);
  h.Complete();
  EXPECT_FLOAT_EQ(LocalX(node), 1.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(h.IsGone());
}

// Neither OnComplete nor OnKill may run when the target goes, so one counter covers them all.
TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesSilently) {
  int calls = 0;
  auto move = Tweens::LocalMoveX(node, 1.0f, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  Node* holder = scene.CreateNode("holder");
  auto graphic = holder->AddComponent<FakeGraphic>();
  auto fade = Tweens::Fade(graphic, 0.0f, 1.0f).OnComplete([&] { ++calls; });
  Run(0.5);
  Node::Destroy(node);
  Component::Destroy(graphic);
  EXPECT_TRUE(move.IsGone());  // already while the node is still being destroyed
  EXPECT_TRUE(fade.IsGone());
  Run(1.0);  // the objects are deleted at the end of the frame; nothing may touch them afterwards
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Tweens::System(scene).ActiveCount(), 0u);
  move.Kill(true);  // harmless on a gone tween
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweensOnTheirOwnTarget) {
  // The press effect of a button, restarted from its own callbacks and from outside.
  TweenHandle chain;
  // The second update comes at 0.25 s, after x was set to 0.5. The chained tween starts from
  // there, so halfway to -1 it is at -0.25.
  int steps = 0;
  auto first = Tweens::LocalMoveX(node, 1.0f, 0.5f).SetEase(Ease::Linear);
  first.OnUpdate([&] {
    if (++steps == 2) {
      Tweens::Kill(node);  // kills the tween that is running this callback
      chain = Tweens::LocalMoveX(node, -1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        chain.Kill();  // killing itself from its own completion is a no-op
        Node::Destroy(node);
      });
    }
  });
  Run(0.25);
  EXPECT_TRUE(first.IsGone());
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);  // stopped where it was killed
  EXPECT_TRUE(chain.IsActive());           // started in a callback: counts from the next frame
  Run(0.125);
  EXPECT_NEAR(LocalX(node), -0.25f, 1e-6f);
  Run(0.5);
  EXPECT_TRUE(chain.IsGone());
  EXPECT_EQ(scene.FindNode("box"), nullptr);
}

TEST_F(TweenTest, KillAllInsideACallbackLeavesNothingRunning) {
  Node* other = scene.CreateNode("other");
  Tweens::LocalMoveX(other, 1.0f, 5.0f);
  Tweens::LocalMoveX(node, 1.0f, 0.25f).OnComplete([&] {
    Tweens::KillAll(scene);
    Tweens::LocalMoveY(node, 1.0f, 0.25f);
  });
  Run(0.25);
  // The one left is the y move: KillAll takes the tweens that exist when it is called, so one
  // started after it in the same callback survives.
  EXPECT_EQ(Tweens::System(scene).ActiveCount(), 1u);
  Run(0.25);
  EXPECT_FLOAT_EQ(node->GetTransform().LocalPosition().y, 1.0f);
  EXPECT_LT(LocalX(other), 0.2f);
}

TEST_F(TweenTest, RestartingAPressTweenFromTheOriginalScaleNeverCompounds) {
  // Press: kill the running effect, put the scale back, scale to 1.1 and back in 0.1 s.
  TweenHandle effect;
  // The reset to 1 matters because a new tween starts from the scale it finds. Without it, a press
  // at the top would run from 1.1 to 1.1, and the yoyo would end there and not at 1.
  auto press = [&] {
    effect.Kill();
    node->GetTransform().SetLocalScale(Vec3(1.0f));
    effect = Tweens::Scale(node, 1.1f, 0.125f).SetLoops(2, LoopType::Yoyo);
  };
  press();
  Run(0.125);
  EXPECT_NEAR(node->GetTransform().LocalScale().x, 1.1f, 1e-6f);
  press();  // pressed again at the top of the effect
  Run(0.125);
  EXPECT_NEAR(node->GetTransform().LocalScale().x, 1.1f, 1e-6f);  // not 1.21
  Run(0.125);
  EXPECT_EQ(node->GetTransform().LocalScale(), Vec3(1.0f));
  EXPECT_TRUE(effect.IsGone());
}

// Paused time isn't made up later: 0.25 s, a pause of 0.5 s and another 0.25 s leave x at 0.5. A
// paused tween still counts as active.
TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
  auto h = Tweens::LocalMoveX(node, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("slide");
  Run(0.25);
  h.Pause();
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  Run(0.5);
  EXPECT_NEAR(LocalX(node), 0.25f, 1e-6f);
  h.Play();
  Run(0.25);
  EXPECT_NEAR(LocalX(node), 0.5f, 1e-6f);
  EXPECT_EQ(Tweens::KillById(scene, "other"), 0);
  EXPECT_EQ(Tweens::KillById(scene, "slide"), 1);
  EXPECT_FALSE(h);
}

// The default mode turns by -90 to reach 270, while FastBeyond360 turns through the full 270 and
// is at 135 halfway. Both end at the same angle, so the halfway checks tell them apart.
TEST_F(TweenTest, RotationsTakeTheShortWayOrTheLongWayAsAsked) {
  Node* longWay = scene.CreateNode("long");
  Tweens::Rotate(node, Vec3(0, 270, 0), 1.0f).SetEase(Ease::Linear);
  Tweens::Rotate(longWay, Vec3(0, 270, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(node->GetTransform().EulerAngles().y, 315.0f, 1e-3f);  // -45: the short way
  EXPECT_NEAR(longWay->GetTransform().EulerAngles().y, 135.0f, 1e-3f);
  Run(0.5);
  EXPECT_NEAR(node->GetTransform().EulerAngles().y, 270.0f, 1e-3f);
  EXPECT_NEAR(longWay->GetTransform().EulerAngles().y, 270.0f, 1e-3f);
}

// Two full turns end where they began, so blending between the two end rotations would show no
// motion. A quarter of 720 is 180, giving 30 + 180 = 210.
TEST_F(TweenTest, RotateByAddsToTheCurrentRotationAndKeepsFullTurns) {
  node->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 30));
  Tweens::RotateBy(node, Vec3(0, 0, 720), 1.0f).SetEase(Ease::Linear);
  Run(0.25);
  EXPECT_NEAR(node->GetTransform().LocalEulerAngles().z, 210.0f, 1e-3f);
  Run(0.75);
  EXPECT_NEAR(node->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);

  Node* spinner = scene.CreateNode("spinner");
  Tweens::RotateBy(spinner, Vec3(0, 90, 0), 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  Run(1.5);
  EXPECT_NEAR(spinner->GetTransform().LocalEulerAngles().y, 270.0f, 1e-3f);
}

TEST_F(TweenTest, RotateByInWorldSpaceTurnsAboutWorldAxesUnderARotatedParent) {
  Node* parent = scene.CreateNode("parent");
  parent->GetTransform().SetEulerAngles(Vec3(90, 0, 0));
  Node* child = parent->CreateChild("child");
  const Quat before = child->GetTransform().Rotation();
  Tweens::RotateBy(child, Vec3(0, 90, 0), 0.5f, Space::World);
  Run(0.5);
  // The turn multiplies from the left because it is about the world's y axis. On the right it
  // would turn about the child's own axis, which the parent has tilted.
  const Quat expected = AngleAxis(90, Vec3(0, 1, 0)) * before;
  EXPECT_LT(AngleBetween(child->GetTransform().Rotation(), expected), 1e-2f);
}

// The tweens end at 0.5 s, 1.0 s and 0.25 s. Each must write its own axis alone, or the y move
// still running would disturb the finished x and z.
TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesToOtherTweens) {
  Tweens::MoveX(node, 2.0f, 0.5f);
  Tweens::MoveY(node, 3.0f, 1.0f);
  Tweens::LocalMoveZ(node, -4.0f, 0.25f);
  Run(1.0);
  EXPECT_EQ(node->GetTransform().Position(), Vec3(2, 3, -4));
}

// Tweens made from a getter and a setter have no node behind them, so SetTarget gives the colour a
// key for Kill and SetLink ties the volume to the speaker's life. Their lambdas refer to locals,
// which must outlive the tweens.
TEST_F(TweenTest, FadeAndColourTweensWorkOnAnythingWithAccessors) {
  auto graphic = node->AddComponent<FakeGraphic>();
  graphic->SetAlpha(0.0f);
  Color tint(1, 1, 1, 1);
  Tweens::Fade(graphic, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::ToColor(
      scene, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color(0, 0.5f, 1, 0), 1.0f)
      .SetEase(Ease::Linear)
      .SetTarget(&tint);
  float volume = 0.0f;
  Node* speaker = scene.CreateNode("speaker");
  Tweens::To(
      scene, [&] { return volume; }, [&](float v) { volume = v; }, 0.8f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLink(speaker);
  Run(0.25);
  EXPECT_NEAR(volume, 0.4f, 1e-6f);
  Node::Destroy(speaker);  // the linked owner goes: the tween stops with it
  Run(0.25);
  EXPECT_NEAR(volume, 0.4f, 1e-6f);
  EXPECT_NEAR(graphic->GetAlpha(), 0.5f, 1e-6f);
  EXPECT_NEAR(tint.r, 0.5f, 1e-6f);
  EXPECT_NEAR(tint.g, 0.75f, 1e-6f);
  EXPECT_EQ(Tweens::Kill(scene, &tint), 1);
  Run(0.5);
  EXPECT_FLOAT_EQ(graphic->GetAlpha(), 1.0f);
  EXPECT_NEAR(tint.r, 0.5f, 1e-6f);
}

TEST_F(TweenTest, ShakeIsRepeatableStaysWithinItsStrengthAndComesBack) {
  // Seeds the generator right before the tween is made, and uses a fresh scene per call, so the
  // seed is the only thing that differs between paths.
  auto shakeOnce = [](uint64_t seed) {
    Random::Seed(seed);
    Scene s;
    Node* n = s.CreateNode("tile");
    n->GetTransform().SetLocalPosition(Vec3(5, 0, 5));
    Tweens::ShakePosition(n, 1.0f, 0.5f, 10, 45.0f).SetEase(Ease::Linear);
    std::vector<Vec3> path;
    for (int i = 0; i < 8; ++i) {
      s.RunFrame(0.125f);
      path.push_back(n->GetTransform().LocalPosition());
    }
    return path;
  };
  const auto a = shakeOnce(3), b = shakeOnce(3), c = shakeOnce(4);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  bool moved = false;
  // Leaves out the last sample, which is the rest position checked below. The moved flag keeps the
  // limit check from passing on a shake that does nothing.
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    const Vec3 off = a[i] - Vec3(5, 0, 5);
    moved = moved || glm::length(off) > 0.05f;
    EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 0.5f + 1e-5f);
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(a.back(), Vec3(5, 0, 5));
}

TEST_F(TweenTest, ShakeFadesOutAlongItsPath) {
  auto fading = std::make_shared<ShakeTween>(*node, 1.0f, Vec3(1.0f), 10, 90.0f, true);
  const auto& offsets = fading->Offsets();
  ASSERT_EQ(offsets.size(), 10u);
  // The tween isn't played: its offsets are read right after construction. The small slack allows
  // for rounding between corners of nearly equal length.
  for (size_t i = 1; i < offsets.size(); ++i)
    EXPECT_LT(glm::length(offsets[i]), glm::length(offsets[i - 1]) + 1e-5f) << "corner " << i;
  EXPECT_EQ(offsets.back(), Vec3(0.0f));
}

// A behaviour that samples the tweened value in its per-frame and late hooks.
class Sampler final : public Behaviour {
 public:
  std::vector<float> early, late;

 protected:
  void Update() override { early.push_back(GetTransform().LocalPosition().x); }
  void LateUpdate() override { late.push_back(GetTransform().LocalPosition().x); }
};

// The tween adds 0.5 to x between the two hooks of a frame, so early gets 0 and 0.5 while late
// gets 0.5 and 1.
TEST_F(TweenTest, TweensApplyAfterThePerFrameHooksAndBeforeTheLateHooks) {
  auto* sampler = node->AddComponent<Sampler>();
  Tweens::LocalMoveX(node, 1.0f, 0.25f).SetEase(Ease::Linear);
  Run(0.25);
  ASSERT_EQ(sampler->early.size(), 2u);
  EXPECT_FLOAT_EQ(sampler->early[0], 0.0f);
  EXPECT_FLOAT_EQ(sampler->late[0], 0.5f);
  EXPECT_FLOAT_EQ(sampler->early[1], 0.5f);
  EXPECT_FLOAT_EQ(sampler->late[1], 1.0f);
}

// Starts a tween from its first per-frame hook and samples it in its late hooks.
class Starter final : public Behaviour {
 public:
  std::vector<float> late;

 protected:
  void Update() override {
    // Without the flag, every frame would start another tween.
    if (!started_) Tweens::LocalMoveX(GetNode(), 1.0f, 0.25f).SetEase(Ease::Linear);
    started_ = true;
  }
  void LateUpdate() override { late.push_back(GetTransform().LocalPosition().x); }

 private:
  bool started_ = false;
};

// The tween is made in the first Update, ahead of that frame's tween step, yet that frame doesn't
// count, so the first late sample is 0 and not 0.5.
TEST_F(TweenTest, ATweenStartedDuringAFrameCountsFromTheNextFrame) {
  auto* starter = node->AddComponent<Starter>();
  Run(0.5);
  EXPECT_EQ(starter->late, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(TweenTest, ANullTargetIsRefusedWithAGoneHandle) {
  testsupport::ExpectErrorLog refused("Tweens::Move: the target is null");
  // Setters can still be chained on the handle of a refused tween.
  auto h = Tweens::Move(nullptr, Vec3(1), 1.0f).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
  EXPECT_TRUE(h.IsGone());
  EXPECT_EQ(Tweens::Kill(static_cast<Node*>(nullptr)), 0);
}

}  // namespace
}  // namespace engine
