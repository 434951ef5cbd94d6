#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/screens/game_screen.h"

namespace brawlnova {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One headless frame of the versus fighter choice while the player moves the
// cursor every frame: a new preview model, stat bars, markers and the highlight.
void CharacterSelectionFrame(benchmark::State& state) {
  BenchFolder folder("selection");
  auto game = BootBenchGame(folder.path, state);
  if (!game) return;
  FightHub::config().InitData();
  FightHub::StartPlayerVersusCpu();
  FightHub::StartCharacterSelectionScreen(0);
  game->engine.RunFrame(kFrame);
  InputEvent right;
  right.kind = InputEvent::Kind::Key;
  right.key = MenuKey::Right;
  for (auto _ : state) {
    game->engine.PushInput(right);
    game->engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(game->engine.frameCount());
  }
  if (!game->screens.currentScreen || game->screens.currentScreen->node().name() != "CharacterSelectionScreen") {
    state.SkipWithError("the selection screen was left");
  }
}
BENCHMARK(CharacterSelectionFrame)->Name("Frame/CharacterSelection")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brawlnova
