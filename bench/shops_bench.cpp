/*
 * Times a settled frame of two shop screens. Both share one template that takes the opening
 * function as its argument, so their setup and frame loop are the same and only the screen
 * differs.
 */
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/fight_hub.h"
#include "framework/game.h"

namespace brawlnova {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// One headless frame on a shop, opened from the main menu and faded in.
template <void (*Open)()>
void ShopFrame(benchmark::State& state) {
  BenchFolder folder("shop");
  auto game = BootBenchGame(folder.path, state);
  if (!game) return;
  FightHub::StartMainMenuScreen(0);
  game->engine.RunFrame(kFrame);
  Open();
  // 180 frames of 1/60 s are three seconds of game time, kept outside the timed loop so the
  // opening is not measured.
  for (int i = 0; i < 180; ++i) game->engine.RunFrame(kFrame);
  for (auto _ : state) {
    game->engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(game->engine.frameCount());
  }
}

void OpenUpgradeShop() { FightHub::StartShopScreen([] { FightHub::StartShopOptionScreen(); }); }
void OpenSpecialMoveShop() { FightHub::StartComboShopScreen([] { FightHub::StartShopOptionScreen(); }); }

BENCHMARK(ShopFrame<OpenUpgradeShop>)->Name("Frame/UpgradeShop")->Unit(benchmark::kMicrosecond);
BENCHMARK(ShopFrame<OpenSpecialMoveShop>)->Name("Frame/SpecialMoveShop")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brawlnova
