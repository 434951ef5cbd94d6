#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "framework/stock/battle_gui.h"
#include "platform/engine/input.h"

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

// The same frame with the joystick held down and dragged once per frame, as a finger
// or a mouse drag sends it: the pointer's delivery to the touch area and the knob.
void BattleHudFrameWithDrag(benchmark::State& state) {
  BenchFolder folder("hud-drag");
  GameOptions options;
  options.adsFill = 0;  // no interstitial between the fights takes the press
  std::unique_ptr<Game> game = BootBenchGame(folder.path, state, std::nullopt, options);
  if (!game) return;
  ReadyComputerFights();
  StartComputerFight();
  const double frame = 1.0 / FightHub::config().fps;
  const auto pointer = [&](InputEvent::Kind kind, float dx) {
    InputEvent e;
    e.kind = kind;
    e.x = game->engine.screenWidth * 0.5f + dx;
    e.y = game->engine.screenHeight * 0.4f;  // over the arena
    game->engine.PushInput(e);
  };
  game->engine.RunFrame(frame);  // the touch area starts and finds the joystick
  pointer(InputEvent::Kind::PointerDown, 0);
  float dx = 0;
  std::int64_t held = 0;
  for (auto _ : state) {
    dx = dx > 40 ? 0 : dx + 1;
    pointer(InputEvent::Kind::Drag, dx);
    game->engine.RunFrame(frame);
    const BattleGUI* gui = CurrentBattleGUI();
    held += gui && gui->joystick && gui->joystick->held();
    if (!gui) {
      state.PauseTiming();
      StartComputerFight();
      game->engine.RunFrame(frame);
      pointer(InputEvent::Kind::PointerDown, 0);
      state.ResumeTiming();
    }
  }
  // Between fights nothing is held; within them the drag must reach the joystick.
  if (held * 2 < state.iterations()) state.SkipWithError("the drags did not reach the joystick");
}

}  // namespace

BENCHMARK(BattleHudFrame)->Name("Fight/HudFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BattleHudFrameWithDrag)->Name("Fight/HudFrameWithDrag")->Unit(benchmark::kMicrosecond);

}  // namespace brawlnova
