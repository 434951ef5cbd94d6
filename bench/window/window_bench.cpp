/*
 * Measures the graphical window's drawing: the engine's state is turned into a draw list, the list
 * is painted through SDL, and the result is presented. The menu and fight benchmarks advance the
 * game with the clock stopped and time only the drawing into a memory surface. The first-frame
 * benchmark times the whole start instead, and borrows the same struct for its fonts, builder and
 * list while painting to an SDL window.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "../bench_support.h"
#include "draw_list/draw_list_builder.h"
#include "draw_list/picture_book.h"
#include "bridge/global_info.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "platform/asset_files.h"
#include "window/sdl_painter.h"

namespace brawlnova {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The window's drawing at 1280 x 720 with SDL's software renderer into memory.
struct OffscreenWindow {
  PictureBook book;
  std::unique_ptr<FontSet> fonts;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  std::unique_ptr<DrawListBuilder> builder;
  DrawList list;

  bool Open(benchmark::State& state) {
    // SDL_ttf must be running before the fonts are opened; the destructor stops it again, also
    // after a failed Open.
    TTF_Init();
    fonts = std::make_unique<FontSet>();
    std::string error;
    std::vector<const CharacterInfo*> fighters;
    for (const auto& c : FightHub::config().characters) fighters.push_back(c.get());
    const AssetFiles files = AssetFiles::Embedded();
    // The pictures are loaded only if the fonts opened. On failure surface and renderer stay null,
    // which the destructor checks for.
    if (!fonts->Open(error) || !book.Load(*files.Find("pictures.json"), fighters, error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = SDL_CreateSoftwareRenderer(surface);
    painter = std::make_unique<SdlPainter>(renderer, *fonts);
    builder = std::make_unique<DrawListBuilder>(book, fonts->Measure());
    return true;
  }
  void Draw(Game& game) {
    builder->Build(game.engine, 1280, 720, kFrame, list);
    painter->Paint(list);
    SDL_RenderPresent(renderer);
  }
  ~OffscreenWindow() {
    // The order matters: the painter uses the renderer, the renderer draws into the surface, and
    // the fonts must be closed before TTF_Quit.
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    fonts.reset();
    TTF_Quit();
  }
};

// The main menu, the highlight moving every frame: the draw list built and painted.
void WindowDrawMenu(benchmark::State& state) {
  BenchFolder folder("window-menu");
  auto game = BootBenchGame(folder.path, state);
  if (!game) return;
  auto& vars = FightHub::config().expAndCoinConfigs;
  vars.DisableKey(vars.selectLanguageForTheFirstTimeKey);
  FightHub::StartMainMenuScreen(0);
  for (int i = 0; i < 3; ++i) game->engine.RunFrame(kFrame);
  OffscreenWindow window;
  if (!window.Open(state)) return;
  const MenuKey keys[] = {MenuKey::Right, MenuKey::Down, MenuKey::Left, MenuKey::Up};
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    InputEvent press;
    // The four keys repeat in turn: presses 0 to 3 are Right, Down, Left, Up, and press 4 is Right
    // again.
    press.key = keys[i++ % 4];
    game->engine.PushInput(press);
    game->engine.RunFrame(kFrame);
    state.ResumeTiming();
    window.Draw(*game);
  }
}
BENCHMARK(WindowDrawMenu)->Name("Frame/WindowDrawMenu")->Unit(benchmark::kMillisecond);

// A versus fight between two computer sides: the stage, figures, sparks and HUD.
void WindowDrawFight(benchmark::State& state) {
  BenchFolder folder("window-fight");
  auto game = BootBenchGame(folder.path, state, 7);
  if (!game) return;
  ReadyComputerFights();
  StartComputerFight();
  for (int i = 0; i < 90; ++i) game->engine.RunFrame(kFrame);
  OffscreenWindow window;
  if (!window.Open(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    game->engine.RunFrame(kFrame);
    // Without a battle GUI there is no fight to draw, so a new one is started while the clock is
    // stopped.
    if (!CurrentBattleGUI()) StartComputerFight();
    state.ResumeTiming();
    window.Draw(*game);
  }
}
BENCHMARK(WindowDrawFight)->Name("Frame/WindowDrawFight")->Unit(benchmark::kMillisecond);

// From boot to the window's first painted frame: the game, the fonts, the picture
// book, an SDL window (the offscreen video driver) and its first frame.
void WindowFirstFrame(benchmark::State& state) {
  BenchFolder folder("window-first");
  // SDL reads the driver name in SDL_Init, so it is set before; the 1 replaces a value already in
  // the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  for (auto _ : state) {
    auto game = BootBenchGame(folder.path, state);
    if (!game) break;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    {
      OffscreenWindow window;
      if (!window.Open(state)) break;
      SDL_Window* sdlWindow = SDL_CreateWindow("Brawlnova", 0, 0, 1280, 720, 0);
      // A failed window leaves the renderer null too, so one check covers both.
      SDL_Renderer* renderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
      if (!renderer) {
        state.SkipWithError(SDL_GetError());
        break;
      }
      {
        // The struct's own painter draws into its memory surface, so the window needs another; its
        // scope ends before the window's renderer is destroyed.
        SdlPainter painter(renderer, *window.fonts);
        game->engine.RunFrame(kFrame);
        window.builder->Build(game->engine, 1280, 720, kFrame, window.list);
        painter.Paint(window.list);
        SDL_RenderPresent(renderer);
      }
      SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(sdlWindow);
    }
    // Shut down at the end of an iteration, so the next one pays for SDL's video start again.
    SDL_Quit();
  }
}
BENCHMARK(WindowFirstFrame)->Name("Startup/WindowFirstFrame")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brawlnova
