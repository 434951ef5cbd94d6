#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"

namespace brawlnova {
namespace {

// One frame of a versus fight with the in-fight screen: the fight's step, the
// HUD's bars, texts and side view, and the layout. A decided fight is started
// again so every frame is one of a running fight.
void BattleHudFrame(benchmark::State& state) {
  BenchFolder folder("hud");
  std::unique_ptr<Game> game = BootBenchGame(folder.path, state);
  if (!game) return;
  ReadyComputerFights();
  StartComputerFight();
  const double frame = 1.0 / FightHub::config().fps;
  for (auto _ : state) {
    game->engine.RunFrame(frame);
    if (!CurrentBattleGUI()) {
      state.PauseTiming();
      StartComputerFight();
      state.ResumeTiming();
    }
  }
}

}  // namespace

BENCHMARK(BattleHudFrame)->Name("Fight/HudFrame")->Unit(benchmark::kMicrosecond);

}  // namespace brawlnova
