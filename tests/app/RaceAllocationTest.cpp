// What a running race allocates per frame: after the start and its first second, 300 frames of level 10's
// race (18 runners, obstacles, HUD, physics, AI) are counted by a counting global allocator. The aim is
// none; what is left is the obstacles that switch their colliders off and on (a new Bullet shape and object
// each time), objects instantiated during the race (thrown balls) and first-time loads of sounds. The
// ceiling only comes down: it holds what has been won (about 208 per frame before pair tracking, event
// delivery, probes, the transform journal, tween callbacks and sequence frames stopped allocating).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GameSession.h"
#include "game/match/GameRoot.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Every allocation of the test program goes through here; only the difference over a window is read. The
// sanitizer build keeps its own allocator (it checks that each block is freed the way it was allocated).
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

class RaceAllocations : public GameSession {
 protected:
  RaceAllocations() : GameSession("race-allocations", 7) {}
};

constexpr long kCeiling = 410;  // measured 400

TEST_F(RaceAllocations, ThreeHundredFramesOfARunningRaceStayUnderTheAllocationCeiling) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build allocates sequence frames plainly, to catch a use after free";
#endif
  // The countdown (about 4 s) and the race's first second: pools and buffers grow to their size there.
  Console("level 10; wait 6.5", 2);
  ASSERT_EQ(GameRoot::LastOutcome(), "running");
  const long before = g_allocations.load();
  for (int i = 0; i < 300; ++i) game->GetScene().RunFrame(1.0f / 60.0f);
  const long during = g_allocations.load() - before;
  ASSERT_EQ(GameRoot::LastOutcome(), "running") << "the race must still run while it is counted";
  EXPECT_LE(during, kCeiling) << during / 300.0 << " allocations per frame";
  RecordProperty("allocations", std::to_string(during));
}

}  // namespace
