// One committed write to the save store on disk (WAL, synchronous=FULL: one sync per write), and one read.
// Runs in a folder under /tmp, or under $QV_BENCH_DIR to measure another disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

std::filesystem::path BenchFolder() {
  const char* base = std::getenv("QV_BENCH_DIR");
  std::filesystem::path dir =
      std::filesystem::path(base && *base ? base : "/tmp") / ("qv-bench-storage-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

void BM_StoreCommittedIntWrite(benchmark::State& state) {
  const auto dir = BenchFolder();
  auto store = engine::KeyValueStore::OpenInFolder(dir);
  int coins = 0;
  for (auto _ : state) {
    if (!store->SetInt("CoinKey", ++coins)) state.SkipWithError("write failed");
  }
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreCommittedIntWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreTextRead(benchmark::State& state) {
  const auto dir = BenchFolder();
  auto store = engine::KeyValueStore::OpenInFolder(dir);
  store->SetString("StrengthRecoverTimeKey", "-8585000000000000000");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("StrengthRecoverTimeKey"));
  store.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreTextRead)->Unit(benchmark::kMicrosecond);

}  // namespace
