/*
 * Plays scripted fights against a computer opponent and measures the encoded replay of each. Every
 * timed iteration builds a fight with the next seed, steps it while a recorder follows, then
 * finishes and encodes the recording, so simulation counts in the time too. Sizes and step counts
 * gather across iterations and become counters after the loop.
 */
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "framework/fight/fight.h"
#include "framework/fight/replay.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"
#include "progression/character_info.h"

namespace brawlnova {
namespace {

// A whole fight recorded as a player fights it: player 1 walks in, jabs,
// crosses and guards against the computer at Normal, pressing a key every few
// steps until the fight is decided. Reports the replay's size in bytes (median
// and largest over the seeds) and times recording plus encoding.
void WholeFightReplay(benchmark::State& state) {
  BenchFolder folder{"replay"};
  GameOptions options;
  options.dataFolder = folder.path;
  std::string error;
  std::unique_ptr<Game> game = BootGame(options, error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  FightHub::config().InitData();
  CharacterInfo first(*FightHub::config().characters[0]);
  CharacterInfo second(*FightHub::config().characters[1]);
  std::vector<double> sizes, steps;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    FightSetup setup;
    setup.players[0] = {&first, false, {}};
    setup.players[1] = {&second, true, *FightHub::GetAIDifficulty(AIDifficultyLevel::Normal)};
    setup.fps = FightHub::config().fps;
    setup.roundsToWin = FightHub::config().roundsToWin;
    setup.roundTime = FightHub::config().roundTime;
    setup.seed = ++seed;
    ReplayRecorder recorder;
    FightEvents events;
    Fight* live = nullptr;
    events.onGameBegin = [&](FighterInfo& p1, FighterInfo& p2, const StageOptions*) {
      AsCharacter(&p1)->ApplyStats(false);
      AsCharacter(&p2)->ApplyStats(true);
    };
    auto fight = Fight::Create(setup, std::move(events), error);
    live = fight.get();
    fight->Step();
    // Recording begins after one step has run, which is why the loop below counts from 1.
    recorder.Begin(*live, FightHub::config(), 0);
    const FightDirection walk[] = {FightDirection::Forward, FightDirection::Guard, FightDirection::Neutral,
                                   FightDirection::Back};
    // The cap ends a fight that is never decided, so an iteration cannot run forever.
    for (std::int64_t step = 1; !fight->IsOver() && step < 100000; ++step) {
      // Step 18 presses button 18 / 9 % 5 = 2; other steps hold a direction that changes every 40
      // steps, so step 85 holds walk[2], Neutral.
      FightInput input = step % 9 == 0 ? FightInput::Press(static_cast<ButtonPress>(step / 9 % 5))
                                       : FightInput::Hold(walk[step / 40 % 4]);
      // Only every third step sends input. Multiples of 9 are also multiples of 3, so no press is
      // dropped.
      if (step % 3 == 0) {
        recorder.Input(*fight, 1, input);
        fight->PushInput(1, input);
      }
      fight->Step();
      recorder.AfterStep(*fight);
    }
    const std::string bytes = EncodeReplay(recorder.Finish(*fight));
    sizes.push_back(static_cast<double>(bytes.size()));
    steps.push_back(static_cast<double>(fight->State().step));
    benchmark::DoNotOptimize(bytes.data());
  }
  std::sort(sizes.begin(), sizes.end());
  // With 20 sorted samples this takes index 10, the upper of the two middle values.
  state.counters["bytes_median"] = sizes[sizes.size() / 2];
  state.counters["bytes_max"] = sizes.back();
  std::sort(steps.begin(), steps.end());
  state.counters["steps_median"] = steps[steps.size() / 2];
}
// The fixed count keeps the seeds at 1 to 20.
BENCHMARK(WholeFightReplay)->Name("Replay/WholeFight")->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace brawlnova
