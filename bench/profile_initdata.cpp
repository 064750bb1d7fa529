// Start-up of the profile: GameMineModel::InitData() reading the save and every configuration table plus
// "Configs/data" from the files (nothing cached between iterations), on a save store on disk. And one
// currency change written through (one committed write + the bus message).
// Reads the content from $QV_ASSETS (else ./assets); the save lives in a folder under /tmp.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"
#include "engine/resources/ResourceStore.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/GameMineModel.h"

namespace {

struct SaveFolder {
  SaveFolder() {
    dir = std::filesystem::path("/tmp") / ("qv-bench-profile-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInFolder(dir));
    engine::Clock::SetSource(std::make_shared<engine::ManualClock>(1781510400000, 8 * 3600));
    const char* assets = std::getenv("QV_ASSETS");
    engine::ResourceStore::Instance().SetRoot(assets && *assets ? assets : "assets");
  }
  ~SaveFolder() {
    engine::KeyValueStore::SetDefault(nullptr);
    engine::Clock::SetSource(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

// The very first start: an empty save (first-start stamps and ownership are written).
void BM_InitDataFirstStart(benchmark::State& state) {
  SaveFolder save;
  for (auto _ : state) {
    state.PauseTiming();
    engine::KeyValueStore::Default().DeleteAll();
    engine::ResourceStore::Instance().ClearCache();
    GameMineModel::Ins().ResetForTests();
    state.ResumeTiming();
    GameMineModel::Ins().InitData();
  }
}
BENCHMARK(BM_InitDataFirstStart)->Unit(benchmark::kMillisecond);

// A later start: the save already holds a profile with strength to recover.
void BM_InitDataReturningPlayer(benchmark::State& state) {
  SaveFolder save;
  GameMineModel::Ins().InitData();
  for (int i = 0; i < 5; ++i) GameMineModel::Ins().UseHp();
  for (auto _ : state) {
    state.PauseTiming();
    engine::ResourceStore::Instance().ClearCache();
    GameMineModel::Ins().ResetForTests();
    engine::Clock::Manual()->AdvanceSeconds(30);
    state.ResumeTiming();
    GameMineModel::Ins().InitData();
  }
}
BENCHMARK(BM_InitDataReturningPlayer)->Unit(benchmark::kMillisecond);

void BM_CurrencyChangeWrittenThrough(benchmark::State& state) {
  SaveFolder save;
  GameMineModel::Ins().ResetForTests();
  for (auto _ : state) GameMineModel::Ins().AddCoin(1);
}
BENCHMARK(BM_CurrencyChangeWrittenThrough)->Unit(benchmark::kMicrosecond);

}  // namespace
