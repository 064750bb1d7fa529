// The pair bookkeeping behind contact hooks, without Bullet: touches of consecutive steps in, changes out,
// in delivery order (exits, then enters, then stays, each by key).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/ContactPairTracker.h"

namespace engine {
namespace {

using Touch = ContactPairTracker::Touch;

// "a-b" + 't' (trigger) or 'c' (collision), and '?' for a pair nobody listens to.
Touch T(uint64_t a, uint64_t b, char kind, bool listened = true) {
  Touch t;
  t.key = {a, b};
  t.trigger = kind == 't';
  t.listened = listened;
  return t;
}

std::string Show(const std::vector<ContactPairTracker::Change>& changes) {
  std::string out;
  for (const auto& c : changes) {
    if (!out.empty()) out += ' ';
    out += c.change == PairChange::Enter ? "enter " : c.change == PairChange::Stay ? "stay " : "exit ";
    out += std::to_string(c.key.a) + "-" + std::to_string(c.key.b) + (c.trigger ? "t" : "c");
  }
  return out;
}

struct StepCase {
  std::vector<Touch> touching;
  std::string changes;
};

void RunSteps(const std::vector<StepCase>& steps) {
  ContactPairTracker tracker;
  for (size_t i = 0; i < steps.size(); ++i) {
    std::vector<ContactPairTracker::Change> out;
    tracker.Update(steps[i].touching, out);
    EXPECT_EQ(Show(out), steps[i].changes) << "step " << i;
    EXPECT_EQ(tracker.Count(), steps[i].touching.size()) << "step " << i;
  }
}

TEST(ContactPairTracker, PairsEnterStayAndExitInDeliveryOrder) {
  RunSteps({
      {{T(1, 2, 't'), T(3, 4, 'c')}, "enter 1-2t enter 3-4c"},
      {{T(1, 5, 'c'), T(3, 4, 'c')}, "exit 1-2t enter 1-5c stay 3-4c"},
      {{T(3, 4, 'c')}, "exit 1-5c stay 3-4c"},
      {{}, "exit 3-4c"},
      {{}, ""},
  });
}

TEST(ContactPairTracker, APairThatTurnsFromCollisionToTriggerEndsAndBeginsAgain) {
  // Exits keep key order across "ended" and "changed kind": 1-2 changed, 3-4 ended.
  RunSteps({
      {{T(1, 2, 'c'), T(3, 4, 'c')}, "enter 1-2c enter 3-4c"},
      {{T(1, 2, 't')}, "exit 1-2c exit 3-4c enter 1-2t"},
      {{T(1, 2, 't')}, "stay 1-2t"},
  });
}

TEST(ContactPairTracker, UnheardPairsAreTrackedAndStillEnd) {
  // Nobody listens at first: no enter. A listener appears while they touch: it hears stays, then the exit.
  RunSteps({
      {{T(1, 2, 'c', false)}, ""},
      {{T(1, 2, 'c', true)}, "stay 1-2c"},
      {{T(1, 2, 'c', false)}, ""},
      {{}, "exit 1-2c"},
  });
}

TEST(ContactPairTracker, ALeavingColliderEndsOnlyItsOwnPairs) {
  ContactPairTracker tracker;
  std::vector<ContactPairTracker::Change> out;
  tracker.Update({T(1, 2, 'c'), T(2, 7, 't'), T(3, 4, 'c')}, out);
  out.clear();
  tracker.EndPairsOf(2, out);
  EXPECT_EQ(Show(out), "exit 1-2c exit 2-7t");
  EXPECT_FALSE(tracker.IsAlive({1, 2}));
  EXPECT_TRUE(tracker.IsAlive({3, 4}));
  // The next step does not end them a second time.
  out.clear();
  tracker.Update({T(3, 4, 'c')}, out);
  EXPECT_EQ(Show(out), "stay 3-4c");
  out.clear();
  tracker.EndAll(out);
  EXPECT_EQ(Show(out), "exit 3-4c");
  EXPECT_EQ(tracker.Count(), 0u);
}

TEST(ContactPairTracker, TouchesOutOfOrderAreAProgrammingError) {
  ContactPairTracker tracker;
  std::vector<ContactPairTracker::Change> out;
  EXPECT_THROW(tracker.Update({T(3, 4, 'c'), T(1, 2, 'c')}, out), std::logic_error);
  EXPECT_THROW(tracker.Update({T(1, 2, 'c'), T(1, 2, 't')}, out), std::logic_error);
}

}  // namespace
}  // namespace engine
