#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/global_info.h"
#include "screens/autoplay/screens_autoplay.h"
#include "screens/game_screen.h"

namespace brawlnova {
namespace {

constexpr double kStep = 1.0 / 60.0;

// A fresh data folder per run, removed afterwards.
struct BenchFolder {
  std::filesystem::path path;
  explicit BenchFolder(const std::string& name) {
    path = std::filesystem::temp_directory_path() / ("brawlnova-screens-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

std::unique_ptr<Game> BootGame(const std::filesystem::path& folder, std::uint64_t seed, benchmark::State& state) {
  GameOptions options;
  options.dataFolder = folder;
  options.seed = seed;
  std::string error;
  auto game = Game::Boot(options, error);
  if (!game) state.SkipWithError(error.c_str());
  return game;
}

// One headless frame with the standings of a new league on screen.
void Standings(benchmark::State& state) {
  BenchFolder folder("standings");
  auto game = BootGame(folder.path, 1, state);
  if (!game) return;
  game->config.InitData();
  game->config.player1Character = FightHub::GetVersusModeSelectableCharacters().front();
  if (!game->config.leagueMode.StartNewLeague([] {})) {
    state.SkipWithError("no league");
    return;
  }
  FightHub::gameMode() = GameMode::LeagueMode;
  FightHub::SwitchScreen(game->config.gameGUI.leaderBoardScreen, 0);
  for (int i = 0; i < 10; ++i) game->engine.RunFrame(kStep);
  if (!game->screens.currentScreen || game->screens.currentScreen->node().name() != "LeaderBoardScreen") {
    state.SkipWithError("the standings are not shown");
    return;
  }
  for (auto _ : state) {
    game->engine.RunFrame(kStep);
    benchmark::DoNotOptimize(game->engine.frameCount());
  }
}
BENCHMARK(Standings)->Name("Frame/Standings")->Unit(benchmark::kMicrosecond);

// A whole league season played by the autoplay through the screens at full speed,
// from the first start on an empty data folder.
void LeagueHeadless(benchmark::State& state) {
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    BenchFolder folder("season");
    auto game = BootGame(folder.path, seed, state);
    if (!game) return;
    std::ostringstream out;
    state.ResumeTiming();
    const int code = RunScreensAutoplay(*game, "league", seed, out);
    state.PauseTiming();
    if (code != 0) {
      state.SkipWithError("the season did not finish");
      return;
    }
    game.reset();
    ++seed;
    state.ResumeTiming();
  }
}
BENCHMARK(LeagueHeadless)->Name("Season/LeagueHeadless")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brawlnova
