/*
 * Checks the easing curves at the points where a wrong formula shows most readily: both ends, the
 * midpoint, progress outside the range, and overshoot. A table of expected midpoints drives the
 * first test, while the overshoot test samples whole curves. The last test pins the numbers used
 * in level data to their eases, because renumbering them would silently change existing levels.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

struct EasePoint {
  Ease ease;
  float half;  // published value at t = 0.5
};

// Values at the midpoint that anyone can check against the usual easing charts.
const EasePoint kMidpoints[] = {
    {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InQuint, 0.03125f},   {Ease::OutQuint, 0.96875f},    {Ease::InSine, 0.2928932f},
    {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},       {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},   {Ease::InOutExpo, 0.5f},       {Ease::InCirc, 0.1339746f},
    {Ease::OutCirc, 0.8660254f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},     {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},  {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},   {Ease::Unset, 0.75f},
};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndHitsItsKnownMidpoint) {
  for (const EasePoint& p : kMidpoints) {
    SCOPED_TRACE(EaseName(p.ease));
    EXPECT_NEAR(EvaluateEase(p.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(p.ease, 1.0f), 1.0f, 1e-6f);
    // InCubic, for instance, gives 0.5 cubed, which is 0.125. The tolerance is wider than at the
    // ends because many of the table's values are rounded decimals.
    EXPECT_NEAR(EvaluateEase(p.ease, 0.5f), p.half, 1e-5f);
  }
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBack, -3.0f), 0.0f);
  // Without clamping, InQuad at 7 would give 49.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, 7.0f), 1.0f);
}

TEST(Ease, BackAndElasticOvershootOnTheirSides) {
  struct Case {
    Ease ease;
    bool below;  // dips under 0
    bool above;  // goes past 1
  };
  const Case cases[] = {{Ease::InBack, true, false},     {Ease::OutBack, false, true},
                        {Ease::InOutBack, true, true},   {Ease::InElastic, true, false},
                        {Ease::OutElastic, false, true}, {Ease::InOutElastic, true, true},
                        {Ease::OutQuad, false, false},   {Ease::OutBounce, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    // Starting at 0 and 1 means that the two bounds move only when a curve leaves that range.
    float lo = 0.0f, hi = 1.0f;
    // 1001 samples in steps of 0.001 include both ends and are dense enough to catch short dips.
    for (int i = 0; i <= 1000; ++i) {
      const float v = EvaluateEase(c.ease, static_cast<float>(i) / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The margin of 0.01 keeps rounding noise from counting as overshoot. InElastic still passes
    // it, at about -0.0156 at its midpoint.
    EXPECT_EQ(lo < -0.01f, c.below) << "lowest " << lo;
    EXPECT_EQ(hi > 1.01f, c.above) << "highest " << hi;
  }
}

TEST(Ease, LevelDataIndicesMapToTheUsualEasesAndBadOnesAreRefused) {
  EXPECT_EQ(EaseFromIndex(0), Ease::Unset);
  EXPECT_EQ(EaseFromIndex(1), Ease::Linear);
  EXPECT_EQ(EaseFromIndex(6), Ease::OutQuad);
  EXPECT_EQ(EaseFromIndex(27), Ease::OutBack);
  EXPECT_EQ(EaseFromIndex(31), Ease::InOutBounce);
  // The indices 32 and -1 lie just outside the accepted range, so a check that is off by one at
  // either end would show.
  EXPECT_THROW(EaseFromIndex(32), std::invalid_argument);
  EXPECT_THROW(EaseFromIndex(-1), std::invalid_argument);
}

}  // namespace
}  // namespace engine
