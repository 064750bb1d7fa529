// QV_CHECK: a failed invariant is named by file, line, condition and message, stops what broke it, and costs
// a passing check nothing (its message is not even built).
#include <gtest/gtest.h>

#include "engine/core/Check.h"
#include "support/ExpectCheck.h"

namespace {

TEST(Check, AFailedCheckNamesItsPlaceAndStopsWhileAPassingOneBuildsNoMessage) {
  int built = 0;
  auto describe = [&] { return ++built; };
  QV_CHECK(1 + 1 == 2, "never built {}", describe());
  EXPECT_EQ(built, 0);
  EXPECT_CHECK_FAILS(QV_CHECK(2 + 2 == 5, "the sum is {}", 4), "CheckTest.cpp:");
  EXPECT_CHECK_FAILS(QV_CHECK(2 + 2 == 5, "the sum is {}", 4), "the sum is 4");
  int after = 0;
  auto broken = [&] {
    QV_CHECK(after < 0, "after is {}", after);
    ++after;  // not reached
  };
  EXPECT_CHECK_FAILS(broken(), "after is 0");
  EXPECT_EQ(after, 0);
}

}  // namespace
