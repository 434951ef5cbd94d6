// Reading league files of the largest size the game accepts, padded with
// records a damaged or hostile file may carry. Reading must stay linear in the
// file's size: each of these should take milliseconds, never seconds.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "modes/league_file.h"
#include "platform/nrbf/nrbf_writer.h"

namespace brawlnova {
namespace {

using nrbf::BinaryType;
using nrbf::PrimitiveType;

// A small valid league: ten members, nine rounds of five matches.
std::string SmallLeague() {
  league::LeagueModeProgress progress;
  for (int i = 0; i < 10; ++i) {
    std::string name = "M";
    name += std::to_string(i);
    progress.players.push_back(std::make_shared<league::LeagueModePlayer>(std::move(name)));
  }
  progress.players[0]->isPlayer = true;
  progress.totalMatch = 9;
  for (int round = 0; round < 9; ++round) {
    league::Round matches;
    for (int m = 0; m < 5; ++m) {
      matches.push_back(std::make_shared<league::MatchHistory>(round, progress.players[(m + round) % 10],
                                                               progress.players[(9 - m + round) % 10]));
    }
    progress.historyList.push_back(std::move(matches));
  }
  return league_file::Encode(progress);
}

constexpr size_t kHeaderSize = 17;  // the stream header: tag, root id, header id, version

// The valid league with `padding` records inserted right after the header,
// the padding written until the whole file reaches the league file size limit.
std::string Padded(const std::function<void(nrbf::Writer&, std::string&, size_t)>& padding) {
  const std::string league = SmallLeague();
  std::string records;
  nrbf::Writer writer(records);
  padding(writer, records, league_file::kMaxFileSize - league.size() - 64);
  return league.substr(0, kHeaderSize) + records + league.substr(kHeaderSize);
}

std::string ManyLibraries() {
  return Padded([](nrbf::Writer& w, std::string& out, size_t budget) {
    for (std::int32_t id = 1000; out.size() < budget; ++id) w.Library(id, "L");
  });
}

// Class definitions, then instances that refer to the latest definition.
std::string ManyClassRecords() {
  return Padded([](nrbf::Writer& w, std::string& out, size_t budget) {
    const nrbf::MemberInfo members[] = {{"x", BinaryType::Primitive, PrimitiveType::Int32, {}, 0}};
    std::int32_t id = 100000;
    while (out.size() < budget / 2) {
      w.SystemClassWithMembersAndTypes(id++, "C", members);
      w.Int32(0);
    }
    const std::int32_t latest = id - 1;
    while (out.size() < budget) {
      w.ClassWithId(id++, latest);
      w.Int32(0);
    }
  });
}

std::string ManyStrings() {
  return Padded([](nrbf::Writer& w, std::string& out, size_t budget) {
    for (std::int32_t id = 100000; out.size() < budget; ++id) w.String(id, "s");
  });
}

// Arrays whose elements are all nulls, written as single null records.
std::string ManyNullArrays() {
  return Padded([](nrbf::Writer& w, std::string& out, size_t budget) {
    for (std::int32_t id = 100000; out.size() < budget; ++id) {
      w.ClassArray(id, 64, BinaryType::SystemClass, "C", 0);
      for (int i = 0; i < 64; ++i) w.Null();
    }
  });
}

void Read(benchmark::State& state, std::string (*make)()) {
  const std::string bytes = make();
  for (auto _ : state) {
    league::LeagueModeProgress progress;
    std::string error;
    if (!league_file::Decode(bytes, progress, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(progress.players.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK_CAPTURE(Read, libraries, ManyLibraries)->Name("LeagueFile/Hostile4MiB/Libraries")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, classes, ManyClassRecords)->Name("LeagueFile/Hostile4MiB/ClassRecords")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, strings, ManyStrings)->Name("LeagueFile/Hostile4MiB/Strings")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, nulls, ManyNullArrays)->Name("LeagueFile/Hostile4MiB/NullArrays")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brawlnova
