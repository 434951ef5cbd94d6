/*
 * Measures league play on a booted headless game in two ways: one steady frame of the table
 * screen, and a full season driven by the autoplay. The first sets up once and times only
 * RunFrame. The second boots a new game in each iteration with the clock stopped, so that only the
 * autoplay run counts.
 */
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench_support.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "bridge/global_info.h"
#include "screens/autoplay/screens_autoplay.h"
#include "framework/screens/game_screen.h"

namespace brawlnova {
namespace {

constexpr double kStep = 1.0 / 60.0;

// One headless frame with the standings of a new league on screen.
void Standings(benchmark::State& state) {
  BenchFolder folder("standings");
  auto game = BootBenchGame(folder.path, state, 1);
  if (!game) return;
  FightHub::config().InitData();
  FightHub::config().player1Character = FightHub::GetVersusModeSelectableCharacters().front();
  if (!FightHub::config().leagueMode.StartNewLeague([] {})) {
    state.SkipWithError("no league");
    return;
  }
  FightHub::gameMode() = GameMode::LeagueMode;
  FightHub::SwitchScreen(FightHub::config().gameGUI.leaderBoardScreen, 0);
  // Ten untimed frames let the screen switch take effect; the name check then keeps another screen
  // from being timed in its place.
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
  // Raised by one after each season, so the five iterations play seeds 1 to 5.
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    BenchFolder folder("season");
    auto game = BootBenchGame(folder.path, state, seed);
    if (!game) return;
    std::ostringstream out;
    state.ResumeTiming();
    const int code = RunScreensAutoplay(*game, "league", seed, out);
    state.PauseTiming();
    if (code != 0) {
      state.SkipWithError("the season did not finish");
      return;
    }
    // Destroyed before the clock restarts, so the game's teardown is not counted.
    game.reset();
    ++seed;
    state.ResumeTiming();
  }
}
BENCHMARK(LeagueHeadless)->Name("Season/LeagueHeadless")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace brawlnova
