#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "framework/config_loader.h"
#include "framework/game.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace brawlnova {
namespace {

std::filesystem::path BenchFolder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() / ("brawlnova-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Loading and validating the default asset, then the economy's start-up with its frame commit.
void ConfigAndInitData(benchmark::State& state) {
  const auto folder = BenchFolder("startup");
  GameOptions options;
  options.dataFolder = folder;
  for (auto _ : state) {
    std::string error;
    auto game = Game::Boot(options, error);
    if (!game) {
      state.SkipWithError(error.c_str());
      break;
    }
    game->config.InitData();
    game->EndFrame();
    benchmark::DoNotOptimize(game->config.characters.size());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(ConfigAndInitData)->Name("Startup/ConfigAndInitData")->Unit(benchmark::kMillisecond);

// One frame's commit of 50 changed preferences.
void Commit50Writes(benchmark::State& state) {
  const auto folder = BenchFolder("prefs");
  Log log;
  auto storage = Storage::Open(folder, log, 0);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 50; ++i) storage->prefs().SetInt("key_" + std::to_string(i), round + i);
    if (!storage->Commit()) state.SkipWithError("commit failed");
  }
  storage.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(Commit50Writes)->Name("Prefs/Commit50Writes")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brawlnova
