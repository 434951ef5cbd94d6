#include <benchmark/benchmark.h>

#include <string>

#include "platform/text_format.h"

namespace brawlnova {
namespace {

// A round text of N "%round%" marks, as a language file under every size cap may
// hold, filled as the fight's banner fills it: the time grows with N, not N².
void FillRoundMarks(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < state.range(0); ++i) text += "%round% ";
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(text, "%round%", "10"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(FillRoundMarks)->Name("Text/FillRoundMarks")->Arg(2000)->Arg(20000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brawlnova
