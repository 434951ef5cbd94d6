#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "platform/ads/advert_service.h"
#include "platform/ui/widgets.h"
#include "ui/layout_adapters.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_view.h"

namespace brawlnova {
namespace {

constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<Game> BootToMainMenu(const std::filesystem::path& folder, benchmark::State& state) {
  auto game = BootBenchGame(folder, state);
  if (!game) return nullptr;
  FightHub::StartMainMenuScreen(0);
  game->engine.RunFrame(kFrame);
  return game;
}

// A curses screen drawing into /dev/null, 120 x 40 cells.
struct OffscreenTerminal {
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  std::unique_ptr<TerminalSession> session;
  OffscreenTerminal() { session = std::make_unique<TerminalSession>(out, in, "xterm-256color", 120, 40); }
  ~OffscreenTerminal() {
    session.reset();
    std::fclose(out);
    std::fclose(in);
  }
};

// One frame of the main menu without drawing: input, the step, updates, routines,
// layout and the end-of-frame commit.
void MainMenuHeadless(benchmark::State& state) {
  BenchFolder folder("headless");
  auto game = BootToMainMenu(folder.path, state);
  if (!game) return;
  for (auto _ : state) {
    game->engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(game->engine.frameCount());
  }
}
BENCHMARK(MainMenuHeadless)->Name("Frame/MainMenuHeadless")->Unit(benchmark::kMicrosecond);

// One headless frame of the main menu with the banner advert up and the menu's
// adjusters moved for it, beside the same frame with no advert filled. The
// network is stepped, so its thread's wake-ups do not drown what the banner costs.
void MainMenuBanner(benchmark::State& state, bool banner) {
  BenchFolder folder(banner ? "banner" : "nobanner");
  GameOptions options;
  options.adsFill = banner ? 1.0 : 0.0;
  options.steppedAdverts = true;
  auto game = BootBenchGame(folder.path, state, std::nullopt, options);
  if (!game) return;
  // The language is chosen, so the menu panel (and its adjuster) shows.
  ExpAndCoinConfigs& keys = FightHub::config().expAndCoinConfigs;
  keys.DisableKey(keys.selectLanguageForTheFirstTimeKey);
  FightHub::StartMainMenuScreen(0);
  for (int i = 0; i < 60; ++i) game->engine.RunFrame(kFrame);  // every load has answered
  game->adNetwork->RaiseAll();
  for (int i = 0; i < 2; ++i) game->engine.RunFrame(kFrame);
  Node* panel = game->screens.canvas ? game->screens.canvas->Find("MainMenuScreen/MainMenuPanel") : nullptr;
  auto* adjuster = panel ? panel->GetComponent<BannerAdjuster>() : nullptr;
  if (!adjuster || adjuster->moved != banner || !AdvertService::Live() || AdvertService::Live()->BannerShowing() != banner) {
    state.SkipWithError(banner ? "the banner did not show or the menu did not move" : "a banner showed");
    return;
  }
  for (auto _ : state) {
    game->engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(game->engine.frameCount());
  }
}
BENCHMARK_CAPTURE(MainMenuBanner, with, true)->Name("Frame/WithBanner")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(MainMenuBanner, without, false)->Name("Frame/WithoutBanner")->Unit(benchmark::kMicrosecond);

// The terminal front end drawing the main menu, the highlight moving every frame.
void TerminalDraw(benchmark::State& state) {
  BenchFolder folder("draw");
  auto game = BootToMainMenu(folder.path, state);
  if (!game) return;
  OffscreenTerminal terminal;
  TerminalView view(game->engine);
  game->engine.RunFrame(kFrame);
  const MenuKey keys[] = {MenuKey::Right, MenuKey::Down, MenuKey::Left, MenuKey::Up};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    InputEvent press;
    press.key = keys[i++ % 4];
    game->engine.PushInput(press);
    game->engine.RunFrame(kFrame);
    state.ResumeTiming();
    view.Draw();
  }
}
BENCHMARK(TerminalDraw)->Name("Frame/TerminalDraw")->Unit(benchmark::kMicrosecond);

// From boot (asset, stores, scene, intro screen) to the first frame drawn.
void FirstFrame(benchmark::State& state) {
  BenchFolder folder("first");
  OffscreenTerminal terminal;
  for (auto _ : state) {
    auto game = BootBenchGame(folder.path, state);
    if (!game) break;
    TerminalView view(game->engine);
    game->engine.RunFrame(kFrame);
    view.Draw();
    benchmark::DoNotOptimize(game->engine.frameCount());
  }
}
BENCHMARK(FirstFrame)->Name("Startup/FirstFrame")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brawlnova
