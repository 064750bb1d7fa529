// What a running race allocates per frame: from one second after the countdown's "go", 300 frames of level
// 10's race (18 runners, falling rocks, obstacles, HUD, physics, AI) are counted by a counting global
// allocator, and must allocate nothing: pools and buffers grow in the race's first second and are reused from
// then on (about 208 allocations a frame before that work). Over none, the test prints where the first ones
// were made; QV_ALLOC_TRACE=<file> writes every counted one.
#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "GameSession.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/obstacles/GameDestroyBall.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_allocations{0};

// The call stack of every counted allocation is kept (in fixed storage: recording one must not allocate): a
// failing run prints the first ones, and QV_ALLOC_TRACE=<file> writes them all there.
constexpr int kTraceDepth = 24;
constexpr int kTraceCapacity = 8192;
void* g_traceFrames[kTraceCapacity][kTraceDepth];
int g_traceDepths[kTraceCapacity];
std::atomic<int> g_traceCount{0};
std::atomic<bool> g_tracing{false};

[[maybe_unused]] void TraceAllocation() {
  if (!g_tracing.load(std::memory_order_relaxed)) return;
  const int slot = g_traceCount.fetch_add(1);
  if (slot < kTraceCapacity) g_traceDepths[slot] = backtrace(g_traceFrames[slot], kTraceDepth);
}

void WriteTrace(const char* path) {
  FILE* out = std::fopen(path, "w");
  if (!out) return;
  const int count = std::min(g_traceCount.load(), kTraceCapacity);
  for (int i = 0; i < count; ++i) {
    std::fprintf(out, "allocation %d\n", i);
    std::fflush(out);
    backtrace_symbols_fd(g_traceFrames[i], g_traceDepths[i], fileno(out));
  }
  std::fclose(out);
}
}  // namespace

// Every allocation of the test program goes through here; only the difference over a window is read. The
// sanitizer build keeps its own allocator (it checks that each block is freed the way it was allocated).
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  TraceAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return ::operator new(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace {

class RaceAllocations : public GameSession {
 protected:
  RaceAllocations() : GameSession("race-allocations", 7) {}
};

// Rocks in flight and contact pairs, sampled between counted frames (the sampling allocates).
struct Busy {
  int framesWithRocks = 0;
  size_t mostContactPairs = 0;
};

void Sample(engine::Scene& scene, Busy& busy) {
  if (!scene.Root().GetComponentsInChildren<GameDestroyBall>().empty()) ++busy.framesWithRocks;
  if (auto* physics = scene.GetSystem<engine::PhysicsWorld>())
    busy.mostContactPairs = std::max(busy.mostContactPairs, physics->ContactPairCount());
}

TEST_F(RaceAllocations, ThreeHundredFramesOfARunningRaceAllocateNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build allocates sequence frames plainly, to catch a use after free";
#endif
  Console("level 10", 2);
  engine::Scene& scene = game->GetScene();
  GameModel& model = GameModel::Ins();
  ASSERT_EQ(model.EveryGameStartTime.unixMillis, 0) << "the countdown must not have ended yet";
  // The countdown runs until "go" stamps the race's start; then the race's first second, where pools and
  // buffers grow to their size.
  for (int i = 0; i < 600 && model.EveryGameStartTime.unixMillis == 0; ++i) scene.RunFrame(1.0f / 60.0f);
  ASSERT_NE(model.EveryGameStartTime.unixMillis, 0) << "the countdown never reached \"go\"";
  const double go = engine::Time::TimeSinceStart();
  while (engine::Time::TimeSinceStart() < go + 1.0) scene.RunFrame(1.0f / 60.0f);
  ASSERT_EQ(GameRoot::LastOutcome(), "running");

  const char* tracePath = std::getenv("QV_ALLOC_TRACE");
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, outside the window
  Busy busy;
  long during = 0;
  for (int i = 0; i < 300; ++i) {
    const long before = g_allocations.load();
    g_tracing = true;
    scene.RunFrame(1.0f / 60.0f);
    g_tracing = false;
    during += g_allocations.load() - before;
    Sample(scene, busy);
  }
  if (tracePath) WriteTrace(tracePath);
  ASSERT_EQ(GameRoot::LastOutcome(), "running") << "the race must still run while it is counted";
  // The window must hold the race's busy part: rocks falling among the runners, many contacts.
  EXPECT_GE(busy.framesWithRocks, 150);
  EXPECT_GE(busy.mostContactPairs, 25u);
  EXPECT_EQ(during, 0) << during / 300.0 << " allocations per frame";
  if (during > 0) {
    std::fprintf(stderr,
                 "the first counted allocations (addr2line -f -C -i -e <program> <offset> names them):\n");
    for (int i = 0; i < std::min(g_traceCount.load(), 3); ++i) {
      std::fprintf(stderr, "allocation %d\n", i);
      backtrace_symbols_fd(g_traceFrames[i], std::min(g_traceDepths[i], 10), fileno(stderr));
    }
  }
  RecordProperty("allocations", std::to_string(during));
  RecordProperty("framesWithRocks", std::to_string(busy.framesWithRocks));
  RecordProperty("mostContactPairs", std::to_string(busy.mostContactPairs));
}

}  // namespace
