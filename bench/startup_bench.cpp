#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/config_loader.h"
#include "framework/game.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace brawlnova {
namespace {

// Loading and validating the default asset, then the economy's start-up with its frame commit.
void ConfigAndInitData(benchmark::State& state) {
  BenchFolder folder("startup");
  for (auto _ : state) {
    auto game = BootBenchGame(folder.path, state);
    if (!game) break;
    FightHub::config().InitData();
    game->EndFrame();
    benchmark::DoNotOptimize(FightHub::config().characters.size());
  }
}
BENCHMARK(ConfigAndInitData)->Name("Startup/ConfigAndInitData")->Unit(benchmark::kMillisecond);

// One frame's commit of 50 changed preferences.
void Commit50Writes(benchmark::State& state) {
  BenchFolder folder("prefs");
  Log log;
  auto storage = Storage::Open(folder.path, log, 0);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 50; ++i) storage->prefs().SetInt("key_" + std::to_string(i), round + i);
    if (!storage->Commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(Commit50Writes)->Name("Prefs/Commit50Writes")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brawlnova
