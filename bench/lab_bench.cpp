#include <benchmark/benchmark.h>

#include "lab/lab.h"
#include "lab/samples.h"

namespace brawlnova {
namespace {

// The balance lab's fighter matrix: every fighter's mixed bot at level 0
// against every fighter's Normal computer, 200 fights a cell, on 4 threads.
void WinMatrix(benchmark::State& state) {
  std::string error;
  auto lab = lab::Lab::Create({}, error);
  if (!lab) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<int> fighters;
  for (int i = 0; i < lab->FighterCount() && i < 14; ++i) fighters.push_back(i);
  const std::vector<lab::Matchup> cells = lab::MatrixMatchups(fighters, 200, 1);
  // Fighters are prepared once, outside the timing.
  lab->Run({cells.front()}, 1);
  for (const lab::Matchup& cell : cells) {
    lab->Prepare(cell.sides[0]);
    lab->Prepare(cell.sides[1]);
  }
  std::int64_t fights = 0, steps = 0;
  for (auto _ : state) {
    const auto results = lab->Run(cells, 4);
    for (const auto& r : results) {
      fights += static_cast<std::int64_t>(r.fights.size());
      for (const auto& f : r.fights) steps += f.steps;
    }
  }
  state.counters["fights"] = benchmark::Counter(static_cast<double>(fights), benchmark::Counter::kAvgIterations);
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WinMatrix)->Name("Lab/WinMatrix")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace brawlnova
