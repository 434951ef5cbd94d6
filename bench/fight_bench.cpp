#include <benchmark/benchmark.h>

#include <array>


#include "bench_support.h"
#include "framework/fight/fight.h"
#include "framework/fight_hub.h"
#include "framework/game.h"
#include "game/boot.h"

namespace brawlnova {
namespace {

// A booted game with two fighters of the default asset, their computer stats
// applied; both at Normal, so fights often go the full three rounds.
struct FightBench {
  BenchFolder folder{"fight"};  // before the game, so the game closes first
  std::unique_ptr<Game> game;
  std::unique_ptr<CharacterInfo> first, second;
  std::string error;

  FightBench() {
    GameOptions options;
    options.dataFolder = folder.path;
    game = BootGame(options, error);
    if (!game) return;
    FightHub::config().InitData();
    first = std::make_unique<CharacterInfo>(*FightHub::config().characters[0]);
    second = std::make_unique<CharacterInfo>(*FightHub::config().characters[1]);
    first->ApplyStats(true);
    second->ApplyStats(true);
  }

  FightSetup Setup(std::uint64_t seed) const {
    FightSetup setup;
    setup.players[0] = {first.get(), true, *FightHub::GetAIDifficulty(AIDifficultyLevel::Normal)};
    setup.players[1] = {second.get(), true, *FightHub::GetAIDifficulty(AIDifficultyLevel::Normal)};
    setup.fps = FightHub::config().fps;
    setup.roundsToWin = FightHub::config().roundsToWin;
    setup.roundTime = FightHub::config().roundTime;
    setup.seed = seed;
    return setup;
  }
};

// One simulation step of a running fight between two computers.
void Step(benchmark::State& state) {
  FightBench bench;
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  std::uint64_t seed = 0;
  auto fight = Fight::Create(bench.Setup(seed), {}, bench.error);
  for (auto _ : state) {
    if (fight->IsOver()) {
      state.PauseTiming();
      fight = Fight::Create(bench.Setup(++seed), {}, bench.error);
      state.ResumeTiming();
    }
    fight->Step();
    benchmark::DoNotOptimize(fight->State().step);
  }
  state.counters["fights"] = static_cast<double>(seed + 1);
}
BENCHMARK(Step)->Name("Fight/Step")->Unit(benchmark::kMicrosecond);

// A fight between two computers run to a busy moment, for the rollback benchmarks.
std::unique_ptr<Fight> MidFight(FightBench& bench) {
  auto fight = Fight::Create(bench.Setup(3), {}, bench.error);
  for (int i = 0; i < 900 && fight && !fight->IsOver(); ++i) fight->Step();
  return fight;
}

// Saving the whole fight and putting it back.
void SaveRestore(benchmark::State& state) {
  FightBench bench;
  auto fight = bench.game ? MidFight(bench) : nullptr;
  if (!fight) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  for (auto _ : state) {
    const FightSnapshot snapshot = fight->Save();
    benchmark::DoNotOptimize(fight->Restore(snapshot));
  }
}
BENCHMARK(SaveRestore)->Name("Fight/SaveRestore")->Unit(benchmark::kMicrosecond);

// One rollback as a networked fight does it: back 8 steps, then 8 steps again, saving after each.
void Rollback8(benchmark::State& state) {
  FightBench bench;
  auto fight = bench.game ? MidFight(bench) : nullptr;
  if (!fight) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const FightSnapshot start = fight->Save();
  std::array<FightSnapshot, 8> saved;
  for (auto _ : state) {
    fight->Restore(start);
    for (FightSnapshot& snapshot : saved) {
      fight->Step();
      snapshot = fight->Save();
    }
    benchmark::DoNotOptimize(saved.back().step);
  }
}
BENCHMARK(Rollback8)->Name("Fight/Rollback8")->Unit(benchmark::kMicrosecond);

// The hash of a saved fight, as a sync check takes it at every step.
void SnapshotHash(benchmark::State& state) {
  FightBench bench;
  auto fight = bench.game ? MidFight(bench) : nullptr;
  if (!fight) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const FightSnapshot snapshot = fight->Save();
  for (auto _ : state) benchmark::DoNotOptimize(snapshot.Hash());
}
BENCHMARK(SnapshotHash)->Name("Fight/Hash")->Unit(benchmark::kMicrosecond);

// A whole computer-against-computer fight at full speed, from creation to the result.
void WholeCpuFight(benchmark::State& state) {
  FightBench bench;
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  std::uint64_t seed = 0;
  std::int64_t steps = 0, rounds = 0;
  for (auto _ : state) {
    auto fight = Fight::Create(bench.Setup(seed++), {}, bench.error);
    while (!fight->IsOver()) fight->Step();
    steps += fight->State().step;
    rounds += static_cast<std::int64_t>(fight->Rounds().size());
    benchmark::DoNotOptimize(fight->Winner());
  }
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["rounds"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeCpuFight)->Name("Fight/WholeCpuFight")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brawlnova
