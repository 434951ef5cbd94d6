#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "framework/game.h"
#include "game/boot.h"
#include "modes/league_file.h"
#include "platform/atomic_file.h"

namespace brawlnova {
namespace {

// A game on a scratch folder with the default asset, player 1 on fighter 0.
struct BenchGame {
  explicit BenchGame(const std::string& name) : folder(name) {
    GameOptions options;
    options.dataFolder = folder.path;
    options.seed = 1;
    game = BootGame(options, error);
    if (game) FightHub::config().player1Character = FightHub::config().characters[0].get();
  }
  BenchFolder folder;  // before the game, so the game closes first
  std::string error;
  std::unique_ptr<Game> game;
};

// A mid-season league: drawn, generated and four rounds recorded.
league::LeagueModeProgress MidSeason(Game&) {
  LeagueMode& league = FightHub::config().leagueMode;
  league.StartNewLeague(nullptr);
  for (int round = 0; round < 4; ++round) league.GoToNextMatch(round % 2 == 0);
  return *league.progress;
}

double ThreadCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[std::min(samples.size() - 1, static_cast<size_t>(p * static_cast<double>(samples.size())))];
}

// One league's schedule, generated as a new league does: attempts until one
// succeeds, each from a fresh seed and draw. Median and 99th percentile over
// all seeds in microseconds as counters.
void Generate(benchmark::State& state) {
  BenchGame bench("generate");
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  LeagueMode& league = FightHub::config().leagueMode;
  std::vector<double> samples, cpuSamples;
  std::uint64_t seed = 0;
  for (auto _ : state) {
    bench.game->random.Seed(++seed);
    league.checkDuplicateCount = 0;  // as in a fresh run of the game
    league.InitPlayers();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    do {
      league.historyList = league.GenerateLeague();
    } while (league.historyList.empty());
    const double cpu = ThreadCpuSeconds() - cpuStart;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    samples.push_back(elapsed.count() * 1e6);
    cpuSamples.push_back(cpu * 1e6);
  }
  // Wall-clock figures, and the thread's own CPU time, which a busy shared
  // machine disturbs less.
  state.counters["median_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  state.counters["cpu_median_us"] = Percentile(cpuSamples, 0.5);
  state.counters["cpu_p99_us"] = Percentile(cpuSamples, 0.99);
  state.counters["seeds"] = static_cast<double>(samples.size());
}
BENCHMARK(Generate)->Name("League/Generate")->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

void Encode(benchmark::State& state) {
  BenchGame bench("encode");
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const league::LeagueModeProgress progress = MidSeason(*bench.game);
  std::string bytes;
  for (auto _ : state) {
    league_file::EncodeInto(progress, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(Encode)->Name("LeagueFile/Encode")->Unit(benchmark::kMicrosecond);

void Decode(benchmark::State& state) {
  BenchGame bench("decode");
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const std::string bytes = league_file::Encode(MidSeason(*bench.game));
  for (auto _ : state) {
    league::LeagueModeProgress loaded;
    std::string error;
    if (!league_file::Decode(bytes, loaded, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(loaded.players.data());
  }
}
BENCHMARK(Decode)->Name("LeagueFile/Decode")->Unit(benchmark::kMicrosecond);

// The save the game does after every round: temporary file, sync, rename.
void AtomicSave(benchmark::State& state) {
  BenchGame bench("save");
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const std::string bytes = league_file::Encode(MidSeason(*bench.game));
  const auto path = bench.folder.path / "leagueModeProgress.prog";
  for (auto _ : state) {
    std::string error;
    if (!WriteFileAtomically(path, bytes, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(AtomicSave)->Name("LeagueFile/AtomicSave")->Unit(benchmark::kMicrosecond);

// The end of a frame that recorded a round: the league's bytes committed with
// a preference in one transaction, then the file written from them.
void RoundCommit(benchmark::State& state) {
  BenchGame bench("commit");
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const std::string bytes = league_file::Encode(MidSeason(*bench.game));
  Storage& storage = *bench.game->storage;
  int round = 0;
  for (auto _ : state) {
    storage.prefs().SetInt("TotalWins", ++round);
    storage.files().Write("leagueModeProgress.prog", bytes);
    if (!storage.Commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(RoundCommit)->Name("LeagueFile/RoundCommit")->Unit(benchmark::kMicrosecond);

std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[1024];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  status = ::pclose(pipe);
  return output;
}

// Our in-memory save and load against .NET's BinaryFormatter under Mono on
// the same mid-season graph, measured in the same run: times in µs and the
// ratios (how many times faster ours is).
void DotNetComparison(benchmark::State& state) {
  BenchGame bench("dotnet");
  if (!bench.game) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  const league::LeagueModeProgress progress = MidSeason(*bench.game);
  const std::string bytes = league_file::Encode(progress);
  const auto file = bench.folder.path / "midseason.prog";
  std::string error;
  WriteFileAtomically(file, bytes, error);
  const std::string source =
      (std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/nrbf/dotnet/LeagueCheck.cs").string();
  const auto program = bench.folder.path / "Brawlnova.exe";
  int status = 0;
  const std::string built = RunCommand("mcs -out:'" + program.string() + "' '" + source + "' 2>&1", status);
  if (status != 0) {
    state.SkipWithError(("mcs failed: " + built).c_str());
    return;
  }
  constexpr int kRounds = 20000;
  double ourEncode = 0, ourDecode = 0, dotnetEncode = 0, dotnetDecode = 0;
  for (auto _ : state) {
    const std::string out = RunCommand("mono '" + program.string() + "' bench '" + file.string() + "' 5000", status);
    if (status != 0 || std::sscanf(out.c_str(), "encode_us=%lf decode_us=%lf", &dotnetEncode, &dotnetDecode) != 2) {
      state.SkipWithError(("mono failed: " + out).c_str());
      return;
    }
    std::string buffer;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      league_file::EncodeInto(progress, buffer);
      benchmark::DoNotOptimize(buffer.data());
    }
    ourEncode = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      league::LeagueModeProgress loaded;
      league_file::Decode(bytes, loaded, error);
      benchmark::DoNotOptimize(loaded.players.data());
    }
    ourDecode = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kRounds;
  }
  state.counters["ours_encode_us"] = ourEncode;
  state.counters["ours_decode_us"] = ourDecode;
  state.counters["dotnet_encode_us"] = dotnetEncode;
  state.counters["dotnet_decode_us"] = dotnetDecode;
  state.counters["encode_ratio"] = ourEncode > 0 ? dotnetEncode / ourEncode : 0;
  state.counters["decode_ratio"] = ourDecode > 0 ? dotnetDecode / ourDecode : 0;
}
BENCHMARK(DotNetComparison)->Name("LeagueFile/DotNetRatio")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brawlnova
